/*
 * Tests the run-file library index. PlanRescan compares listed files with indexed rows by key and
 * by size-and-time stamp. LibraryKey and LibraryFilePath convert between files and keys relative
 * to the data folder. The fixture writes real run files into a temporary data folder and runs
 * UpdateLibraryIndex against an in-memory store. The tests check what is read, what is dropped,
 * and what survives a rename. They also cover cancelling and progress reports.
 */
#include "library/library_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "files/run_file.h"
#include "graph/graph_document.h"
#include "library/memory_library_store.h"
#include "library/run_start.h"
#include "support/temp_dir.h"

namespace volt {
namespace {
namespace fs = std::filesystem;

ListedFile Listed(std::string key, std::int64_t size, std::int64_t time) {
    return {std::move(key), {size, time}};
}

LibraryRun Indexed(std::string key, std::int64_t size, std::int64_t time) {
    LibraryRun run;
    run.Key = std::move(key);
    run.Stamp = {size, time};
    return run;
}

// An unchanged stamp is skipped, a change in size or time is read again, and an unlisted key is
// new. Indexed keys that are no longer listed come back as Gone. ToRead keeps the listed order.
TEST(PlanRescanTest, ReadsOnlyWhatIsNewOrChanged) {
    const std::vector<LibraryRun> indexed{Indexed("same", 100, 5), Indexed("longer", 100, 5),
                                          Indexed("touched", 100, 5), Indexed("deleted", 100, 5)};
    const std::vector<ListedFile> listed{Listed("same", 100, 5), Listed("longer", 140, 5),
                                         Listed("touched", 100, 6), Listed("new", 10, 1)};
    const RescanPlan plan = PlanRescan(listed, indexed);
    EXPECT_EQ(plan.ToRead,
              (std::vector<ListedFile>{Listed("longer", 140, 5), Listed("touched", 100, 6),
                                       Listed("new", 10, 1)}));
    EXPECT_EQ(plan.Gone, std::vector<std::string>{"deleted"});
}

// Keys inside the data folder are relative and all others are absolute. A path through .. is
// normalised before the test, and a sibling whose name merely begins with the folder's name is
// still outside. Going back to a path gives the normalised file.
TEST(LibraryKeyTest, RelativeInsideTheDataFolderElseAbsolute) {
    const struct {
        fs::path File;
        std::string Key;
    } cases[] = {
        {"/home/u/Data/Runs/a.CGM", "Runs/a.CGM"},
        {"/home/u/Data/b.CGM", "b.CGM"},
        {"/home/u/Data/../c.CGM", "/home/u/c.CGM"},
        {"/tmp/elsewhere/d.cgm", "/tmp/elsewhere/d.cgm"},
        {"/home/u/DataX/e.CGM", "/home/u/DataX/e.CGM"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryKey("/home/u/Data", c.File), c.Key) << c.File;
        EXPECT_EQ(LibraryFilePath("/home/u/Data", c.Key), fs::path(c.File).lexically_normal());
    }
}

// Run files in a temporary data folder, indexed into the store in memory.
class LibraryIndexTest : public testing::Test {
  protected:
    fs::path Data() const { return dir_.Path() / "Data"; }

    // The Runs subfolder must exist before WriteRun puts files in it.
    void SetUp() override { fs::create_directories(Data() / "Runs"); }

    // Writes capacity + 1 samples with capacity values 0 to capacity, so the indexed summary's
    // capacity equals the argument. WriteRunFile's false result means success here.
    static void WriteRun(const fs::path& path, std::int32_t capacity, std::uint8_t mode = 1) {
        GraphDocument document;
        document.Header.Mode = mode;
        SetTitle(document, "Discharge[Ch1,LiPo]  05/Mar 09:07");
        for (std::int32_t i = 0; i <= capacity; ++i) {
            ASSERT_NE(AppendSampleNode(document, {1200, -1000, i, 20, {400, 401}}), nullptr);
            ++document.Header.SampleCount;
        }
        ASSERT_FALSE(WriteRunFile(document, path));
    }

    // Moves the modification time 3 seconds later, so the stamp changes even if the rewrite
    // happens within the clock's resolution.
    static void Touch(const fs::path& path) {
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(3));
    }

    IndexResult Update() { return UpdateLibraryIndex(store_, Data()); }

