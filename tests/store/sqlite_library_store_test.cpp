/*
 * These tests check the SQLite library index at Data/library.sqlite and its packs.json mirror. A
 * fixture opens the store fresh for each check and keeps the open report, which tells whether a
 * database was created or set aside and whether packs.json was unreadable. Rows come in through
 * Apply with read, gone and moved keys. Notes, remembered files, alerts and pack details are
 * written to both the database and packs.json, so a rebuilt or damaged database gets them back
 * from the file. Other cases cover older schemas moved up to version 4, files damaged or replaced
 * behind an open store, and a second thread or process using the same data. The last tests parse
 * packs.json text directly.
 */
#include "store/sqlite_library_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "files/run_file.h"
#include "graph/graph_document.h"
#include "library/library_index.h"
#include "store/packs_file.h"
#include "support/temp_dir.h"

namespace volt {
namespace {
namespace fs = std::filesystem;

// Every summary field has a distinct non-default value, so a round trip that loses or swaps a
// column shows up. A nullopt spread checks the nullable column. The non-ASCII title checks that
// text is kept byte for byte.
LibraryRun Row(std::string key, std::int32_t capacity, std::optional<std::int32_t> spread) {
    LibraryRun run;
    run.Key = std::move(key);
    run.Stamp = {1234567, 1'700'000'000'123'456'789};
    run.Channel = 1;
    run.Mode = 2;
    run.BatteryType = 4;
    run.Title = "Charge[Ch2,NiMh]  05/Mär 09:07";
    run.StartLocal = 1'765'000'000;
    RunSummary& s = run.Summary;
    s.samples = 3601;
    s.duration_s = 3600;
    s.capacity_mah = capacity;
    s.energy_wh = 24.125;
    s.mean_voltage_v = 1.4375;
    s.min_voltage_v = 1.25;
    s.max_voltage_v = 1.5;
    s.peak_current_a = 2.5;
    s.peak_temperature = 88;
    s.temperature_unit = "F";
    s.cells_used = 6;
    s.end_cell_spread_mv = spread;
    s.max_cell_spread_mv = 70;
    return run;
}

// Fields are compared one by one so a failure names the field. User and Alerts come from notes and
// alerts, not from the run row.
void ExpectSameRow(const LibraryRun& got, const LibraryRun& want) {
    EXPECT_EQ(got.Key, want.Key);
    EXPECT_EQ(got.Stamp, want.Stamp);
    EXPECT_EQ(got.Channel, want.Channel);
    EXPECT_EQ(got.Mode, want.Mode);
    EXPECT_EQ(got.BatteryType, want.BatteryType);
    EXPECT_EQ(got.Title, want.Title);
    EXPECT_EQ(got.StartLocal, want.StartLocal);
    EXPECT_EQ(got.Summary, want.Summary);
    EXPECT_EQ(got.User, want.User);
    EXPECT_EQ(got.Alerts, want.Alerts);
}

std::string Pragma(const fs::path& database, const std::string& name) {
    SqliteConnection db;
    // Open and Exec return an empty, false-testing value on success, as every ASSERT_FALSE here
    // expects. A query that yields no text gives "?", so a mismatch prints a visible value.
    EXPECT_FALSE(db.Open(database, false));
    return db.QueryText("PRAGMA " + name).value_or("?");
}

class SqliteLibraryStoreTest : public testing::Test {
  protected:
    fs::path Data() const { return dir_.Path() / "Data"; }
    fs::path Database() const { return Data() / "library.sqlite"; }

    std::unique_ptr<SqliteLibraryStore> Open() {
        // The report is cleared first so each opening's flags stand alone. A failed open prints
        // the store's error text.
        report_ = {};
        std::unique_ptr<SqliteLibraryStore> store = SqliteLibraryStore::Open(Data(), report_);
        EXPECT_NE(store, nullptr) << report_.Error.value_or("");
        return store;
    }

    test::TempDir dir_;
    LibraryOpenReport report_;
};

TEST_F(SqliteLibraryStoreTest, KeepsRowsPacksAndNotesAcrossOpenings) {
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        EXPECT_TRUE(report_.Created);
        EXPECT_FALSE(report_.SetAside);
        IndexUpdate update;
        update.Read = {Row("Runs/a.CGM", 2100, 40), Row("/elsewhere/b.CGM", 1900, std::nullopt)};
        ASSERT_FALSE(store->Apply(update));
        // One call sets the same pack and note on both keys.
        ASSERT_FALSE(store->SetPackNote({"Runs/a.CGM", "/elsewhere/b.CGM"}, "Eneloop 4", "new"));
        // A nullopt pack leaves b's pack as it was and changes only the note. b ends as {"Eneloop
        // 4", "swollen"}.
        ASSERT_FALSE(store->SetPackNote({"/elsewhere/b.CGM"}, std::nullopt, "swollen"));
        ASSERT_FALSE(store->RememberFile("/elsewhere/b.CGM"));
    }
    // Checked after the store is closed. The database stays in WAL mode at schema version 4.
    EXPECT_EQ(Pragma(Database(), "journal_mode"), "wal");
    EXPECT_EQ(Pragma(Database(), "user_version"), "4");

    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_FALSE(report_.Created);
    std::vector<LibraryRun> runs = store->Runs();
    ASSERT_EQ(runs.size(), 2U);
    // Runs gives no order that the test relies on. After sorting, "/elsewhere/b.CGM" comes first,
    // because '/' sorts before 'R'.
    std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.Key < b.Key; });
    LibraryRun a = Row("Runs/a.CGM", 2100, 40);
    a.User = {"Eneloop 4", "new"};
    LibraryRun b = Row("/elsewhere/b.CGM", 1900, std::nullopt);
    b.User = {"Eneloop 4", "swollen"};
    ExpectSameRow(runs[0], b);
    ExpectSameRow(runs[1], a);
    EXPECT_EQ(store->RememberedFiles(), std::vector<std::string>{"/elsewhere/b.CGM"});

    // Every change is in packs.json as well.
    const PacksFileRead read = ReadPacksFile(Data() / "packs.json");
    ASSERT_EQ(read.Is, PacksFileRead::State::Read);
    const PacksFile* packs = &read.Packs;
    EXPECT_EQ(packs->Notes.at("Runs/a.CGM"), (PackNote{"Eneloop 4", "new"}));
    EXPECT_EQ(packs->Notes.at("/elsewhere/b.CGM"), (PackNote{"Eneloop 4", "swollen"}));
    EXPECT_EQ(packs->Remembered, std::vector<std::string>{"/elsewhere/b.CGM"});
}

