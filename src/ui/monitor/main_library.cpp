// The main window's side of the run library: the "Library" menu's window, the files the user
// opens or saves, and the runs kept at their end, which the library then looks at again.

#include <QStatusBar>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "compare/pack_history.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_history_window.h"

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

namespace {

constexpr std::uint8_t kChargeMode = 2;  // the charger's status "Charge"

// The library's rows by the file each stands for.
std::map<QString, LibraryRun> RowsByFile(RunLibrary& library) {
    std::map<QString, LibraryRun> rows;
    for (LibraryRun& run : library.Runs()) {
        QString file = library.FilePath(run.Key);
        rows.emplace(std::move(file), std::move(run));
    }
    return rows;
}

}  // namespace

void Tmf::CompareRuns(const QStringList& files) {
    const std::map<QString, LibraryRun> rows = RowsByFile(*library_);
    std::vector<CompareSource> sources;
    for (const QString& file : files) {
        const auto row = rows.find(file);
        sources.push_back({std::filesystem::path(file.toStdString()),
                           row != rows.end() ? row->second.User.Pack : std::string()});
    }
    auto* window = new CompareWindow(sources, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void Tmf::ShowPackHistory(const QString& pack, const QStringList& files) {
    const std::map<QString, LibraryRun> rows = RowsByFile(*library_);
    std::vector<PackRun> runs;
    for (const QString& file : files) {
        const auto row = rows.find(file);
        if (row == rows.end()) {
            continue;
        }
        const LibraryRun& run = row->second;
        runs.push_back({run.StartLocal,
                        run.Mode == kChargeMode ? PackRunMode::Charge : PackRunMode::Discharge,
                        run.Summary.capacity_mah, run.Summary.end_cell_spread_mv, run.Title,
                        file.toStdString()});
    }
    auto* window = new PackHistoryWindow(pack.toStdString(), std::move(runs), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &PackHistoryWindow::RunActivated, this,
            [this](const QString& file) { static_cast<void>(OpenRunFile(file)); });
    window->show();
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
        PublishKeptRuns(keptRunsSeen_);
        keptRunsSeen_ = kept;
        if (libraryWindow_ != nullptr) {
            libraryWindow_->LookAgain();
        }
    }
}

}  // namespace volt
