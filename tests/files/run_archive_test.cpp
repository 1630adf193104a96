// The start-up recovery of journals left behind by a program that died during a run: each
// becomes a run file in Data/Runs, whatever damage it carries, and is removed; one that cannot
// be read whole, or whose header no recording writes, is kept in Data/Journal/Damaged instead.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <vector>

#include "common/battery_type_names.h"
#include "common/regular_file.h"
#include "files/run_archive.h"
#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"
#include "support/faulty_disk.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// A charge run of `samples` samples on channel 1 with a LiPo, and its journal.
struct JournaledRun {
    // The document the recording would hold after its samples, for comparing with the recovered
    // run file.
    GraphDocument Document;
    // The journal bytes as the recording writes them: preamble, the header as it stood before any
    // sample, then one record per sample.
    std::vector<std::uint8_t> Journal;

    // Mode 2 and battery type 1 give the Charge and LiPo parts of the recovered file's name;
    // channel 0 gives CH1 and channel 1 gives CH2.
    explicit JournaledRun(int samples, std::uint8_t channel = 0) {
        Document.Header.Mode = 2;
        Document.Header.BatteryType = 1;
        Document.Header.Channel = channel;
        SetTitle(Document, "Charge[Ch1,LiPo]  09/Dec 14:05");
        AppendJournalPreamble(Journal);
        // The header is journaled while its sample count is still 0, before the loop raises it.
        AppendJournalHeader(Journal, Document.Header);
        for (int k = 0; k < samples; ++k) {
            SampleValues v;
            v.Voltage = 1100 + k;
            v.Capacity = k;
            const SampleRecord* node = AppendSampleNode(Document, v);
            ++Document.Header.SampleCount;
            // Journal records are numbered from 0, in the order the samples were added to the
            // document.
            AppendJournalSample(Journal, static_cast<std::uint32_t>(k), *node);
        }
    }
};

// Writes the bytes unchanged through the string-based helper.
void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    test::WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

// Lists a folder's entries sorted by path; with the error_code overload, a missing folder gives an
// empty list instead of an exception.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

TEST(RecoverJournals, EachReadableJournalBecomesARunFileAndIsRemoved) {
    test::TempDir dir;
    const RunArchive archive = RunArchiveOf(dir.Path());
    fs::create_directories(archive.Journals);
    BatteryTypeNames names;

    const JournaledRun whole(20);
    Write(archive.Journals / "CH1_a.journal", whole.Journal);
    const JournaledRun torn(7, 1);
    std::vector<std::uint8_t> tornBytes = torn.Journal;
    tornBytes.resize(tornBytes.size() - 10);  // the seventh sample was being written
    Write(archive.Journals / "CH2_b.journal", tornBytes);
    Write(archive.Journals / "empty.journal", {});
    Write(archive.Journals / "garbage.journal", std::vector<std::uint8_t>(300, 0xA5));
    // Its name does not end in .journal, so recovery leaves it where it is.
    Write(archive.Journals / "notes.txt", {'x'});
    // Cut off at 14:05:33 on 9 December 2026, local time.
    std::tm cut{};
    // std::tm counts years from 1900 and months from 0, so 11 is December; a tm_isdst of -1 lets
    // mktime decide whether summer time applies.
    cut.tm_year = 2026 - 1900;
    cut.tm_mon = 11;
    cut.tm_mday = 9;
    cut.tm_hour = 14;
    cut.tm_min = 5;
    cut.tm_sec = 33;
    cut.tm_isdst = -1;
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&cut));
    // This journal's name holds no start, so its last write time gives the run's date and time:
    // 261209_140533 in the run file name checked below.
    fs::last_write_time(archive.Journals / "CH1_a.journal",
                        std::chrono::file_clock::from_sys(moment));

    const JournalRecovery recovery = RecoverJournals(archive, names);
    EXPECT_TRUE(recovery.Errors.empty());
    ASSERT_EQ(recovery.Runs.size(), 2U);
    EXPECT_EQ(recovery.Runs[0].RunFile, archive.Runs / "CH1_Charge_LiPo_261209_140533_.CGM");
    EXPECT_EQ(recovery.Runs[0].Samples, 20);
    EXPECT_FALSE(recovery.Runs[0].Dropped);
    // The recovered file is byte for byte what saving the same document directly would write.
    EXPECT_EQ(test::ReadBytes(recovery.Runs[0].RunFile), BuildRunFileImage(whole.Document));
    // The torn journal yields 6 samples and is marked Dropped, and the run file written for it
    // reads back with 6 samples as well.
    EXPECT_EQ(recovery.Runs[1].Samples, 6);
    EXPECT_TRUE(recovery.Runs[1].Dropped);
    // Only the prefix is checked, because this run's time comes from the moment the test wrote its
    // journal.
    EXPECT_TRUE(recovery.Runs[1].RunFile.filename().string().starts_with("CH2_Charge_LiPo_"));
    const RunFileRead reread = ReadRunFile(recovery.Runs[1].RunFile);
    EXPECT_EQ(reread.Report.SamplesLoaded, 6);

    // Only the file that is no journal is left, and the empty one and the garbage, set aside.
    EXPECT_EQ(FilesIn(archive.Journals),
              (std::vector<fs::path>{DamagedJournalsOf(archive), archive.Journals / "notes.txt"}));
    // The empty and garbage journals are moved into the damaged folder, which lies inside Journals
    // itself.
    EXPECT_EQ(recovery.SetAside,
              (std::vector<fs::path>{DamagedJournalsOf(archive) / "empty.journal",
                                     DamagedJournalsOf(archive) / "garbage.journal"}));
}