TEST_F(SqliteLibraryStoreTest, GoneRowsLeaveAndMovedNotesFollow) {
    std::unique_ptr<SqliteLibraryStore> store = Open();
    IndexUpdate first;
    first.Read = {Row("a.CGM", 1, 1), Row("b.CGM", 2, 2)};
    ASSERT_FALSE(store->Apply(first));
    ASSERT_FALSE(store->SetPackNote({"a.CGM"}, "P", ""));

    IndexUpdate second;
    // Both old keys go, but Moved carries a's note to the new key before a is dropped. The note's
    // old key also leaves packs.json.
    second.Gone = {"a.CGM", "b.CGM"};
    second.Read = {Row("Runs/a2.CGM", 1, 1)};
    second.Moved = {{"a.CGM", "Runs/a2.CGM"}};
    ASSERT_FALSE(store->Apply(second));
    const std::vector<LibraryRun> runs = store->Runs();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].Key, "Runs/a2.CGM");
    EXPECT_EQ(runs[0].User.Pack, "P");
    EXPECT_EQ(ReadPacksFile(Data() / "packs.json").Packs.Notes.count("a.CGM"), 0U);
}

// The degree signs check that non-ASCII alert text survives both the database and packs.json.
const std::vector<RunAlert> kHot{
    {"2026-12-13T14:05:12", "Temperature 51 \u00B0C, limit 45 \u00B0C"},
    {"2026-12-13T14:09:40", "Link lost: 812 mAh in 0:04:28"}};

LibraryRun WithAlerts(LibraryRun run, std::vector<RunAlert> alerts) {
    run.Alerts = std::move(alerts);
    return run;
}

std::vector<LibraryRun> SortedRuns(SqliteLibraryStore& store) {
    std::vector<LibraryRun> runs = store.Runs();
    std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.Key < b.Key; });
    return runs;
}

TEST_F(SqliteLibraryStoreTest, RunAlertsAreKeptInPacksJsonComeBackInANewIndexAndFollowARename) {
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        IndexUpdate update;
        update.Read = {Row("Runs/a.CGM", 2100, 40), Row("Runs/b.CGM", 1900, 10)};
        ASSERT_FALSE(store->Apply(update));
        // Filed before the index has read the file: kept by key all the same.
        ASSERT_FALSE(store->SetRunAlerts("Runs/c.CGM", {kHot[1]}));
        ASSERT_FALSE(store->SetRunAlerts("Runs/a.CGM", kHot));
        // A nullopt note keeps whatever note the key had; here it has none.
        ASSERT_FALSE(store->SetPackNote({"Runs/a.CGM"}, "Blue 3S", std::nullopt));
        const std::vector<LibraryRun> runs = SortedRuns(*store);
        ASSERT_EQ(runs.size(), 2U);
        LibraryRun a = WithAlerts(Row("Runs/a.CGM", 2100, 40), kHot);
        a.User.Pack = "Blue 3S";
        ExpectSameRow(runs[0], a);
        ExpectSameRow(runs[1], Row("Runs/b.CGM", 1900, 10));

        const PacksFile packs = ReadPacksFile(Data() / "packs.json").Packs;
        // c's alert is in packs.json even though no row for c was ever read.
        EXPECT_EQ(packs.Alerts, (std::map<std::string, std::vector<RunAlert>>{
                                    {"Runs/a.CGM", kHot}, {"Runs/c.CGM", {kHot[1]}}}));
        EXPECT_EQ(packs.Notes.at("Runs/a.CGM").Pack, "Blue 3S");
    }
    // A damaged index is built again: the alerts come back from packs.json with the packs.
    test::WriteFile(Database(), std::string(5000, 'Z'));
    std::unique_ptr<SqliteLibraryStore> store = Open();
    ASSERT_TRUE(report_.Created);
    IndexUpdate again;
    again.Read = {Row("Runs/a.CGM", 2100, 40), Row("Runs/c.CGM", 1, 1)};
    ASSERT_FALSE(store->Apply(again));
    std::vector<LibraryRun> runs = SortedRuns(*store);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].Alerts, kHot);
    EXPECT_EQ(runs[0].User.Pack, "Blue 3S");
    EXPECT_EQ(runs[1].Alerts, std::vector<RunAlert>{kHot[1]});

    // A renamed file takes its alerts along.
    IndexUpdate renamed;
    renamed.Gone = {"Runs/a.CGM"};
    renamed.Read = {Row("Runs/a2.CGM", 2100, 40)};
    renamed.Moved = {{"Runs/a.CGM", "Runs/a2.CGM"}};
    ASSERT_FALSE(store->Apply(renamed));
    runs = SortedRuns(*store);
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0].Key, "Runs/a2.CGM");
    EXPECT_EQ(runs[0].Alerts, kHot);
    const PacksFile moved = ReadPacksFile(Data() / "packs.json").Packs;
    EXPECT_FALSE(moved.Alerts.contains("Runs/a.CGM"));
    EXPECT_EQ(moved.Alerts.at("Runs/a2.CGM"), kHot);

    // Alerts taken out of packs.json by hand leave the library at the next change.
    PacksFile typed = moved;
    // A hand edit to packs.json takes effect at the store's next write. The SetPackNote below
    // drops c's alerts from the library, while a2's stay.
    typed.Alerts.erase("Runs/c.CGM");
    test::WriteFile(Data() / "packs.json", PacksFileText(typed));
    ASSERT_FALSE(store->SetPackNote({"Runs/a2.CGM"}, std::nullopt, "n"));
    runs = SortedRuns(*store);
    EXPECT_TRUE(runs[1].Alerts.empty());
    EXPECT_EQ(runs[0].Alerts, kHot);
}