    // Returns a copy of the row. When the key is missing, it records a failure and returns an
    // empty row so that the test can go on.
    LibraryRun Row(const std::string& key) {
        for (LibraryRun& run : store_.Runs()) {
            if (run.Key == key) {
                return run;
            }
        }
        ADD_FAILURE() << "no row " << key;
        return {};
    }

    test::TempDir dir_;
    test::MemoryLibraryStore store_;
};

TEST_F(LibraryIndexTest, ReadsEachFileOnceUntilItChanges) {
    WriteRun(Data() / "Runs" / "CH1_Discharge_LiPo_261209_130507_.CGM", 5);
    WriteRun(Data() / "saved.cgm", 7, 2);
    WriteRun(dir_.Path() / "elsewhere.CGM", 9);
    test::WriteFile(Data() / "Runs" / "foreign.CGM", "not a run file at all");
    test::WriteFile(Data() / "Values.ini", "[x]");
    // The file outside the data folder is remembered under its absolute key, so the update
    // includes it.
    ASSERT_FALSE(store_.RememberFile(LibraryKey(Data(), dir_.Path() / "elsewhere.CGM")));

    IndexResult first = Update();
    // Three runs are indexed; the .CGM that is not a run file and the .ini add no row.
    EXPECT_EQ(first.Read, 3U);
    EXPECT_FALSE(first.Error);
    EXPECT_TRUE(first.Stored);
    ASSERT_EQ(store_.Runs().size(), 3U);
    const LibraryRun kept = Row("Runs/CH1_Discharge_LiPo_261209_130507_.CGM");
    EXPECT_EQ(kept.Summary.capacity_mah, 5);
    EXPECT_EQ(kept.Mode, 1);
    EXPECT_EQ(kept.Title, "Discharge[Ch1,LiPo]  05/Mar 09:07");
    // Titled at its start on 5 March; named in 2026.
    EXPECT_EQ(kept.StartLocal, LocalSeconds({2026, 3, 5, 9, 7, 0}));
    EXPECT_EQ(Row("saved.cgm").Summary.capacity_mah, 7);
    EXPECT_EQ(Row(LibraryKey(Data(), dir_.Path() / "elsewhere.CGM")).Summary.capacity_mah, 9);

    // applied counts the changes written to the store; an update that finds nothing new must leave
    // it unchanged.
    const int applied = store_.applied;
    const IndexResult unchanged = Update();
    EXPECT_EQ(unchanged.Read, 0U);
    EXPECT_FALSE(unchanged.Stored);
    EXPECT_EQ(store_.applied, applied) << "nothing changed, nothing written";

    // A rewrite with a later time changes the stamp, so only that file is read again.
    WriteRun(Data() / "saved.cgm", 8, 2);
    Touch(Data() / "saved.cgm");
    EXPECT_EQ(Update().Read, 1U);
    EXPECT_EQ(Row("saved.cgm").Summary.capacity_mah, 8);

    // Deleting the remembered outside file removes its row and stores the change.
    fs::remove(dir_.Path() / "elsewhere.CGM");
    const IndexResult afterDelete = Update();
    EXPECT_EQ(afterDelete.Gone, 1U);
    EXPECT_TRUE(afterDelete.Stored);
    EXPECT_EQ(store_.Runs().size(), 2U);
}

// The stamp is the file's size and modification time to the nanosecond, as the file system
// library reports them, so that an index made before reads nothing again; only a regular file
// (or a link to one) has one.
TEST_F(LibraryIndexTest, StampsAreSizeAndTimeOfRegularFiles) {
    const fs::path file = Data() / "a.CGM";
    test::WriteFile(file, "twelve bytes");
    // The nanosecond offset checks that the stamp keeps the time's full precision.
    fs::last_write_time(file, fs::last_write_time(file) + std::chrono::nanoseconds(123'456'789));
    fs::create_symlink(file, Data() / "link.CGM");
    fs::create_symlink(Data() / "none.CGM", Data() / "dangling.CGM");
    fs::create_directory(Data() / "folder.CGM");
    // The file clock is converted to the system clock, so the stamp counts nanoseconds since the
    // system epoch.
    const auto since1970 = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    const FileStamp want{
        12,
        std::chrono::duration_cast<std::chrono::nanoseconds>(since1970.time_since_epoch()).count()};
    EXPECT_EQ(StampOf(file), want);
    EXPECT_EQ(StampOf(Data() / "link.CGM"), want);
    EXPECT_EQ(StampOf(Data() / "dangling.CGM"), std::nullopt);
    EXPECT_EQ(StampOf(Data() / "folder.CGM"), std::nullopt);
    EXPECT_EQ(StampOf(Data() / "none.CGM"), std::nullopt);

    std::vector<std::string> keys;
    // Only a regular file and the link to one are listed; the dangling link and the folder are
    // not. The keys are sorted because the listing order is not fixed.
    for (const ListedFile& listed : ListRunFiles(Data(), {})) {
        keys.push_back(listed.Key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<std::string>{"a.CGM", "link.CGM"}));
}

TEST_F(LibraryIndexTest, ARenamedFileKeepsItsPackNoteAndAlerts) {
    WriteRun(Data() / "Runs" / "a.CGM", 5);
    WriteRun(Data() / "Runs" / "b.CGM", 6);
    WriteRun(Data() / "Runs" / "c.CGM", 7);
    ASSERT_EQ(Update().Read, 3U);
    ASSERT_FALSE(store_.SetPackNote({"Runs/a.CGM"}, "Pack A", "first"));
    const std::vector<RunAlert> alerts{{"2026-12-13T14:05:12", "Link lost"}};
    ASSERT_FALSE(store_.SetRunAlerts("Runs/c.CGM", alerts));

    fs::rename(Data() / "Runs" / "a.CGM", Data() / "a-renamed.CGM");
    fs::remove(Data() / "Runs" / "b.CGM");
    // The run under the new name is read again, and the row of the vanished name is dropped.
    WriteRun(Data() / "b-new.CGM", 6);  // the same run as b, but b had no pack: nothing moves
    // A run with alerts and no pack keeps them too.
    fs::rename(Data() / "Runs" / "c.CGM", Data() / "c-renamed.CGM");
    const IndexResult result = Update();
    EXPECT_EQ(result.Read, 3U);
    EXPECT_EQ(result.Gone, 3U);
    // A pack note and alerts follow a renamed run, while b-new gets an empty note because b had
    // none. Three files are read and three keys are gone.
    EXPECT_EQ(Row("a-renamed.CGM").User, (PackNote{"Pack A", "first"}));
    EXPECT_EQ(Row("b-new.CGM").User, PackNote{});
    EXPECT_EQ(Row("c-renamed.CGM").Alerts, alerts);
}

TEST_F(LibraryIndexTest, AFileThatStopsBeingARunFileLeavesTheIndex) {
    WriteRun(Data() / "x.CGM", 3);
    ASSERT_EQ(Update().Read, 1U);
    // The file's stamp changes and it no longer parses as a run, so its row is removed instead of
    // being kept stale.
    test::WriteFile(Data() / "x.CGM", "garbage now");
    const IndexResult result = Update();
    EXPECT_EQ(result.Gone, 1U);
    EXPECT_TRUE(store_.Runs().empty());
}

TEST_F(LibraryIndexTest, ACancelledUpdateStoresNothing) {
    WriteRun(Data() / "x.CGM", 3);
    const std::atomic<bool> cancel{true};
    // The cancel flag is already set, so the update reports Cancelled and writes no rows.
    const IndexResult result = UpdateLibraryIndex(store_, Data(), {{}, &cancel});
    EXPECT_TRUE(result.Cancelled);
    EXPECT_TRUE(store_.Runs().empty());
}

TEST_F(LibraryIndexTest, ReportsProgressPerFile) {
    for (int i = 0; i < 4; ++i) {
        WriteRun(Data() / "Runs" / ("r" + std::to_string(i) + ".CGM"), i);
    }
    std::vector<std::pair<std::size_t, std::size_t>> reports;
    IndexProgress progress;
    progress.Report = [&](std::size_t done, std::size_t total) {
        reports.emplace_back(done, total);
    };
    (void)UpdateLibraryIndex(store_, Data(), progress);
    // Progress is reported once per file read, counting done from 1 up to the total of 4.
    EXPECT_EQ(reports,
              (std::vector<std::pair<std::size_t, std::size_t>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
}

}  // namespace
}  // namespace volt
