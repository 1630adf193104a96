// The main window keeps runs without a Save: a journal left by a crash opens at the start as a
// recovered window that records nothing, an ended run lands in Data/Runs as Save would write
// it, and a journal folder that refuses writes is told in the status bar while recording goes
// on, until the journal catches up. Recovered runs take their places as new windows do, and a
// run that ends before its first sample leaves nothing behind.

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "files/run_archive.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"
#include "graph/graph_window_layout.h"
#include "monitor/graph_window_placement.h"
#include "support/temp_dir.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/main_window.h"

using namespace volt;

namespace {

namespace fs = std::filesystem;

constexpr int kCharge = 2;
constexpr int kIdle = 0;

// Sends one frame of a channel: only the status and the voltage vary, while current, cells and
// limits stay fixed, so the samples of a run differ only by the voltages the caller passes.
void Report(RunTracker& tracker, int channel, std::uint8_t status, std::int32_t voltage = 1200) {
    tracker.UpdateChannelStatus(channel, status, 1, voltage, 150, 20, 25);
    CellVoltages cells{};
    cells.fill(400);
    tracker.UpdateChannelCells(channel, cells);
    tracker.StoreChannelLimits(channel, 1260, 0, 0, 0);
}

// A missing folder, or a file standing where the folder should be, yields an empty list because
// the error code ends the loop instead of throwing. The entries are not sorted, so callers compare
// counts, single entries, or search the list.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        files.push_back(it->path());
    }
    return files;
}

// A journal as a recording left it: the run's header and `samples` samples.
void WriteJournal(const fs::path& file, std::string_view title, int samples,
                  std::size_t tornBytes = 0) {
    // A charge run with battery type 1 and the given title, so that recovery reads back a header
    // like a recording's.
    GraphDocument run;
    run.Header.Mode = kCharge;
    run.Header.BatteryType = 1;
    SetTitle(run, title);
    std::vector<std::uint8_t> journal;
    // The order matters: preamble, then header, then one entry per sample.
    AppendJournalPreamble(journal);
    AppendJournalHeader(journal, run.Header);
    for (int k = 0; k < samples; ++k) {
        SampleValues values;
        // The voltage rises by one per sample, so each recovered sample can be told apart.
        values.Voltage = 1180 + k;
        // The sample is first added to the run document, and its journal entry is written from the
        // node that returns, indexed by k from 0.
        AppendJournalSample(journal, static_cast<std::uint32_t>(k), *AppendSampleNode(run, values));
    }
    // Cutting tornBytes off the end imitates a write cut short. For example, five samples with
    // three bytes torn leave the last entry incomplete, so four samples are read back. tornBytes
    // must not exceed the bytes built.
    journal.resize(journal.size() - tornBytes);
    test::WriteFile(file, std::string(journal.begin(), journal.end()));
}

// Sub-windows are listed in QMdiArea's default creation order. An index past the end gives
// nullptr, as does a widget that is not a TTMDIForm.
TTMDIForm* FormAt(Tmf& window, int index) {
    const QList<QMdiSubWindow*> subs = window.DocumentArea().subWindowList();
    return index < subs.size() ? qobject_cast<TTMDIForm*>(subs[index]->widget()) : nullptr;
}

// Returns the bytes the window's Save writes for the form. A failed save gives an empty vector, so
// a comparison with a kept run file fails instead of reading a missing file.
std::vector<std::uint8_t> SavedBy(Tmf& window, TTMDIForm& form, const fs::path& file) {
    if (!window.SaveRunFile(form, QString::fromStdString(file.string()))) {
        return {};
    }
    return test::ReadBytes(file);
}