// What lies at Data/library.sqlite before the store opens it.
struct Spoiled {
    const char* Name;
    // Makes the spoiled entry at the given path.
    void (*Spoil)(const fs::path& database);
    bool Regular = true;  // a file whose bytes the copy set aside keeps
};

// gtest prints the parameter by its name instead of its bytes.
void PrintTo(const Spoiled& spoiled, std::ostream* out) {
    *out << spoiled.Name;
}

// Creates the file if needed and runs the SQL. The ASSERTs leave only this helper when they fail.
void SqliteFile(const fs::path& database, const char* sql) {
    SqliteConnection db;
    ASSERT_FALSE(db.Open(database, true));
    ASSERT_FALSE(db.Exec(sql));
}

// The cases range from non-SQLite bytes and other SQLite databases to a newer schema with the
// store's own application_id, damaged pages, an empty file and entries that are not regular files.
// Regular is false where no bytes can be compared.
const Spoiled kSpoiled[] = {
    {"Garbage", [](const fs::path& d) { test::WriteFile(d, std::string(5000, '\x5A')); }},
    {"ForeignDatabase",
     [](const fs::path& d) { SqliteFile(d, "CREATE TABLE photos(id INTEGER PRIMARY KEY);"); }},
    {"NewerSchema",
     [](const fs::path& d) {
         SqliteFile(d,
                    "CREATE TABLE runs(key TEXT); PRAGMA application_id = 1449948274;"
                    " PRAGMA user_version = 99;");
     }},
    {"DamagedPages",
     [](const fs::path& d) {
         SqliteFile(d,
                    "PRAGMA page_size = 1024; CREATE TABLE t(x TEXT);"
                    " PRAGMA application_id = 1449948274; PRAGMA user_version = 1;"
                    " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                    " WHERE i < 200) INSERT INTO t SELECT printf('%0100d', i) FROM n;"
                    " CREATE INDEX tx ON t(x);");
         // Scribble over the middle of the file: the pages of the table and its index.
         std::fstream f(d, std::ios::binary | std::ios::in | std::ios::out);
         // With 1024-byte pages, offset 4096 starts page 5, and 8192 bytes run to the end of page
         // 12. The 200 rows of 100 digits alone take over 20 KB, so all of this is inside the
         // file.
         f.seekp(4096);
         const std::string junk(8192, '\x7F');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
    {"Empty", [](const fs::path& d) { test::WriteFile(d, ""); }},
    {"LinkToADevice", [](const fs::path& d) { fs::create_symlink("/dev/null", d); }, false},
    {"Fifo", [](const fs::path& d) { ASSERT_EQ(mkfifo(d.c_str(), 0600), 0); }, false},
    {"Folder", [](const fs::path& d) { fs::create_directory(d); }, false},
    {"LinkToNothing", [](const fs::path& d) { fs::create_symlink("gone.sqlite", d); }, false},
};

class SpoiledDatabaseTest : public SqliteLibraryStoreTest,
                            public testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledDatabaseTest, IsSetAsideAndPacksComeBackFromPacksJson) {
    fs::create_directories(Data());
    GetParam().Spoil(Database());
    // The bytes are read before opening so they can be compared with the set-aside copy.
    const std::vector<std::uint8_t> spoiled =
        GetParam().Regular ? test::ReadBytes(Database()) : std::vector<std::uint8_t>{};
    PacksFile packs;
    packs.Notes["Runs/a.CGM"] = {"Blue 3S", "kept"};
    packs.Remembered = {"/x/y.CGM"};
    // packs.json exists before the opening, so remembered files and notes can come back from it.
    ASSERT_FALSE(WritePacksFile(Data() / "packs.json", packs));

    std::unique_ptr<SqliteLibraryStore> store = Open();
    ASSERT_TRUE(report_.SetAside);
    EXPECT_TRUE(report_.Created);
    EXPECT_EQ(report_.SetAside->filename(), "library.damaged.sqlite");
    if (GetParam().Regular) {
        EXPECT_EQ(test::ReadBytes(*report_.SetAside), spoiled) << "set aside as it was";
    }
    EXPECT_TRUE(fs::is_regular_file(Database()));
    EXPECT_EQ(store->RememberedFiles(), std::vector<std::string>{"/x/y.CGM"});

    IndexUpdate update;
    update.Read = {Row("Runs/a.CGM", 5, 5)};
    ASSERT_FALSE(store->Apply(update));
    // The note from packs.json is attached when the run's row is read, not at opening.
    EXPECT_EQ(store->Runs().at(0).User, (PackNote{"Blue 3S", "kept"}));

    // The new database is this program's: opened again, nothing is set aside.
    store.reset();
    (void)Open();
    // A second opening takes the new file as the store's own: neither created nor set aside.
    EXPECT_FALSE(report_.SetAside);
    EXPECT_FALSE(report_.Created);
}