TEST(RecoverJournals, AJournalThatCannotBeReadWholeIsSetAsideWithWhatItHeldRecovered) {
    const JournaledRun run(6);
    // Offset of the fifth sample record: the journal ends with the fifth and sixth records, each
    // kJournalSampleRecordBytes long.
    const std::size_t sampleAt = run.Journal.size() - 2 * kJournalSampleRecordBytes;
    std::vector<std::uint8_t> newer = run.Journal;
    newer[7] = '2';  // "VOLTJRN2": a format this program does not know
    std::vector<std::uint8_t> crc = run.Journal;
    crc[sampleAt + 10] ^= 0xFF;  // the fifth sample damaged, the sixth whole behind it
    std::vector<std::uint8_t> outOfTurn = run.Journal;
    // Removing the fifth record puts sample number 5 right behind number 3, and that gap stops
    // recovery after the fourth sample.
    outOfTurn.erase(outOfTurn.begin() + static_cast<std::ptrdiff_t>(sampleAt),
                    outOfTurn.begin() + static_cast<std::ptrdiff_t>(sampleAt) +
                        static_cast<std::ptrdiff_t>(kJournalSampleRecordBytes));
    std::vector<std::uint8_t> trailing = run.Journal;
    trailing.insert(trailing.end(), 60, 0);  // a whole record's length of zeros
    std::vector<std::uint8_t> cut = run.Journal;
    // Losing the last 3 bytes tears only the final record, as a crash during a write would, giving
    // 5 samples with nothing set aside.
    cut.resize(cut.size() - 3);
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Bytes;
        int Samples;  // recovered; 0: no run file
        bool SetAside;
    };
    const Case cases[] = {
        {"whole", run.Journal, 6, false},
        {"cut in its last record", cut, 5, false},
        // The first write never reached the disk: the run may have had samples.
        {"cut in the preamble", {'V', 'O', 'L'}, 0, true},
        {"empty", {}, 0, true},
        {"unknown preamble", newer, 0, true},
        {"garbage", std::vector<std::uint8_t>(300, 0xA5), 0, true},
        {"a record failing its CRC in the middle", crc, 4, true},
        {"a sample out of turn", outOfTurn, 4, true},
        {"zeros behind the last record", trailing, 6, true},
    };
    // Recovery keeps every sample before the first bad record, and it sets the journal aside
    // whenever anything but a torn final record ends it; the CRC and out-of-turn cases still give
    // 4 samples.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        test::TempDir dir;
        const RunArchive archive = RunArchiveOf(dir.Path());
        fs::create_directories(archive.Journals);
        Write(archive.Journals / "CH1_x.journal", c.Bytes);
        const JournalRecovery recovery = RecoverJournals(archive, BatteryTypeNames{});
        EXPECT_TRUE(recovery.Errors.empty());
        // A run file is made only when at least one sample came back.
        ASSERT_EQ(recovery.Runs.size(), c.Samples > 0 ? 1U : 0U);
        if (c.Samples > 0) {
            EXPECT_EQ(recovery.Runs[0].Samples, c.Samples);
        }
        // In every case the journal leaves its place: it is removed after a clean recovery and
        // moved when it is set aside.
        EXPECT_FALSE(fs::exists(archive.Journals / "CH1_x.journal"));
        const fs::path kept = DamagedJournalsOf(archive) / "CH1_x.journal";
        if (c.SetAside) {
            EXPECT_EQ(recovery.SetAside, std::vector<fs::path>{kept});
            // Set-aside journals are moved with every byte, so they can be examined later.
            EXPECT_EQ(test::ReadBytes(kept), c.Bytes);  // every byte kept
            EXPECT_EQ(SetAsideText(archive, recovery), "A damaged run journal was set aside in \"" +
                                                           DamagedJournalsOf(archive).string() +
                                                           "\".");
        } else {
            EXPECT_TRUE(recovery.SetAside.empty());
            EXPECT_FALSE(fs::exists(kept));
            // With nothing set aside, there is no message for the user.
            EXPECT_EQ(SetAsideText(archive, recovery), std::nullopt);
        }
    }
}

