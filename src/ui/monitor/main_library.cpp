// The main window's side of the run library: the "Library" menu's window, the files the user
// opens or saves, and the runs kept at their end, which the library then looks at again.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <filesystem>
#include <map>
#include <set>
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
    if (!OpenRunFile(file)) {
        return false;
    }
    // The run opened from the library window is shown at once: the main window comes above it,
    // with the new graph window in front of the others.
    const QList<QMdiSubWindow*> subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (!subs.isEmpty()) {
        mdi_->setActiveSubWindow(subs.back());
    }
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
    return true;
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
    window->SetDataFolder(DataFolder());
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
        PackRun packRun{run.StartLocal,
                        run.Mode == kChargeMode ? PackRunMode::Charge : PackRunMode::Discharge,
                        run.Summary.capacity_mah,
                        run.Summary.end_cell_spread_mv,
                        run.Title,
                        file.toStdString(),
                        run.User.Note,
                        run.Summary.complete};
        runs.push_back(std::move(packRun));
    }
    const std::string utf8Pack = pack.toStdString();
    PackHistoryActions actions;
    actions.SaveDetails = [this](const std::string& name, const PackDetails& details) {
        return library_->SetPackDetails(name, details);
    };
    actions.RenamePack = [this](const std::string& from, const std::string& to) {
        return library_->RenamePack(from, to);
    };
    std::set<QString> others;
    for (const auto& [file, run] : rows) {
        if (!run.User.Pack.empty() && run.User.Pack != utf8Pack) {
            others.insert(QString::fromStdString(run.User.Pack));
        }
    }
    actions.OtherPacks = QStringList(others.begin(), others.end());
    actions.DataFolder = DataFolder();
    PackDetailsByName details = library_->AllPackDetails();
    auto* window = new PackHistoryWindow(utf8Pack, std::move(runs), std::move(details[utf8Pack]),
                                         std::move(actions), this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &PackHistoryWindow::RunActivated, this,
            [this](const QString& file) { static_cast<void>(OpenRunFile(file)); });
    // The runs carry the new name: the library's rows show it, and the history opens again
    // under it (merged with the runs that had it already).
    connect(window, &PackHistoryWindow::PackRenamed, this, [this](const QString& renamed) {
        if (libraryWindow_ != nullptr) {
            libraryWindow_->PacksChanged();
        }
        QStringList packFiles;
        for (const auto& [file, run] : RowsByFile(*library_)) {
            if (run.User.Pack == renamed.toStdString()) {
                packFiles << file;
            }
        }
        ShowPackHistory(renamed, packFiles);
    });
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

void Tmf::KeepFiledRunAlerts() {
    const std::vector<FiledAlerts> filed = journals_.TakeFiledAlerts();
    for (const FiledAlerts& run : filed) {
        if (const std::optional<std::string> error = library_->SetRunAlerts(run.File, run.Alerts)) {
            statusBar()->showMessage(
                QStringLiteral("The run library could not keep the alerts of %1: %2")
                    .arg(QString::fromStdString(run.File.filename().string()),
                         QString::fromStdString(*error)));
        }
    }
    // The window may have read the new file before its alerts were stored.
    if (!filed.empty() && libraryWindow_ != nullptr) {
        libraryWindow_->RunAlertsKept();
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