INSTANTIATE_TEST_SUITE_P(Databases, SpoiledDatabaseTest, testing::ValuesIn(kSpoiled),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(SqliteLibraryStoreTest, TheIndexReadsEachRunFileOnceAcrossOpenings) {
    fs::create_directories(Data() / "Runs");
    for (int i = 0; i < 3; ++i) {
        GraphDocument document;
        // File i gets i + 1 samples, with SampleCount kept in step with the appended nodes.
        for (int s = 0; s <= i; ++s) {
            ASSERT_NE(AppendSampleNode(document, {1200, 1000, s * 10, 20, {}}), nullptr);
            ++document.Header.SampleCount;
        }
        ASSERT_FALSE(WriteRunFile(document, Data() / "Runs" / ("r" + std::to_string(i) + ".CGM")));
    }
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        EXPECT_EQ(UpdateLibraryIndex(*store, Data()).Read, 3U);
    }
    std::unique_ptr<SqliteLibraryStore> store = Open();
    // The second opening's update reads no file, yet all three rows are there, so the first
    // opening's reads were kept.
    EXPECT_EQ(UpdateLibraryIndex(*store, Data()).Read, 0U);
    EXPECT_EQ(store->Runs().size(), 3U);
}

TEST_F(SqliteLibraryStoreTest, AnEditOnOneThreadWhileAnotherIndexes) {
    std::unique_ptr<SqliteLibraryStore> gui = Open();
    // A second store on its own thread writes 20 batches of 50 rows, 1000 in all, while this
    // thread writes 20 notes. An ASSERT inside the lambda leaves only the lambda.
    std::thread worker([this] {
        LibraryOpenReport report;
        std::unique_ptr<SqliteLibraryStore> store = SqliteLibraryStore::Open(Data(), report);
        ASSERT_NE(store, nullptr);
        for (int batch = 0; batch < 20; ++batch) {
            IndexUpdate update;
            for (int i = 0; i < 50; ++i) {
                update.Read.push_back(Row("r" + std::to_string(batch * 50 + i), i, i));
            }
            ASSERT_FALSE(store->Apply(update));
        }
    });
    for (int edit = 0; edit < 20; ++edit) {
        // Keys r0 to r19 may or may not have rows yet when their note is set. Either way each note
        // must end in packs.json.
        ASSERT_FALSE(gui->SetPackNote({"r" + std::to_string(edit)}, "P" + std::to_string(edit),
                                      std::nullopt));
    }
    worker.join();
    const std::vector<LibraryRun> runs = gui->Runs();
    EXPECT_EQ(runs.size(), 1000U);
    EXPECT_EQ(ReadPacksFile(Data() / "packs.json").Packs.Notes.size(), 20U);
}

// Another program's database with its last commits still in its log: set aside as it lies,
// never opened, so its log is not played into it nor removed.
TEST_F(SqliteLibraryStoreTest, AForeignDatabaseIsSetAsideWithItsLogUnread) {
    fs::create_directories(Data());
    const fs::path log = Data() / "library.sqlite-wal";
    std::vector<std::uint8_t> logBytes;
    {
        SqliteConnection db;
        ASSERT_FALSE(db.Open(Database(), true));
        // The checkpoint comes before the insert, so the inserted row exists only in the WAL log.
        ASSERT_FALSE(
            db.Exec("PRAGMA journal_mode = WAL; PRAGMA application_id = 7;"
                    " CREATE TABLE photos(id INTEGER PRIMARY KEY); PRAGMA"
                    " wal_checkpoint; INSERT INTO photos VALUES(1);"));
        logBytes = test::ReadBytes(log);
    }  // closing it checkpoints and removes the log: it is put back as it was
    const std::vector<std::uint8_t> fileBytes = test::ReadBytes(Database());
    // Closing removed the log, so it is written back to make the database look as if its owner
    // were still open.
    test::WriteFile(log, std::string(logBytes.begin(), logBytes.end()));
    ASSERT_FALSE(logBytes.empty());

    (void)Open();
    ASSERT_TRUE(report_.SetAside);
    EXPECT_EQ(test::ReadBytes(*report_.SetAside), fileBytes);
    // The log is set aside byte for byte beside the copy, under the same name with "-wal".
    EXPECT_EQ(test::ReadBytes(report_.SetAside->string() + "-wal"), logBytes);
}

