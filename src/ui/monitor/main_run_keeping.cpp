// The main window's side of keeping runs without a Save: recovered runs opened at the start,
// after each recording tick the journals' retries, the sleep inhibit while a channel records,
// and a word in the status bar when the disk refuses the journal (a message box would stop the
// recording); at the close, a question about the runs the disk refused. The journals themselves
// are the core's (monitor/run_journals).

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <cstdio>

#include "common/file_replace.h"
#include "files/run_archive.h"
#include "files/unfiled_runs.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/document_area.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/sleep_inhibitor.h"

namespace volt {
namespace {

constexpr const char* kRecoveredSuffix = " (recovered after a crash)";
constexpr const char* kFiledLateSuffix = " (filed at this start)";
constexpr int kCaughtUpShownMs = 10000;

void ToStandardError(const std::string& line) {
    std::fprintf(stderr, "Voltdesk: %s\n", line.c_str());
}

}  // namespace

void Tmf::RecoverRuns() {
    const RunArchive archive = RunArchiveOf(applicationDirectory_);
    // Temporaries of replacements that a kill cut short, in the folders the program writes.
    static_cast<void>(RemoveLeftoverTemporaries(applicationDirectory_));
    static_cast<void>(RemoveLeftoverTemporaries(archive.Runs));
    const JournalRecovery recovery = RecoverJournals(archive, names_);
    for (const RecoveredRun& run : recovery.Runs) {
        const QString path = QString::fromStdString(run.RunFile.string());
        if (!OpenRunFile(path)) {
            continue;
        }
        // Opened like any run file, it records nothing; its caption says where it came from.
        const QList<QMdiSubWindow*> subs = mdi_->subWindowList();
        if (auto* form = qobject_cast<TTMDIForm*>(subs.back()->widget())) {
            form->setWindowTitle(
                QDir::toNativeSeparators(path) +
                QString::fromLatin1(run.Ended ? kFiledLateSuffix : kRecoveredSuffix));
        }
    }
    QStringList words;
    if (fallbackRuns_) {
        const FallbackRuns taken = TakeFallbackRuns(*fallbackRuns_, archive.Runs);
        if (const std::optional<std::string> text =
                FallbackRunsText(*fallbackRuns_, archive.Runs, taken)) {
            words.push_back(QString::fromStdString(*text));
        }
    }
    if (const std::optional<std::string> recovered = RecoveredText(archive, recovery)) {
        words.push_back(QString::fromStdString(*recovered));
    }
    if (!recovery.Errors.empty()) {
        words.push_back(QString::fromStdString(recovery.Errors.front()));
    }
    if (const std::optional<std::string> setAside = SetAsideText(archive, recovery)) {
        words.push_back(QString::fromStdString(*setAside));
    }
    if (!words.isEmpty()) {
        statusBar()->showMessage(words.join(QLatin1Char(' ')));
    }
}

void Tmf::PlaceRecoveredRuns() {
    // They opened before the main window was shown, when the area had no size of its own and
    // none of them counted as open: all in one place.
    PlaceSubWindowsInTurn(*mdi_);
}

void Tmf::AfterRecordingTick() {
    journals_.Tick();
    KeepFiledRunAlerts();
    NoteKeptRuns();
    inhibitor_->Hold(journals_.AnyLive());
    if (const std::optional<JournalNotice> notice = journals_.TakeNotice()) {
        statusBar()->showMessage(QString::fromStdString(notice->Text),
                                 notice->Failing ? 0 : kCaughtUpShownMs);
    }
}

void Tmf::closeEvent(QCloseEvent* event) {
    // A signal during the question closes the window again: the first close decides.
    if (!closing_) {
        closing_ = true;
        KeepRunsAtClose();
    }
    QMainWindow::closeEvent(event);
}

void Tmf::EndWithoutAsking() {
    endWithoutAsking_ = true;
    if (unfiledQuestion_ != nullptr) {
        unfiledQuestion_->done(QDialog::Rejected);
    }
}

void Tmf::KeepRunsAtClose() {
    // No tick and no frame journals anything after the runs are ended here.
    GrapMainTimer.stop();
    journals_.EndAll();
    tracker_.SetRunObserver(nullptr);
    AskAboutUnfiledRuns();
    if (endWithoutAsking_) {
        FileUnfiledRunsInFallback();
    }
    KeepFiledRunAlerts();
    const std::vector<std::string> lines = journals_.LetUnfiledGo();
    for (const std::string& line : lines) {
        ToStandardError(line);
    }
    runsLetGo_ = runsLetGo_ || !lines.empty();
}

void Tmf::AskAboutUnfiledRuns() {
    while (journals_.WaitingRuns() > 0 && !endWithoutAsking_) {
        const UnfiledRuns unfiled = journals_.Unfiled();
        QMessageBox box(
            QMessageBox::Warning, windowTitle(),
            (unfiled.Count == 1 ? QStringLiteral("%1 run could not be written to %2 (%3).")
                                : QStringLiteral("%1 runs could not be written to %2 (%3)."))
                .arg(unfiled.Count)
                .arg(QDir::toNativeSeparators(QString::fromStdString(unfiled.Folder.string())),
                     QString::fromStdString(unfiled.Reason)),
            QMessageBox::NoButton, this);
        QPushButton* retry = box.addButton(QStringLiteral("Retry"), QMessageBox::AcceptRole);
        QPushButton* elsewhere =
            box.addButton(QStringLiteral("Save to another folder..."), QMessageBox::ActionRole);
        QPushButton* lose =
            box.addButton(QStringLiteral("Quit and lose them"), QMessageBox::DestructiveRole);
        box.setDefaultButton(retry);
        unfiledQuestion_ = &box;
        box.exec();
        unfiledQuestion_ = nullptr;
        if (endWithoutAsking_ || box.clickedButton() == lose) {
            return;
        }
        if (box.clickedButton() == elsewhere) {
            QFileDialog dialog(this, QStringLiteral("Save to another folder"), QDir::homePath());
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            dialog.setFileMode(QFileDialog::Directory);
            dialog.setOption(QFileDialog::ShowDirsOnly);
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                static_cast<void>(
                    journals_.FileUnfiledIn(dialog.selectedFiles().front().toStdString()));
            }
        } else {
            static_cast<void>(journals_.RetryUnfiled());
        }
    }
}

void Tmf::FileUnfiledRunsInFallback() {
    if (journals_.WaitingRuns() == 0 || journals_.RetryUnfiled()) {
        return;
    }
    const UnfiledRuns unfiled = journals_.Unfiled();
    if (!fallbackRuns_ || !MakeOwnFolder(*fallbackRuns_)) {
        return;
    }
    const std::size_t before = unfiled.Count;
    static_cast<void>(journals_.FileUnfiledIn(*fallbackRuns_));
    const std::size_t written = before - journals_.WaitingRuns();
    if (written > 0) {
        ToStandardError(std::to_string(written) + " of " + std::to_string(before) +
                        " runs could not be written to \"" + unfiled.Folder.string() + "\" (" +
                        unfiled.Reason + ") and were written to \"" + fallbackRuns_->string() +
                        "\"; the next start moves them back.");
    }
}

}  // namespace volt
