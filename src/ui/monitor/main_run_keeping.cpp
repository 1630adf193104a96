// The main window's side of keeping runs without a Save: recovered runs opened at the start,
// and after each recording tick the journals' retries, the sleep inhibit while a channel
// records, and a word in the status bar when the disk refuses the journal (a message box would
// stop the recording). The journals themselves are the core's (monitor/run_journals).

#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QStringList>

#include "common/file_replace.h"
#include "files/run_archive.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/document_area.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/sleep_inhibitor.h"

namespace volt {
namespace {

constexpr const char* kRecoveredSuffix = " (recovered after a crash)";
constexpr int kCaughtUpShownMs = 10000;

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
            form->setWindowTitle(QDir::toNativeSeparators(path) +
                                 QString::fromLatin1(kRecoveredSuffix));
        }
    }
    QStringList words;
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
    NoteKeptRuns();
    inhibitor_->Hold(journals_.AnyLive());
    if (const std::optional<JournalNotice> notice = journals_.TakeNotice()) {
        statusBar()->showMessage(QString::fromStdString(notice->Text),
                                 notice->Failing ? 0 : kCaughtUpShownMs);
    }
}

}  // namespace volt