TEST_F(SqliteLibraryStoreTest, AnIndexOfTheFirstVersionIsReadAgainAndKeepsItsPacks) {
    fs::create_directories(Data());
    // The first-version schema has runs, notes and remembered tables but no alert or detail
    // tables. It holds one run row and a note for it.
    SqliteFile(Database(),
               "CREATE TABLE runs(key TEXT PRIMARY KEY, size INTEGER NOT NULL, modified_ns INTEGER"
               " NOT NULL, channel INTEGER NOT NULL, mode INTEGER NOT NULL, battery_type INTEGER"
               " NOT NULL, title TEXT NOT NULL, start_local INTEGER NOT NULL, samples INTEGER NOT"
               " NULL, duration_s INTEGER NOT NULL, capacity_mah INTEGER NOT NULL, energy_wh REAL"
               " NOT NULL, mean_voltage_v REAL NOT NULL, min_voltage_v REAL NOT NULL,"
               " max_voltage_v REAL NOT NULL, peak_current_a REAL NOT NULL, peak_temperature"
               " INTEGER NOT NULL, temperature_unit TEXT NOT NULL, cells_used INTEGER NOT NULL,"
               " end_cell_spread_mv INTEGER, max_cell_spread_mv INTEGER NOT NULL) WITHOUT ROWID;"
               "CREATE TABLE notes(key TEXT PRIMARY KEY, pack TEXT NOT NULL, note TEXT NOT NULL)"
               " WITHOUT ROWID; CREATE TABLE remembered(key TEXT PRIMARY KEY) WITHOUT ROWID;"
               "INSERT INTO runs VALUES('cut.CGM', 2000, 1, 0, 1, 1, 't', 0, 87, 86, 2111, 1.0,"
               " 12.0, 11.0, 12.5, 2.0, 20, 'C', 3, 0, 10);"
               "INSERT INTO notes VALUES('cut.CGM', 'Blue 3S', 'n');"
               "PRAGMA application_id = 1449948274; PRAGMA user_version = 1;");
    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_FALSE(report_.SetAside);
    // There is no packs.json here, so the note can only come from the old notes table.
    EXPECT_EQ(Pragma(Database(), "user_version"), "4");
    EXPECT_TRUE(store->Runs().empty()) << "a row of the old index is never taken as whole";
    IndexUpdate update;
    update.Read = {Row("cut.CGM", 0, std::nullopt)};
    // A new row marked incomplete with a declared count of 87 must keep both fields through the
    // version-4 columns.
    update.Read[0].Summary.complete = false;
    update.Read[0].Summary.declared_samples = 87;
    ASSERT_FALSE(store->Apply(update));
    const std::vector<LibraryRun> runs = store->Runs();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_FALSE(runs[0].Summary.complete);
    EXPECT_EQ(runs[0].Summary.declared_samples, 87);
    EXPECT_EQ(runs[0].User, (PackNote{"Blue 3S", "n"}));
}

TEST_F(SqliteLibraryStoreTest, AnIndexOfTheThirdVersionKeepsItsRowsAndPacksAndTakesAlerts) {
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        IndexUpdate update;
        update.Read = {Row("Runs/a.CGM", 2100, 40)};
        ASSERT_FALSE(store->Apply(update));
        ASSERT_FALSE(store->SetPackNote({"Runs/a.CGM"}, "Blue 3S", "n"));
    }
    // As the version before alerts left it.
    SqliteFile(Database(), "DROP TABLE run_alerts; PRAGMA user_version = 3;");
    ASSERT_EQ(Pragma(Database(), "user_version"), "3");

    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_FALSE(report_.SetAside);
    EXPECT_FALSE(report_.Created);
    EXPECT_EQ(Pragma(Database(), "user_version"), "4");
    LibraryRun a = Row("Runs/a.CGM", 2100, 40);
    a.User = {"Blue 3S", "n"};
    ASSERT_EQ(store->Runs().size(), 1U);
    ExpectSameRow(store->Runs()[0], a);  // the rows of version 2 are whole: not read again
    // After the move up, alerts can be stored for a row that was kept.
    ASSERT_FALSE(store->SetRunAlerts("Runs/a.CGM", kHot));
    ExpectSameRow(store->Runs().at(0), WithAlerts(a, kHot));
}

// What lies at Data/packs.json when it cannot be read.
const struct {
    const char* Name;
    void (*Spoil)(const fs::path& packs);
} kUnreadablePacks[] = {
    {"Garbage", [](const fs::path& p) { test::WriteFile(p, "{\"runs\": {\"a.CGM\": {\"pa"); }},
    {"Fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"TooLarge",
     [](const fs::path& p) {
         std::ofstream out(p, std::ios::binary);
         // Seeking past the end and writing one byte gives a file of (64 << 20) + 2 = 67,108,866
         // bytes without writing the bytes before it.
         out.seekp((64 << 20) + 1);
         out.put('}');
     }},
};

TEST_F(SqliteLibraryStoreTest, UnreadablePacksAreSetAsideAndSaidSo) {
    for (const auto& unreadable : kUnreadablePacks) {
        SCOPED_TRACE(unreadable.Name);
        fs::remove_all(Data());
        fs::create_directories(Data());
        // A garbage database makes the store rebuild from packs.json, which here cannot be read.
        test::WriteFile(Database(), std::string(5000, 'Z'));
        unreadable.Spoil(Data() / "packs.json");
        std::unique_ptr<SqliteLibraryStore> store = Open();
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(report_.SetAside);
        EXPECT_TRUE(report_.Created);
        EXPECT_TRUE(report_.PacksUnreadable);
        ASSERT_TRUE(report_.PacksSetAside);
        EXPECT_EQ(report_.PacksSetAside->filename(), "packs.damaged.json");
        // symlink_status also counts a dangling link, so nothing at all may remain at the name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(Data() / "packs.json")));

        // The first edit writes a new packs.json and leaves the damaged copy as it was.
        const auto before = fs::symlink_status(*report_.PacksSetAside).type();
        ASSERT_FALSE(store->SetPackNote({"a.CGM"}, "Blue 3S", std::nullopt));
        EXPECT_EQ(ReadPacksFile(Data() / "packs.json").Packs.Notes.at("a.CGM").Pack, "Blue 3S");
        EXPECT_EQ(fs::symlink_status(*report_.PacksSetAside).type(), before);
    }
}