TEST(RecoverJournals, AJournalLockedByAnotherProgramIsLeftAlone) {
    test::TempDir dir;
    const RunArchive archive = RunArchiveOf(dir.Path());
    fs::create_directories(archive.Journals);
    const JournaledRun run(3);
    Write(archive.Journals / "CH1.journal", run.Journal);
    // A lock held on a second handle to the journal makes it look in use by a live recording.
    std::optional<RegularFile> live = RegularFile::Open(archive.Journals / "CH1.journal");
    ASSERT_TRUE(live && live->TryLock());
    const JournalRecovery whileLive = RecoverJournals(archive, BatteryTypeNames{});
    // A locked journal is skipped without an error and stays in place.
    EXPECT_TRUE(whileLive.Runs.empty() && whileLive.Errors.empty());
    EXPECT_TRUE(fs::exists(archive.Journals / "CH1.journal"));
    live.reset();  // that program died
    const JournalRecovery after = RecoverJournals(archive, BatteryTypeNames{});
    // Once the lock is gone, the next recovery files the run and removes the journal.
    EXPECT_EQ(after.Runs.size(), 1U);
    EXPECT_FALSE(fs::exists(archive.Journals / "CH1.journal"));
}

TEST(RecoverJournals, AJournalWhoseRunFileCannotBeWrittenIsKeptForTheNextStart) {
    test::TempDir dir;
    const RunArchive archive = RunArchiveOf(dir.Path());
    fs::create_directories(archive.Journals);
    BatteryTypeNames names;
    const JournaledRun run(3);
    Write(archive.Journals / "CH1.journal", run.Journal);
    // FaultyDisk with Full set makes writing the run file fail.
    test::FaultyDisk disk;
    disk.Full = true;
    const JournalRecovery failed = RecoverJournals(archive, names, disk);
    EXPECT_TRUE(failed.Runs.empty());
    // The failure is reported and no run is listed, and the journal stays so that a later start
    // can try again.
    ASSERT_EQ(failed.Errors.size(), 1U);
    EXPECT_TRUE(fs::exists(archive.Journals / "CH1.journal"));

    disk.Full = false;
    const JournalRecovery later = RecoverJournals(archive, names, disk);
    ASSERT_EQ(later.Runs.size(), 1U);
    EXPECT_FALSE(fs::exists(archive.Journals / "CH1.journal"));
}