// Answers every message box that comes up with the button named by answer(text of the box).
class Answering {
  public:
    // Every 5 ms the timer scans the top-level widgets for visible message boxes. It fires inside
    // a modal box's own event loop too, which is how a question raised during close() gets
    // answered.
    explicit Answering(std::function<QString(const QString&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        // With the timer as the context object, the connection ends when the Answering object, and
        // with it the timer, is destroyed.
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr || !box->isVisible()) {
                    continue;
                }
                // The text is recorded before the answer is chosen, so an answer function can
                // count how many boxes came before, including this one.
                Asked.push_back(box->text());
                const QString pick = answer_(box->text());
                for (QAbstractButton* button : box->buttons()) {
                    // A pick matching no button text, such as an empty QString, clicks nothing and
                    // leaves the box open.
                    if (button->text() == pick) {
                        button->click();
                    }
                }
            }
        });
        timer_.start();
    }
    QStringList Asked;

  private:
    std::function<QString(const QString&)> answer_;
    QTimer timer_;
};

// A run of three samples on channel 1 that the disk cannot file: a file stands where
// Data/Runs belongs, as a folder that cannot be made.
void RecordAnUnfileableRun(Tmf& window, const RunArchive& archive) {
    // With a file at Runs, no run file can be written there.
    fs::create_directories(archive.Runs.parent_path());
    test::WriteFile(archive.Runs, "in the way");
    // The first charge frame opens the run. Each tick then takes one sample, so the loop leaves
    // three samples, at voltages 1200, 1201 and 1202.
    Report(window.Tracker(), 0, kCharge);
    for (int i = 0; i < 3; ++i) {
        Report(window.Tracker(), 0, kCharge, 1200 + i);
        window.Tracker().GrapMainTimerTimer();
    }
}

class RunKeepingTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<test::TempDir> dir_;

  private Q_SLOTS:
    // A fresh folder for each test keeps journals, runs and the fallback folder of one test away
    // from the next.
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        // The fallback folder of runs the data folder refuses at a quit.
        qputenv("XDG_STATE_HOME", QByteArray::fromStdString(dir_->File("state").string()));
    }
    // Each test's Tmf is local to that test, so it is destroyed before its folder is removed here.
    void cleanup() { dir_.reset(); }

    void aJournalLeftByACrashOpensAsARecoveredWindowThatRecordsNothing() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        fs::create_directories(archive.Journals);
        // The last sample was torn.
        WriteJournal(archive.Journals / "CH1_1.journal", "Charge[Ch1,LiPo]  09/Dec 14:05", 5, 3);
        // Unreadable bytes with a journal name, to be set aside as damaged.
        test::WriteFile(archive.Journals / "CH2_2.journal", std::string(500, '\x7f'));

        // Appending an empty element gives the data folder path a trailing separator.
        Tmf window(dir_->Path() / "");
        // Only the readable journal opens a window. The damaged one opens none.
        QCOMPARE(window.GraphWindowCount(), 1);
        TTMDIForm* form = FormAt(window, 0);
        QVERIFY(form->windowTitle().endsWith(QStringLiteral(".CGM (recovered after a crash)")));
        // Five samples were written and three bytes were torn from the last, so four are read back
        // whole.
        QCOMPARE(form->Model().Document().Header.SampleCount, 4);
        QCOMPARE(TitleText(form->Model().Document().Header),
                 std::string_view("Charge[Ch1,LiPo]  09/Dec 14:05"));
        // The garbage cannot be read whole: it is kept aside, and the status bar says where, and
        // what was recovered from where.
        QCOMPARE(FilesIn(archive.Journals), std::vector<fs::path>{DamagedJournalsOf(archive)});
        QCOMPARE(FilesIn(DamagedJournalsOf(archive)),
                 std::vector<fs::path>{DamagedJournalsOf(archive) / "CH2_2.journal"});
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("A run was recovered from the journals in \"") +
                     QString::fromStdString(archive.Journals.string()) +
                     QStringLiteral("\". A damaged run journal was set aside in \"") +
                     QString::fromStdString(DamagedJournalsOf(archive).string()) +
                     QStringLiteral("\"."));
        // The recovered run is also written as a run file.
        QCOMPARE(FilesIn(archive.Runs).size(), std::size_t{1});

        // Frames of a new run open a window of their own; the recovered one takes nothing.
        Report(window.Tracker(), 0, kCharge);
        // One charge frame and one tick open a second window. The recovered form must receive
        // neither.
        window.Tracker().GrapMainTimerTimer();
        QCOMPARE(window.GraphWindowCount(), 2);
        QVERIFY(!window.Tracker().RecordsInto(form));
        QCOMPARE(form->Model().Document().Header.SampleCount, 4);
    }

    void recoveredRunsTakeTheirPlacesAsNewWindowsDoOnceTheWindowIsShown() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        fs::create_directories(archive.Journals);
        constexpr int kRecovered = 4;
        for (int i = 1; i <= kRecovered; ++i) {
            WriteJournal(archive.Journals / ("CH1_" + std::to_string(i) + ".journal"),
                         "Charge[Ch1,LiPo]  09/Dec 14:0" + std::to_string(i), 3);
        }
        Tmf window(dir_->Path() / "");
        // Placement depends on the document area's viewport, so the check waits until the window
        // is active.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Creation order lets the expected placements be replayed in the order the windows were
        // opened.
        const QList<QMdiSubWindow*> subs =
            window.DocumentArea().subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), kRecovered);

        const QSize viewport = window.DocumentArea().viewport()->size();
        const Size area{viewport.width(), viewport.height()};
        // The viewport must hold at least one full-size graph window before placements are
        // compared.
        QVERIFY(area.Width >= kGraphWindowSize.Width && area.Height >= kGraphWindowSize.Height);
        std::vector<Rect> open;
        for (const QMdiSubWindow* sub : subs) {
            const QRect g = sub->geometry();
            const Rect placed{g.x(), g.y(), g.width(), g.height()};
            // Each window must sit where PlaceNewWindow puts it given the windows opened before
            // it, so the sequence is replayed step by step.
            QCOMPARE(placed, PlaceNewWindow(area, {kGraphWindowSize, kGraphWindowMinimum}, open));
            for (const Rect& earlier : open) {
                QVERIFY(placed.TopLeft() != earlier.TopLeft());
            }
            open.push_back(placed);
        }
        // The last one opened is in front and active, as a new window is.
        QCOMPARE(window.DocumentArea().currentSubWindow(), subs.back());
        QCOMPARE(window.DocumentArea().subWindowList(QMdiArea::StackingOrder).back(), subs.back());
    }

    void aRunThatEndsBeforeItsFirstSampleLeavesNoWindowJournalOrFile() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        Tmf window(dir_->Path() / "");
        RunTracker& tracker = window.Tracker();
        // A status that flaps on every frame, faster than the recording tick.
        for (int flip = 0; flip < 40; ++flip) {
            // Forty frames per channel with no tick in between. Channels 0 and 1 swap between
            // charge and idle on every flip, so every run ends before a sample. The last flip, 39,
            // is odd and leaves channel 1 charging.
            Report(tracker, 0, flip % 2 == 0 ? kCharge : kIdle);
            Report(tracker, 1, flip % 2 == 0 ? kIdle : kCharge);
        }
        // Only the window of channel 1's open run is left.
        QTRY_COMPARE_WITH_TIMEOUT(window.GraphWindowCount(), 1, 5000);
        QVERIFY(window.Tracker().RecordsInto(FormAt(window, 0)));
        Report(tracker, 1, kIdle);
        // Ending that run before any tick removes its window as well.
        QTRY_COMPARE_WITH_TIMEOUT(window.GraphWindowCount(), 0, 5000);
        QVERIFY(FilesIn(archive.Journals).empty());
        QVERIFY(FilesIn(archive.Runs).empty());

        // A run with a sample is kept, window and file, as before.
        Report(tracker, 0, kCharge);
        // A single tick gives the run one sample, which is enough for its window and its file to
        // stay.
        tracker.GrapMainTimerTimer();
        Report(tracker, 0, kIdle);
        // Lets the event loop run whatever follows the run's end before counting.
        QTest::qWait(100);
        QCOMPARE(window.GraphWindowCount(), 1);
        QCOMPARE(FilesIn(archive.Runs).size(), std::size_t{1});
        QVERIFY(FilesIn(archive.Journals).empty());
    }

    void temporariesOfKilledWritesAreRemovedAtTheStart() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        fs::create_directories(archive.Runs);
        const fs::path leftovers[] = {
            dir_->File("Values.ini.Ab12Cd34.tmp~"),
            archive.Runs / "CH1_Charge_LiPo_261213_101010_.CGM.x9Y8z7W6.tmp~"};
        // Each leftover has a part between the file's name and .tmp~. The test expects both gone
        // once the window is built, and notes.tmp~, which has no such part, to remain.
        for (const fs::path& leftover : leftovers) {
            test::WriteFile(leftover, "cut short");
        }
        test::WriteFile(dir_->File("notes.tmp~"), "the user's own");
        Tmf window(dir_->Path() / "");
        for (const fs::path& leftover : leftovers) {
            QVERIFY2(!fs::exists(leftover), leftover.c_str());
        }
        QVERIFY(fs::exists(dir_->File("notes.tmp~")));
    }

    void anEndedRunAndARunCutByClosingAreKeptAsSaveWritesThem() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        std::vector<std::uint8_t> saved;
        {
            // The block ends with the window's destruction, which cuts off channel 2's run.
            Tmf window(dir_->Path() / "");
            RunTracker& tracker = window.Tracker();
            Report(tracker, 0, kCharge);
            for (int i = 0; i < 3; ++i) {
                // Voltages 1200, 1240 and 1280 make the three samples differ.
                Report(tracker, 0, kCharge, 1200 + 40 * i);
                tracker.GrapMainTimerTimer();
            }
            QVERIFY(window.Journals().AnyLive());
            Report(tracker, 0, kIdle);
            QVERIFY(!window.Journals().AnyLive());
            QCOMPARE(window.Journals().KeptRuns().size(), std::size_t{1});
            QCOMPARE(test::ReadBytes(window.Journals().KeptRuns()[0]),
                     SavedBy(window, *FormAt(window, 0), dir_->File("saved.CGM")));

            // Channel 2 still records when the window closes.
            Report(tracker, 1, kCharge);
            tracker.GrapMainTimerTimer();
            tracker.GrapMainTimerTimer();
            // This snapshot is taken before the window goes, because the kept file of the cut run
            // can only be compared with Save's output while its form exists.
            saved = SavedBy(window, *FormAt(window, 1), dir_->File("saved2.CGM"));
        }
        QCOMPARE(FilesIn(archive.Runs).size(), std::size_t{2});
        QVERIFY(FilesIn(archive.Journals).empty());
        bool found = false;
        // FilesIn does not sort, so the CH2_ file is searched for.
        for (const fs::path& file : FilesIn(archive.Runs)) {
            found = found || (file.filename().string().starts_with("CH2_") &&
                              test::ReadBytes(file) == saved);
        }
        QVERIFY(found);
    }

    void aCloseAsksAboutRunsTheDiskRefusedAndRetryFilesThem() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        Tmf window(dir_->Path() / "");
        window.show();
        RecordAnUnfileableRun(window, archive);
        // The first Retry meets the file still in place, so a second box asks again. At that box
        // Asked already holds two entries, so the blocking file is removed and the second Retry
        // files the run.
        Answering user([&](const QString&) {
            if (user.Asked.size() == 2) {
                fs::remove(archive.Runs);  // the disk takes it now
            }
            return QStringLiteral("Retry");
        });
        QVERIFY(window.close());
        QCOMPARE(user.Asked.size(), 2);
        QCOMPARE(user.Asked[0], QStringLiteral("1 run could not be written to ") +
                                    QString::fromStdString(archive.Runs.string()) +
                                    QStringLiteral(" (Not a directory)."));
        QCOMPARE(FilesIn(archive.Runs).size(), std::size_t{1});
        QVERIFY(FilesIn(archive.Journals).empty());
        // Filed on retry, the run was not let go.
        QVERIFY(!window.RunsLetGo());
    }

    void saveToAnotherFolderWritesTheRunsWhereTheUserChose() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        const fs::path other = dir_->File("elsewhere");
        fs::create_directories(other);
        Tmf window(dir_->Path() / "");
        window.show();
        RecordAnUnfileableRun(window, archive);
        // Taken before the close, while the form still exists.
        const std::vector<std::uint8_t> saved =
            SavedBy(window, *FormAt(window, 0), dir_->File("saved.CGM"));
        Answering user([](const QString&) { return QStringLiteral("Save to another folder..."); });
        QTimer chooser;
        chooser.setInterval(5);
        // Each visible file dialog is pointed at the other folder and accepted, standing in for
        // the user's choice.
        QObject::connect(&chooser, &QTimer::timeout, &chooser, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QFileDialog*>(widget);
                    dialog && dialog->isVisible()) {
                    dialog->setDirectory(QString::fromStdString(other.string()));
                    static_cast<QDialog*>(dialog)->accept();  // as its Choose button
                }
            }
        });
        chooser.start();
        QVERIFY(window.close());
        QCOMPARE(user.Asked.size(), 1);
        const std::vector<fs::path> written = FilesIn(other);
        QCOMPARE(written.size(), std::size_t{1});
        QCOMPARE(test::ReadBytes(written[0]), saved);
        QVERIFY(FilesIn(archive.Journals).empty());
        QVERIFY(!window.RunsLetGo());
    }

    void runsLetGoAtACloseAreFiledAtTheNextStartWithoutACrashCaption() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        {
            Tmf window(dir_->Path() / "");
            window.show();
            RecordAnUnfileableRun(window, archive);
            // Once synced, the journal holds all three samples, so the next start can file the
            // whole run.
            QVERIFY(window.Journals().Journal(0)->WaitSynced(std::chrono::seconds(5)));
            Answering user([](const QString&) { return QStringLiteral("Quit and lose them"); });
            QVERIFY(window.close());
            QCOMPARE(user.Asked.size(), 1);
            QVERIFY(window.RunsLetGo());
        }
        // With the blocking file gone, the next start can make Runs.
        fs::remove(archive.Runs);
        Tmf next(dir_->Path() / "");
        QCOMPARE(next.GraphWindowCount(), 1);
        // A run let go at a close is captioned as filed at this start, not as recovered after a
        // crash.
        QVERIFY(FormAt(next, 0)->windowTitle().endsWith(QStringLiteral(" (filed at this start)")));
        QCOMPARE(FormAt(next, 0)->Model().Document().Header.SampleCount, 3);
        QCOMPARE(next.statusBar()->currentMessage(),
                 QStringLiteral("A run was recovered from the journals in \"") +
                     QString::fromStdString(archive.Journals.string()) + QStringLiteral("\"."));
    }

    void aSignalAsksNothingAndFilesTheRunsInTheFallbackFolderForTheNextStart() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        // The fallback lies under XDG_STATE_HOME, which init points at the test folder.
        const fs::path fallback = dir_->File("state") / "Voltaris" / "Unfiled runs";
        std::vector<std::uint8_t> saved;
        {
            Tmf window(dir_->Path() / "");
            window.show();
            RecordAnUnfileableRun(window, archive);
            saved = SavedBy(window, *FormAt(window, 0), dir_->File("saved.CGM"));
            Answering user([](const QString&) { return QStringLiteral("Retry"); });
            // After this call, close() asks nothing, so no box may appear for Answering to record.
            window.EndWithoutAsking();
            QVERIFY(window.close());
            QVERIFY(user.Asked.isEmpty());
            QVERIFY(!window.RunsLetGo());
            QCOMPARE(FilesIn(fallback).size(), std::size_t{1});
            QVERIFY(FilesIn(archive.Journals).empty());
        }
        // The next start moves the run from the fallback into Runs once Runs can be made.
        fs::remove(archive.Runs);
        Tmf next(dir_->Path() / "");
        QVERIFY(FilesIn(fallback).empty());
        const std::vector<fs::path> runs = FilesIn(archive.Runs);
        QCOMPARE(runs.size(), std::size_t{1});
        QCOMPARE(test::ReadBytes(runs[0]), saved);
        QCOMPARE(next.statusBar()->currentMessage(),
                 QStringLiteral("A run that could not be written at the last quit was moved "
                                "from \"") +
                     QString::fromStdString(fallback.string()) + QStringLiteral("\" to \"") +
                     QString::fromStdString(archive.Runs.string()) + QStringLiteral("\"."));
    }

    void aSignalWhileTheQuestionIsOpenEndsItAndFilesTheRunsInTheFallbackFolder() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        Tmf window(dir_->Path() / "");
        window.show();
        RecordAnUnfileableRun(window, archive);
        // As the signal's handler does, from the event loop of the open question.
        Answering user([&](const QString&) {
            window.EndWithoutAsking();
            QApplication::closeAllWindows();
            return QString();
        });
        QVERIFY(window.close());
        QCOMPARE(user.Asked.size(), 1);
        QCOMPARE(FilesIn(dir_->File("state") / "Voltaris" / "Unfiled runs").size(), std::size_t{1});
        QVERIFY(FilesIn(archive.Journals).empty());
        QVERIFY(!window.RunsLetGo());
        QVERIFY(!window.isVisible());
    }

    void aSignalWithNowhereToWriteLetsTheRunsGoAndSaysSo() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        // No folder can be made for the fallback either.
        test::WriteFile(dir_->File("state"), "in the way");
        Tmf window(dir_->Path() / "");
        window.show();
        RecordAnUnfileableRun(window, archive);
        window.EndWithoutAsking();
        QVERIFY(window.close());
        QVERIFY(window.RunsLetGo());
        const std::vector<fs::path> journals = FilesIn(archive.Journals);
        QCOMPARE(journals.size(), std::size_t{1});
        // The journal is kept under the ended mark, so a later start can file it.
        QVERIFY(journals[0].stem().string().ends_with(kEndedJournalMark));
    }

    void aRefusedJournalIsToldInTheStatusBarAndCatchesUpWhileRecordingGoesOn() {
        const RunArchive archive = RunArchiveOf(dir_->Path());
        // A file where the journal folder belongs: every journal write fails, also for root.
        fs::create_directories(archive.Journals.parent_path());
        // A file where the journal folder belongs makes every journal write fail, whatever the
        // user's rights.
        test::WriteFile(archive.Journals, "in the way");
        Tmf window(dir_->Path() / "");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first charge frame opens a window at once, before any tick.
        Report(window.Tracker(), 0, kCharge);
        QCOMPARE(window.GraphWindowCount(), 1);
        TTMDIForm* form = FormAt(window, 0);

        QTRY_VERIFY_WITH_TIMEOUT(
            window.statusBar()->currentMessage().contains(QStringLiteral("Cannot write")), 5000);
        QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("every 10 s")));
        const std::int32_t whenTold = form->Model().Document().Header.SampleCount;
        // Recording goes on while the journal is refused: at least two more samples come after the
        // notice.
        QTRY_VERIFY_WITH_TIMEOUT(form->Model().Document().Header.SampleCount >= whenTold + 2, 5000);

        // Replacing the file with a folder lets the next retry, every 10 s, write the journal, so
        // the wait allows 15 s.
        fs::remove(archive.Journals);
        fs::create_directories(archive.Journals);
        QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(),
                                  QStringLiteral("The run journal has caught up."), 15000);
        QVERIFY(window.Journals().Journal(0)->WaitSynced(std::chrono::seconds(5)));
        const std::vector<fs::path> journals = FilesIn(archive.Journals);
        QCOMPARE(journals.size(), std::size_t{1});
        const JournalRead read = ReadRunJournal(test::ReadBytes(journals.front()));
        // Every sample the window had at the last tick, none lost while the folder refused.
        QVERIFY(static_cast<std::int32_t>(read.Samples.size()) >=
                form->Model().Document().Header.SampleCount - 1);
        // The journal must have no torn tail after catching up.
        QVERIFY(!read.Dropped(test::ReadBytes(journals.front()).size()));
    }
};

}  // namespace

// QTEST_MAIN builds the QApplication and runs each private slot between init and cleanup. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(RunKeepingTest)
#include "run_keeping_test.moc"
