// The main window's side of the run library: the "Library" menu's window, the files the user
// opens or saves, and the runs kept at their end, which the library then looks at again.

#include <QStatusBar>
#include <string>

#include "ui/library/run_library.h"
#include "ui/library/run_library_window.h"
#include "ui/monitor/main_window.h"

namespace volt {

void Tmf::mlibraryClick() {
    if (libraryWindow_ == nullptr) {
        libraryWindow_ = new RunLibraryWindow(*library_, names_, *this, this);
    }
    libraryWindow_->show();
    libraryWindow_->raise();
    libraryWindow_->activateWindow();
}

bool Tmf::OpenLibraryRun(const QString& file) {
    return OpenRunFile(file);
}

void Tmf::CompareRuns(const QStringList& files) {
    statusBar()->showMessage(QStringLiteral("Compare: %1 runs").arg(files.size()));
}

void Tmf::ShowPackHistory(const QString& pack, const QStringList& files) {
    statusBar()->showMessage(
        QStringLiteral("Pack history: %1, %2 runs").arg(pack).arg(files.size()));
}

void Tmf::NoteRunFileUsed(const QString& file) {
    if (const std::optional<std::string> error = library_->NoteFileUsed(file)) {
        statusBar()->showMessage(QStringLiteral("The run library could not remember %1: %2")
                                     .arg(file, QString::fromStdString(*error)));
    }
    if (libraryWindow_ != nullptr) {
        libraryWindow_->LookAgain();
    }
}

void Tmf::NoteKeptRuns() {
    const std::size_t kept = journals_.KeptRuns().size();
    if (kept != keptRunsSeen_) {
        keptRunsSeen_ = kept;
        if (libraryWindow_ != nullptr) {
            libraryWindow_->LookAgain();
        }
    }
}

}  // namespace volt