// A whole journal whose header holds what no recording writes would give a run file that every
// reader refuses: no run file is made, and the journal is kept aside as it is.
TEST(RecoverJournals, AJournalWithADamagedHeaderFilesNoRunAndIsSetAside) {
    struct Case {
        const char* What;
        std::uint8_t Mode;
        std::uint8_t BatteryType;
    };
    // Mode 226 and battery type 9 are values no recording writes; the rest of each journal is
    // whole.
    for (const Case c : {Case{"mode 226", 226, 1}, Case{"battery type 9", 2, 9}}) {
        SCOPED_TRACE(c.What);
        test::TempDir dir;
        const RunArchive archive = RunArchiveOf(dir.Path());
        fs::create_directories(archive.Journals);
        const JournaledRun run(5);
        CgmHeader header = run.Document.Header;
        header.Mode = c.Mode;
        header.BatteryType = c.BatteryType;
        // The count is reset to 0, as it is when the recording journals the header, and the
        // samples are journaled again numbered from 0.
        header.SampleCount = 0;
        std::vector<std::uint8_t> journal;
        AppendJournalPreamble(journal);
        AppendJournalHeader(journal, header);
        std::uint32_t number = 0;
        ForEachSample(run.Document,
                      [&](const SampleRecord& s) { AppendJournalSample(journal, number++, s); });
        Write(archive.Journals / "CH1_x.journal", journal);

        const JournalRecovery recovery = RecoverJournals(archive, BatteryTypeNames{});
        EXPECT_TRUE(recovery.Runs.empty());
        EXPECT_TRUE(recovery.Errors.empty());
        // No run file is left behind, not even a partial one; FilesIn returns nothing if Runs was
        // never made.
        EXPECT_TRUE(FilesIn(archive.Runs).empty());
        ASSERT_EQ(recovery.SetAside,
                  std::vector<fs::path>{DamagedJournalsOf(archive) / "CH1_x.journal"});
        // The set-aside journal is kept byte for byte.
        EXPECT_EQ(test::ReadBytes(recovery.SetAside.front()), journal);
    }
}

TEST(RecoverJournals, ARunIsNamedAfterTheStartInItsJournalsNameAndAMarkSaysHowItWasLeft) {
    struct Case {
        const char* Journal;
        const char* RunFile;  // "": none
        bool Ended;
        bool SetAside;
    };
    // A journal named with a start date and time gives a run file named after that start. The
    // .ended mark sets Ended, and the .short mark sets the journal aside after its run is
    // recovered.
    const Case cases[] = {
        {"CH1_261209_140105_3.journal", "CH1_Charge_LiPo_261209_140105_.CGM", false, false},
        {"CH1_261209_140105_3.ended.journal", "CH1_Charge_LiPo_261209_140105_.CGM", true, false},
        {"CH1_261209_140105_3.short.journal", "CH1_Charge_LiPo_261209_140105_.CGM", false, true},
        // Not a start: the journal's last write names it, as for any journal without one.
        {"CH1_261309_140105_3.journal", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Journal);
        test::TempDir dir;
        const RunArchive archive = RunArchiveOf(dir.Path());
        fs::create_directories(archive.Journals);
        const JournaledRun run(4);
        Write(archive.Journals / c.Journal, run.Journal);
        const JournalRecovery recovery = RecoverJournals(archive, BatteryTypeNames{});
        ASSERT_EQ(recovery.Runs.size(), 1U);
        // An empty RunFile string means the name cannot be known in advance, so only its prefix is
        // checked.
        if (*c.RunFile != '\0') {
            EXPECT_EQ(recovery.Runs[0].RunFile, archive.Runs / c.RunFile);
        } else {
            const std::string name = recovery.Runs[0].RunFile.filename().string();
            EXPECT_TRUE(name.starts_with("CH1_Charge_LiPo_")) << name;
            // Month 13 is no date, so that part of the journal's name is not used.
            EXPECT_EQ(name.find("_261309_"), std::string::npos) << name;
        }
        EXPECT_EQ(recovery.Runs[0].Ended, c.Ended);
        EXPECT_EQ(recovery.SetAside.size(), c.SetAside ? 1U : 0U);
        // The journal is gone from its folder whether it was removed or set aside.
        EXPECT_FALSE(fs::exists(archive.Journals / c.Journal));
    }
}

TEST(FreeFileName, NumbersANameThatIsTaken) {
    test::TempDir dir;
    const std::string stem = "CH1_Charge_LiPo_261209_140533_";
    // A free name is returned as stem plus extension; once that name and the 1 variant are taken,
    // numbering goes on with 2 after the stem's underscore.
    EXPECT_EQ(FreeFileName(dir.Path(), stem, ".CGM"), dir.File(stem + ".CGM"));
    test::WriteFile(dir.File(stem + ".CGM"), "x");
    test::WriteFile(dir.File(stem + "1.CGM"), "x");
    EXPECT_EQ(FreeFileName(dir.Path(), stem, ".CGM"), dir.File(stem + "2.CGM"));
    // Windows-1252 names become UTF-8 file names, as the Save dialog makes them.
    EXPECT_EQ(FreeFileName(dir.Path(), "CH1_Charge_\xE9_", ".CGM"),
              dir.File("CH1_Charge_\xC3\xA9_.CGM"));
}

}  // namespace
}  // namespace volt