TEST_F(SqliteLibraryStoreTest, RowsTypedIntoPacksJsonAreKeptAtTheNextEdit) {
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        // gone.CGM is taken out of the file by hand below, to check that the store does not write
        // it back.
        ASSERT_FALSE(store->SetPackNote({"a.CGM", "b.CGM", "gone.CGM"}, "Old", "o"));
        // Typed in while the program runs: a new row, a changed row, a row taken out.
        PacksFile typed = ReadPacksFile(Data() / "packs.json").Packs;
        typed.Notes["c.CGM"] = {"Typed", "by hand"};
        typed.Notes["b.CGM"] = {"Renamed", "o"};
        typed.Notes["a.CGM"] = {"Typed too", ""};
        typed.Notes.erase("gone.CGM");
        test::WriteFile(Data() / "packs.json", PacksFileText(typed));

        // The user's edit of a wins over the file's row of a; the file wins elsewhere.
        ASSERT_FALSE(store->SetPackNote({"a.CGM"}, "Edited", std::nullopt));
        const PacksFile written = ReadPacksFile(Data() / "packs.json").Packs;
        EXPECT_EQ(written.Notes.at("a.CGM"), (PackNote{"Edited", "o"}));
        EXPECT_EQ(written.Notes.at("b.CGM"), (PackNote{"Renamed", "o"}));
        EXPECT_EQ(written.Notes.at("c.CGM"), (PackNote{"Typed", "by hand"}));
        EXPECT_FALSE(written.Notes.contains("gone.CGM"));
    }
    // Typed in while no program runs: the next opening takes it in.
    PacksFile typed = ReadPacksFile(Data() / "packs.json").Packs;
    typed.Notes["d.CGM"] = {"Offline", ""};
    test::WriteFile(Data() / "packs.json", PacksFileText(typed));
    std::unique_ptr<SqliteLibraryStore> store = Open();
    IndexUpdate update;
    update.Read = {Row("d.CGM", 1, 1)};
    ASSERT_FALSE(store->Apply(update));
    EXPECT_EQ(store->Runs().at(0).User.Pack, "Offline");
}

TEST_F(SqliteLibraryStoreTest, ADatabaseDamagedWhileOpenIsSetAsideAndTheEditIsKept) {
    std::unique_ptr<SqliteLibraryStore> gui = Open();
    LibraryOpenReport otherReport;
    // A second store on the same data stands for another connection whose rows the rebuild will
    // drop.
    std::unique_ptr<SqliteLibraryStore> other = SqliteLibraryStore::Open(Data(), otherReport);
    ASSERT_NE(other, nullptr);
    IndexUpdate update;
    update.Read = {Row("a.CGM", 1, 1)};
    ASSERT_FALSE(other->Apply(update));
    ASSERT_FALSE(gui->SetPackNote({"a.CGM"}, "Blue 3S", std::nullopt));

    // Replaced by garbage behind the program's back.
    test::WriteFile(Data() / "garbage", std::string(5000, 'Z'));
    // Rename puts a new file at the name, so the open connection still sees the old file's pages.
    // The next write must notice the swap.
    fs::rename(Data() / "garbage", Database());
    ASSERT_FALSE(gui->SetPackNote({"b.CGM"}, "Red 2S", std::nullopt));
    // The set-aside and rebuild happened during an edit, so their report is taken from the store
    // rather than from an opening.
    const LibraryOpenReport report = gui->TakeReport();
    ASSERT_TRUE(report.SetAside);
    EXPECT_TRUE(report.Created);
    EXPECT_FALSE(report.PacksUnreadable);
    // The rebuilt database carries the same application_id as the store's other databases.
    EXPECT_EQ(Pragma(Database(), "application_id"), "1449948274");

    // The other connection finds the new database; its rows are to be read again.
    EXPECT_TRUE(other->Runs().empty());
    ASSERT_FALSE(other->Apply(update));
    const std::vector<LibraryRun> runs = gui->Runs();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].User.Pack, "Blue 3S") << "back from packs.json";
    EXPECT_EQ(ReadPacksFile(Data() / "packs.json").Packs.Notes.at("b.CGM").Pack, "Red 2S");
}

