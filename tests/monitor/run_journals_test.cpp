// Runs kept without a Save: the tracker's runs are journaled while they record, become run files
// in Data/Runs when they end (whatever ends them), survive a crash through their journal, and
// ride out a disk that refuses writes for a while.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "common/battery_type_names.h"
#include "common/local_clock.h"
#include "files/run_archive.h"
#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"
#include "monitor/run_journals.h"
#include "monitor/run_tracker.h"
#include "support/fake_windows.h"
#include "support/faulty_disk.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class RunJournalsTest : public ::testing::Test {
  protected:
    RunJournalsTest() {
        view.Tracker = &tracker;
        journals = std::make_unique<RunJournals>(archive, names, clock, disk, 20ms);
        tracker.SetRunObserver(journals.get());
    }
    ~RunJournalsTest() override { tracker.SetRunObserver(nullptr); }

    // One frame of a channel: voltage rises with each call so that samples differ.
    void Frame(int channel, std::uint8_t status) {
        ++frames_;
        tracker.UpdateChannelStatus(channel, status, 1, 1150 + frames_, 150 + frames_, frames_, 25);
        CellVoltages cells{};
        cells.fill(static_cast<std::int16_t>(380 + frames_ % 40));
        tracker.UpdateChannelCells(channel, cells);
        tracker.StoreChannelLimits(channel, 1260, 2200, 45, 0);
    }
    void Ticks(int count, int channel = 0) {
        for (int i = 0; i < count; ++i) {
            Frame(channel, tracker.Channel(channel).Status);
            tracker.GrapMainTimerTimer();
        }
    }
    // What Save would write for the window now.
    std::vector<std::uint8_t> Saved(std::size_t window) {
        const fs::path file = dir.File("saved.CGM");
        EXPECT_FALSE(WriteRunFile(view.Window(window).Model.Document(), file).has_value());
        return test::ReadBytes(file);
    }
    [[nodiscard]] const GraphDocument& Document(std::size_t window) {
        return view.Window(window).Model.Document();
    }
    static bool Eventually(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    test::TempDir dir;
    RunArchive archive = RunArchiveOf(dir.Path());
    test::FakeMonitorView view;
    test::FakeClock clock;
    BatteryTypeNames names;
    test::FaultyDisk disk;
    RunTracker tracker{view, clock, names};
    std::unique_ptr<RunJournals> journals;

  private:
    int frames_ = 0;
};