// A database another process has open: its write-ahead log is live.
class OtherProcess {
  public:
    // Two pipes link the processes. The child writes one byte on ready once its store has a row in
    // the live WAL. It then blocks on release until the parent closes its end.
    explicit OtherProcess(const fs::path& data) {
        int ready[2];
        int release[2];
        // If a pipe cannot be made, no child is started, pid_ stays -1 and Ready is false.
        if (pipe(ready) != 0 || pipe(release) != 0) {
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            LibraryOpenReport report;
            std::unique_ptr<SqliteLibraryStore> store = SqliteLibraryStore::Open(data, report);
            IndexUpdate update;
            update.Read = {Row("held.CGM", 1, 1)};
            const char ok = store != nullptr && !store->Apply(update) ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            char byte = 0;
            (void)!read(release[0], &byte, 1);
            // _exit ends the child without running the destructors or exit handlers copied from
            // the parent's test process.
            _exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = 0;
        // The parent closed its write end, so a child that dies before writing makes read return
        // 0, and Ready is false.
        ready_ = read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~OtherProcess() { Stop(); }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    [[nodiscard]] bool Ready() const { return ready_; }
    void Stop() {
        // Closing release gives the child end-of-file so it exits; waitpid then reaps it. Both
        // steps reset their handle, so a second Stop does nothing.
        if (release_ >= 0) {
            ::close(release_);
            release_ = -1;
        }
        if (pid_ > 0) {
            int status = 0;
            waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool ready_ = false;
};

TEST_F(SqliteLibraryStoreTest, NoProcessTakesTheLogOfAnotherOnesConnection) {
    { (void)Open(); }
    OtherProcess holder(Data());
    ASSERT_TRUE(holder.Ready());
    const fs::path log = Data() / "library.sqlite-wal";
    ASSERT_TRUE(fs::exists(log));

    // Damaged in place, and replaced: either way the other process's log stays where it is.
    for (const bool inPlace : {true, false}) {
        SCOPED_TRACE(inPlace ? "in place" : "replaced");
        if (inPlace) {
            test::WriteFile(Database(), std::string(5000, 'Z'));
        } else {
            test::WriteFile(Data() / "garbage", std::string(5000, 'Z'));
            fs::rename(Data() / "garbage", Database());
        }
        LibraryOpenReport report;
        // While another process holds the log, opening fails with an error naming another program.
        // The log stays and no copy is set aside, whether the file was damaged in place or
        // replaced.
        EXPECT_EQ(SqliteLibraryStore::Open(Data(), report), nullptr);
        ASSERT_TRUE(report.Error);
        EXPECT_NE(report.Error->find("another program"), std::string::npos) << *report.Error;
        EXPECT_TRUE(fs::exists(log));
        EXPECT_FALSE(fs::exists(Data() / "library.damaged.sqlite"));
    }
    holder.Stop();
    (void)Open();
    // Once the holder has exited, the same damaged file is set aside at the next opening.
    EXPECT_TRUE(report_.SetAside) << "set aside once nobody has it open";
}

// An index of the first schema, before packs had details, is brought up in place: its packs and
// notes stay, and details can then be stored.
TEST_F(SqliteLibraryStoreTest, AnIndexWithoutPackDetailsIsMigrated) {
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        ASSERT_FALSE(store->SetPackNote({"Runs/a.CGM"}, "Blue", "old"));
    }
    {
        // Back to what the second schema made: no table of pack details.
        SqliteConnection db;
        ASSERT_FALSE(db.Open(Database(), false));
        // Dropping run_alerts and packs and setting version 2 gives the second schema's shape.
        ASSERT_FALSE(db.Exec("DROP TABLE run_alerts; DROP TABLE packs; PRAGMA user_version = 2;"));
    }
    fs::remove(Data() / "packs.json");  // the note comes from the index, not from there
    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_FALSE(report_.SetAside);
    EXPECT_FALSE(report_.Created);
    EXPECT_EQ(Pragma(Database(), "user_version"), "4");
    PackDetails blue;
    blue.NominalMah = 2200;
    ASSERT_FALSE(store->SetPackDetails("Blue", blue));
    EXPECT_EQ(store->AllPackDetails(), (PackDetailsByName{{"Blue", blue}}));
    // The old note is still in the index.
    IndexUpdate update;
    update.Read = {Row("Runs/a.CGM", 2000, 10)};
    ASSERT_FALSE(store->Apply(update));
    EXPECT_EQ(store->Runs().at(0).User, (PackNote{"Blue", "old"}));
}

TEST_F(SqliteLibraryStoreTest, PackDetailsAndRenamesAreKeptAndWrittenToPacksJson) {
    PackDetails bleu;
    bleu.NominalMah = 2200;
    bleu.Cells = 3;
    bleu.FirstUse = "2025-11-02";
    PackDetails red;
    red.Cells = 2;
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        // Worked case: Bleu had details and Blue had none, so Blue takes Bleu's. Red then merges
        // into a Blue that has details, so Red's are dropped. Gone was set and then cleared. The
        // result is only {"Blue", bleu}, with all four keys on Blue and c's note kept.
        ASSERT_FALSE(store->SetPackNote({"a", "b"}, "Blue", std::nullopt));
        ASSERT_FALSE(store->SetPackNote({"c"}, "Bleu", "typo"));
        ASSERT_FALSE(store->SetPackNote({"d"}, "Red", std::nullopt));
        ASSERT_FALSE(store->SetPackDetails("Bleu", bleu));
        ASSERT_FALSE(store->SetPackDetails("Red", red));
        ASSERT_FALSE(store->SetPackDetails("Gone", red));
        ASSERT_FALSE(store->SetPackDetails("Gone", {}));  // empty details remove them
        // "Bleu" merges into "Blue", which had no details: they come along.
        ASSERT_FALSE(store->RenamePack("Bleu", "Blue"));
        // "Red" merges into "Blue", which has details now: Blue's stay.
        ASSERT_FALSE(store->RenamePack("Red", "Blue"));
    }
    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_EQ(store->AllPackDetails(), (PackDetailsByName{{"Blue", bleu}}));
    const PacksFileRead read = ReadPacksFile(Data() / "packs.json");
    ASSERT_EQ(read.Is, PacksFileRead::State::Read);
    const PacksFile* packs = &read.Packs;
    EXPECT_EQ(packs->Packs, (PackDetailsByName{{"Blue", bleu}}));
    for (const char* key : {"a", "b", "c", "d"}) {
        EXPECT_EQ(packs->Notes.at(key).Pack, "Blue") << key;
    }
    EXPECT_EQ(packs->Notes.at("c").Note, "typo");

    // A database set aside gets the details back from packs.json.
    store.reset();
    // A garbage database is rebuilt, and the pack details come back from packs.json.
    test::WriteFile(Database(), std::string(5000, 'x'));
    store = Open();
    ASSERT_TRUE(report_.SetAside);
    EXPECT_EQ(store->AllPackDetails(), (PackDetailsByName{{"Blue", bleu}}));
}

TEST(PacksFileTest, RoundTripAndDamagedText) {
    PacksFile packs;
    // A non-ASCII key, quotes and a line break in values, and an empty pack all round-trip.
    packs.Notes["Runs/ä.CGM"] = {"Grün \"3S\"", "line\nbreak"};
    packs.Notes["b.CGM"] = {"", "only a note"};
    packs.Remembered = {"/home/u/x.CGM"};
    packs.Packs["Grün \"3S\""] = {2200, 3, "2025-11-02"};
    packs.Packs["Only cells"] = {std::nullopt, 4, ""};
    EXPECT_EQ(ParsePacksFile(PacksFileText(packs)), packs);
    packs.Alerts["b.CGM"] = kHot;
    packs.Alerts["c.CGM"] = {{"2026-12-13T15:00:00", "Cell 3 at 2.95 V"}};
    packs.Notes["c.CGM"] = {};  // an entry for its alerts alone reads back with no pack
    EXPECT_EQ(ParsePacksFile(PacksFileText(packs)), packs);
    // Details that are not whole counts above 0 are not read; the rest of the pack's are.
    const std::optional<PacksFile> odd = ParsePacksFile(
        R"({"packs": {"a": {"nominal_mah": -5, "cells": "3", "first_use": "2025-01-01"},)"
        R"( "b": {"nominal_mah": 1.5}, "c": 7}})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Packs, (PackDetailsByName{{"a", {std::nullopt, std::nullopt, "2025-01-01"}}}));

    // No JSON object: nothing; an object with odd members: what can be read of it.
    const struct {
        const char* Text;
        std::optional<std::size_t> Notes;
    } damaged[] = {
        {"", std::nullopt},
        {"{\"runs\": {\"a\": {\"pack\": \"x\"", std::nullopt},  // cut short
        {"[1, 2]", std::nullopt},
        {"{\"runs\": {\"a\": {\"pack\": 5, \"note\": \"n\"}, \"b\": 3}, \"remembered\": 7}", 1},
    };
    for (const auto& d : damaged) {
        const std::optional<PacksFile> parsed = ParsePacksFile(d.Text);
        EXPECT_EQ(parsed ? std::optional(parsed->Notes.size()) : std::nullopt, d.Notes) << d.Text;
    }
}

TEST(PacksFileTest, AlertsSitInTheRunsEntryWhereAnOlderReaderPassesThemBy) {
    PacksFile packs;
    packs.Notes["a.CGM"] = {"Blue", ""};
    packs.Alerts["b.CGM"] = {{"2026-12-13T14:05:12", "Link lost"}};
    // Without alerts the file is as it always was; an entry with them still has its pack and
    // note, as a reader that knows nothing of alerts expects.
    EXPECT_EQ(PacksFileText(packs),
              "{\n"
              " \"runs\": {\n"
              "  \"a.CGM\": {\n"
              "   \"pack\": \"Blue\",\n"
              "   \"note\": \"\"\n"
              "  },\n"
              "  \"b.CGM\": {\n"
              "   \"pack\": \"\",\n"
              "   \"note\": \"\",\n"
              "   \"alerts\": [\n"
              "    {\n"
              "     \"time\": \"2026-12-13T14:05:12\",\n"
              "     \"text\": \"Link lost\"\n"
              "    }\n"
              "   ]\n"
              "  }\n"
              " },\n"
              " \"remembered\": []\n"
              "}\n");

    // Damaged alerts read as what can be read of them, never as a lost pack.
    const struct {
        const char* Alerts;
        std::vector<RunAlert> Read;
    } damaged[] = {
        {"7", {}},
        {"{\"time\": \"x\", \"text\": \"y\"}", {}},
        {"[1, \"hot\", {\"time\": \"t\"}, {\"text\": 5}]", {}},
        {"[{\"time\": 14, \"text\": \"hot\"}, {\"text\": \"cold\", \"more\": 1}]",
         {{"", "hot"}, {"", "cold"}}},
    };
    for (const auto& d : damaged) {
        const std::string text =
            std::string("{\"runs\": {\"a.CGM\": {\"pack\": \"Blue\", \"alerts\": ") + d.Alerts +
            "}}}";
        const std::optional<PacksFile> parsed = ParsePacksFile(text);
        ASSERT_TRUE(parsed) << d.Alerts;
        EXPECT_EQ(parsed->Notes.at("a.CGM").Pack, "Blue") << d.Alerts;
        const auto read = parsed->Alerts.find("a.CGM");
        EXPECT_EQ(read == parsed->Alerts.end() ? std::vector<RunAlert>{} : read->second, d.Read)
            << d.Alerts;
    }
}

}  // namespace
}  // namespace volt