TEST_F(RunJournalsTest, EveryWayARunEndsLeavesTheRunFileSaveWouldWriteAndNoJournal) {
    struct Case {
        const char* What;
        std::function<void()> End;
    };
    const std::vector<Case> cases = {
        {"idle frame", [this] { Frame(0, 0); }},
        {"lost link", [this] { tracker.LinkLost(); }},
        {"RUN off",
         [this] {
             tracker.RunBtnMouseDown(MouseButton::Left, true);
             tracker.RunBtnMouseUp(MouseButton::Left);
         }},
        {"discharge straight after charge", [this] { Frame(0, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        if (!tracker.RunEnabled()) {
            tracker.RunBtnMouseDown(MouseButton::Left, true);
            tracker.RunBtnMouseUp(MouseButton::Left);
        }
        Frame(0, 0);
        const std::size_t window = view.Windows.size();
        clock.Time.Second = static_cast<int>(window);
        const test::FakeClock started = clock;
        Frame(0, 2);
        ASSERT_EQ(view.Windows.size(), window + 1);
        Ticks(4);
        EXPECT_TRUE(journals->AnyLive());
        ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
        ASSERT_EQ(FilesIn(archive.Journals).size(), 1U);
        clock.Time.Minute = 9;  // the run ends minutes after it started
        c.End();
        clock.Time.Minute = started.Time.Minute;

        // Named after its start, as its title is, so a listing sorts as the runs happened.
        ASSERT_FALSE(journals->KeptRuns().empty());
        const fs::path kept = journals->KeptRuns().back();
        EXPECT_EQ(kept.filename().string(),
                  DefaultRunFileName(Document(window), names, started).Name +
                      std::string(kRunFileExtension));
        EXPECT_EQ(test::ReadBytes(kept), Saved(window));
        EXPECT_EQ(Document(window).Header.SampleCount, 4);
        // The new run of the last case has a journal of its own; the ended one has none.
        const bool newRun = tracker.Channel(0).Status != 0;
        EXPECT_EQ(journals->AnyLive(), newRun);
        if (newRun) {
            ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
        }
        EXPECT_EQ(FilesIn(archive.Journals).size(), newRun ? 1U : 0U);
    }
    EXPECT_EQ(FilesIn(archive.Runs).size(), cases.size());
}

TEST_F(RunJournalsTest, AFullListEndsTheRunIntoARunFile) {
    Frame(0, 2);
    Ticks(kMaxSampleTime + 1);
    EXPECT_FALSE(journals->AnyLive());
    ASSERT_EQ(journals->KeptRuns().size(), 1U);
    EXPECT_EQ(test::ReadBytes(journals->KeptRuns()[0]), Saved(0));
    EXPECT_EQ(Document(0).Header.SampleCount, kMaxSampleTime);
}

TEST_F(RunJournalsTest, ARunWithoutASampleLeavesNothing) {
    Frame(0, 2);
    Frame(0, 0);
    EXPECT_TRUE(journals->KeptRuns().empty());
    EXPECT_TRUE(FilesIn(archive.Journals).empty());
    EXPECT_TRUE(FilesIn(archive.Runs).empty());
}

TEST_F(RunJournalsTest, AfterACrashTheJournalRecoversEverySampleAndTheHeaderOfBothChannels) {
    Frame(0, 2);
    Frame(1, 1);
    for (int i = 0; i < 6; ++i) {
        Frame(0, 2);
        Frame(1, 1);
        tracker.GrapMainTimerTimer();
        if (i == 3) {
            // The title edited while the run records, as the title editor does.
            SetTitle(view.Window(0).Model.Document(), "My pack");
        }
    }
    for (int channel = 0; channel < 2; ++channel) {
        ASSERT_NE(journals->Journal(channel), nullptr);
        ASSERT_TRUE(journals->Journal(channel)->WaitSynced(5s));
    }
    // The program dies: nothing ends the runs.
    tracker.SetRunObserver(nullptr);
    journals.reset();

    const JournalRecovery recovery = RecoverJournals(archive, names);
    ASSERT_EQ(recovery.Runs.size(), 2U);
    EXPECT_EQ(test::ReadBytes(recovery.Runs[0].RunFile), Saved(0));
    EXPECT_EQ(test::ReadBytes(recovery.Runs[1].RunFile), Saved(1));
    EXPECT_TRUE(FilesIn(archive.Journals).empty());
}

TEST_F(RunJournalsTest, AKillBetweenFilingARunAndRemovingItsJournalFilesTheRunOnce) {
    Frame(0, 2);
    Ticks(5);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    // The program dies right after the run file's rename: the journal is never removed.
    disk.HaltAfterRename = true;
    Frame(0, 0);
    ASSERT_EQ(journals->KeptRuns().size(), 1U);
    const fs::path filed = journals->KeptRuns().front();
    tracker.SetRunObserver(nullptr);
    journals.reset();
    ASSERT_EQ(FilesIn(archive.Journals).size(), 1U);

    const JournalRecovery recovery = RecoverJournals(archive, names);
    EXPECT_TRUE(recovery.Runs.empty());
    EXPECT_TRUE(recovery.Errors.empty());
    EXPECT_EQ(FilesIn(archive.Runs), std::vector<fs::path>{filed});
    EXPECT_TRUE(FilesIn(archive.Journals).empty());
}

TEST_F(RunJournalsTest, TheJournalOfALiveRunIsLockedAgainstAnotherProgramsRecovery) {
    Frame(0, 2);
    Ticks(3);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    // A second copy of the program on the same folder starts while this one records.
    const JournalRecovery other = RecoverJournals(archive, names);
    EXPECT_TRUE(other.Runs.empty());
    EXPECT_TRUE(other.SetAside.empty());
    EXPECT_EQ(FilesIn(archive.Journals).size(), 1U);
    EXPECT_FALSE(fs::exists(archive.Runs));
    Ticks(2);
    Frame(0, 0);
    ASSERT_EQ(journals->KeptRuns().size(), 1U);
    EXPECT_EQ(test::ReadBytes(journals->KeptRuns()[0]), Saved(0));
    EXPECT_EQ(FilesIn(archive.Runs).size(), 1U);
}

TEST_F(RunJournalsTest, AFullDiskIsToldOnceRecordingGoesOnAndTheJournalCatchesUp) {
    Frame(0, 2);
    Ticks(2);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    EXPECT_FALSE(journals->TakeNotice().has_value());

    disk.Full = true;
    Ticks(3);
    ASSERT_TRUE(Eventually([&] { return journals->Journal(0)->Failure().has_value(); }));
    const std::optional<JournalNotice> failing = journals->TakeNotice();
    ASSERT_TRUE(failing.has_value());
    EXPECT_TRUE(failing->Failing);
    EXPECT_NE(failing->Text.find("No space left on device"), std::string::npos) << failing->Text;
    Ticks(3);
    EXPECT_FALSE(journals->TakeNotice().has_value());  // told once
    EXPECT_EQ(Document(0).Header.SampleCount, 8);      // recording went on

    disk.Full = false;
    Ticks(1);
    ASSERT_TRUE(Eventually([&] { return !journals->Journal(0)->Failure().has_value(); }));
    const std::optional<JournalNotice> caughtUp = journals->TakeNotice();
    ASSERT_TRUE(caughtUp.has_value());
    EXPECT_FALSE(caughtUp->Failing);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    const JournalRead read = ReadRunJournal(test::ReadBytes(FilesIn(archive.Journals).at(0)));
    EXPECT_EQ(read.Samples.size(), 9U);
    EXPECT_EQ(read.WholeBytes, test::ReadBytes(FilesIn(archive.Journals).at(0)).size());
}

// Another user of a shared folder planted links at every name the channel's journal may take:
// none is reused, the file they name is left alone, and the status bar is told why.
TEST_F(RunJournalsTest, WhenLinksHoldEveryJournalNameNothingIsWrittenAndTheUserIsTold) {
    fs::create_directories(archive.Journals);
    const std::string secret = "another user's file";
    test::WriteFile(dir.File("victim"), secret);
    const LocalDateTime& t = clock.Time;
    const std::string stem = "CH1_" + TwoDigitText(t.Year) + TwoDigitText(t.Month) +
                             TwoDigitText(t.Day) + '_' + TwoDigitText(t.Hour) +
                             TwoDigitText(t.Minute) + TwoDigitText(t.Second) + "_1";
    for (int n = 0; n <= 1000; ++n) {
        fs::create_symlink(
            dir.File("victim"),
            archive.Journals / (stem + (n == 0 ? std::string() : std::to_string(n)) + ".journal"));
    }
    Frame(0, 2);
    Ticks(2);
    ASSERT_TRUE(Eventually([&] { return journals->Journal(0)->Failure().has_value(); }));
    const std::optional<JournalNotice> notice = journals->TakeNotice();
    ASSERT_TRUE(notice.has_value());
    EXPECT_TRUE(notice->Failing);
    EXPECT_NE(notice->Text.find("are all taken. Recording goes on"), std::string::npos)
        << notice->Text;
    EXPECT_EQ(test::ReadBytes(dir.File("victim")),
              std::vector<std::uint8_t>(secret.begin(), secret.end()));
    EXPECT_EQ(Document(0).Header.SampleCount, 2);  // recording goes on
}

TEST_F(RunJournalsTest, ARunFileTheDiskRefusesAtTheEndIsWrittenOnALaterTry) {
    Frame(0, 2);
    Ticks(3);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    disk.Full = true;
    Frame(0, 0);
    EXPECT_EQ(journals->WaitingRuns(), 1U);
    EXPECT_TRUE(journals->KeptRuns().empty());
    EXPECT_EQ(FilesIn(archive.Journals).size(), 1U);  // the journal still holds the run
    ASSERT_TRUE(journals->TakeNotice().has_value());
    const std::vector<std::uint8_t> saved = Saved(0);

    disk.Full = false;
    for (int i = 1; i < kRunFileRetryTicks; ++i) {
        journals->Tick();
    }
    EXPECT_EQ(journals->WaitingRuns(), 1U);  // not before ten ticks
    journals->Tick();
    EXPECT_EQ(journals->WaitingRuns(), 0U);
    ASSERT_EQ(journals->KeptRuns().size(), 1U);
    EXPECT_EQ(test::ReadBytes(journals->KeptRuns()[0]), saved);
    EXPECT_TRUE(FilesIn(archive.Journals).empty());
    const std::optional<JournalNotice> caughtUp = journals->TakeNotice();
    ASSERT_TRUE(caughtUp.has_value());
    EXPECT_FALSE(caughtUp->Failing);
}

TEST_F(RunJournalsTest, AFilingRetryMakesTheRunsFolderThatWasRefusedAtTheEnd) {
    // "Runs" cannot be made while a file stands in its place, as under a read-only Data.
    fs::create_directories(archive.Runs.parent_path());
    test::WriteFile(archive.Runs, "in the way");
    Frame(0, 2);
    Ticks(3);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    Frame(0, 0);
    ASSERT_EQ(journals->WaitingRuns(), 1U);
    ASSERT_TRUE(journals->TakeNotice().has_value());
    const std::vector<std::uint8_t> saved = Saved(0);

    fs::remove(archive.Runs);  // Data may be written again; "Runs" is still missing
    for (int i = 0; i < kRunFileRetryTicks; ++i) {
        journals->Tick();
    }
    EXPECT_EQ(journals->WaitingRuns(), 0U);
    ASSERT_EQ(journals->KeptRuns().size(), 1U);
    EXPECT_EQ(test::ReadBytes(journals->KeptRuns()[0]), saved);
    EXPECT_TRUE(FilesIn(archive.Journals).empty());
    const std::optional<JournalNotice> caughtUp = journals->TakeNotice();
    ASSERT_TRUE(caughtUp.has_value());
    EXPECT_FALSE(caughtUp->Failing);
}

TEST_F(RunJournalsTest, RunsTheDiskRefusesAtAQuitGoToAnotherFolderOrAreMarkedForTheNextStart) {
    struct Case {
        const char* What;
        bool JournalFails;  // the disk was full before the run: the journal holds nothing
        bool Elsewhere;     // written to another folder at the quit
    };
    const Case cases[] = {
        {"journal whole, let go", false, false},
        {"journal empty, let go", true, false},
        {"journal empty, written elsewhere", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        test::TempDir data;
        test::TempDir other;
        const RunArchive here = RunArchiveOf(data.Path());
        test::FaultyDisk full;
        test::FakeMonitorView windows;
        RunTracker channels{windows, clock, names};
        windows.Tracker = &channels;
        RunJournals keeper(here, names, clock, full, 20ms);
        channels.SetRunObserver(&keeper);
        fs::create_directories(here.Runs.parent_path());
        test::WriteFile(here.Runs, "in the way");  // no run file can be written
        channels.UpdateChannelStatus(0, 2, 1, 1200, 150, 10, 25);
        ASSERT_TRUE(keeper.Journal(0)->WaitSynced(5s));
        // A disk full from the start: the journal is made, and not one byte of it is written.
        full.Full = c.JournalFails;
        for (int i = 0; i < 5; ++i) {
            channels.UpdateChannelStatus(0, 2, 1, 1200 + i, 150, 10 + i, 25);
            channels.GrapMainTimerTimer();
        }
        if (c.JournalFails) {
            fs::resize_file(keeper.Journal(0)->Path(), 0);
        } else {
            ASSERT_TRUE(keeper.Journal(0)->WaitSynced(5s));
        }
        keeper.EndAll();
        channels.SetRunObserver(nullptr);
        const UnfiledRuns unfiled = keeper.Unfiled();
        EXPECT_EQ(unfiled.Count, 1U);
        EXPECT_EQ(unfiled.Folder, here.Runs);
        const std::string reason = c.JournalFails ? "No space left on device" : "Not a directory";
        EXPECT_EQ(unfiled.Reason, reason);
        EXPECT_FALSE(keeper.RetryUnfiled());
        const std::vector<std::uint8_t> saved = [&] {
            const fs::path file = data.File("saved.CGM");
            EXPECT_FALSE(WriteRunFile(windows.Window(0).Model.Document(), file).has_value());
            return test::ReadBytes(file);
        }();

        if (c.Elsewhere) {
            full.Full = false;  // the other folder lies on another disk
            EXPECT_TRUE(keeper.FileUnfiledIn(other.Path() / "Unfiled"));
            const std::vector<fs::path> written = FilesIn(other.Path() / "Unfiled");
            ASSERT_EQ(written.size(), 1U);
            EXPECT_EQ(test::ReadBytes(written[0]), saved);
            EXPECT_TRUE(keeper.LetUnfiledGo().empty());
            EXPECT_TRUE(FilesIn(here.Journals).empty());
            continue;
        }
        const std::vector<std::string> lines = keeper.LetUnfiledGo();
        ASSERT_EQ(lines.size(), 1U);
        EXPECT_NE(lines[0].find("(5 samples) could not be written: " + reason), std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.JournalFails ? "lacks is lost" : "holds it whole"),
                  std::string::npos)
            << lines[0];
        EXPECT_EQ(keeper.WaitingRuns(), 0U);
        const std::vector<fs::path> left = FilesIn(here.Journals);
        ASSERT_EQ(left.size(), 1U);
        EXPECT_TRUE(left[0].stem().string().ends_with(c.JournalFails ? kShortJournalMark
                                                                     : kEndedJournalMark));

        // The next start files a whole journal as an ended run, and keeps an empty one aside.
        fs::remove(here.Runs);
        const JournalRecovery recovery = RecoverJournals(here, names);
        EXPECT_TRUE(recovery.Errors.empty());
        if (c.JournalFails) {
            EXPECT_TRUE(recovery.Runs.empty());
            ASSERT_EQ(recovery.SetAside.size(), 1U);
            EXPECT_TRUE(fs::exists(recovery.SetAside[0]));
        } else {
            ASSERT_EQ(recovery.Runs.size(), 1U);
            EXPECT_TRUE(recovery.Runs[0].Ended);
            EXPECT_EQ(test::ReadBytes(recovery.Runs[0].RunFile), saved);
            EXPECT_TRUE(recovery.SetAside.empty());
        }
        EXPECT_EQ(FilesIn(here.Journals).size(), c.JournalFails ? 1U : 0U);  // Damaged/
    }
}

// The alerts of a run travel with it to its run file: those while it records and those of its
// end, which are decided only after the run is filed; nothing later, and nothing for a run that
// left no file.
TEST_F(RunJournalsTest, ARunsAlertsGoWithItsRunFileIncludingThoseOfItsEnd) {
    Frame(0, 2);
    Frame(1, 1);
    Ticks(2, 0);
    Ticks(2, 1);
    journals->NoteAlert(0, view.Window(0), {"2026-12-13T10:00:01", "hot"});
    journals->NoteAlert(1, view.Window(1), {"2026-12-13T10:00:02", "cell low"});
    // An alert of channel 1 that names channel 2's window belongs to no run of channel 1.
    journals->NoteAlert(0, view.Window(1), {"2026-12-13T10:00:03", "astray"});
    Frame(0, 0);
    journals->NoteAlert(0, view.Window(0), {"2026-12-13T10:00:04", "link lost"});
    Ticks(1, 1);
    journals->Tick();
    const std::vector<FiledAlerts> first = journals->TakeFiledAlerts();
    ASSERT_EQ(first.size(), 1U);
    ASSERT_EQ(journals->KeptRuns().size(), 1U);
    EXPECT_EQ(first[0].File, journals->KeptRuns()[0]);
    EXPECT_EQ(first[0].Alerts, (std::vector<RunAlert>{{"2026-12-13T10:00:01", "hot"},
                                                      {"2026-12-13T10:00:04", "link lost"}}));

    // After the tick that handed the list over, the ended run takes nothing more.
    journals->NoteAlert(0, view.Window(0), {"2026-12-13T10:00:05", "status 3"});
    Frame(1, 0);
    const std::vector<FiledAlerts> second = journals->TakeFiledAlerts();
    ASSERT_EQ(second.size(), 1U);
    EXPECT_EQ(second[0].File, journals->KeptRuns()[1]);
    EXPECT_EQ(second[0].Alerts, (std::vector<RunAlert>{{"2026-12-13T10:00:02", "cell low"}}));
    EXPECT_TRUE(journals->TakeFiledAlerts().empty());

    // A run without a sample leaves no file, and its alerts go nowhere.
    Frame(0, 2);
    journals->NoteAlert(0, view.Window(2), {"2026-12-13T10:01:00", "hot"});
    Frame(0, 0);
    EXPECT_TRUE(journals->TakeFiledAlerts().empty());
}

TEST_F(RunJournalsTest, TheAlertsOfARunTheDiskRefusedAreHandedOverWhenItIsFiled) {
    Frame(0, 2);
    Ticks(3);
    ASSERT_TRUE(journals->Journal(0)->WaitSynced(5s));
    journals->NoteAlert(0, view.Window(0), {"2026-12-13T10:00:01", "hot"});
    disk.Full = true;
    Frame(0, 0);
    journals->NoteAlert(0, view.Window(0), {"2026-12-13T10:00:02", "link lost"});
    ASSERT_EQ(journals->WaitingRuns(), 1U);
    journals->Tick();
    EXPECT_TRUE(journals->TakeFiledAlerts().empty());  // no file yet

    disk.Full = false;
    for (int i = 1; i < kRunFileRetryTicks; ++i) {
        journals->Tick();
    }
    ASSERT_EQ(journals->WaitingRuns(), 0U);
    const std::vector<FiledAlerts> filed = journals->TakeFiledAlerts();
    ASSERT_EQ(filed.size(), 1U);
    EXPECT_EQ(filed[0].File, journals->KeptRuns()[0]);
    EXPECT_EQ(filed[0].Alerts, (std::vector<RunAlert>{{"2026-12-13T10:00:01", "hot"},
                                                      {"2026-12-13T10:00:02", "link lost"}}));
}

}  // namespace
}  // namespace volt
