#include "store/sqlite_library_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "files/run_file.h"
#include "graph/graph_document.h"
#include "library/library_index.h"
#include "store/packs_file.h"
#include "support/temp_dir.h"

namespace volt {
namespace {
namespace fs = std::filesystem;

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
}

std::string Pragma(const fs::path& database, const std::string& name) {
    SqliteConnection db;
    EXPECT_FALSE(db.Open(database, false));
    return db.QueryText("PRAGMA " + name).value_or("?");
}

class SqliteLibraryStoreTest : public testing::Test {
  protected:
    fs::path Data() const { return dir_.Path() / "Data"; }
    fs::path Database() const { return Data() / "library.sqlite"; }

    std::unique_ptr<SqliteLibraryStore> Open() {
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
        ASSERT_FALSE(store->SetPackNote({"Runs/a.CGM", "/elsewhere/b.CGM"}, "Eneloop 4", "new"));
        ASSERT_FALSE(store->SetPackNote({"/elsewhere/b.CGM"}, std::nullopt, "swollen"));
        ASSERT_FALSE(store->RememberFile("/elsewhere/b.CGM"));
    }
    EXPECT_EQ(Pragma(Database(), "journal_mode"), "wal");
    EXPECT_EQ(Pragma(Database(), "user_version"), "2");

    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_FALSE(report_.Created);
    std::vector<LibraryRun> runs = store->Runs();
    ASSERT_EQ(runs.size(), 2U);
    std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.Key < b.Key; });
    LibraryRun a = Row("Runs/a.CGM", 2100, 40);
    a.User = {"Eneloop 4", "new"};
    LibraryRun b = Row("/elsewhere/b.CGM", 1900, std::nullopt);
    b.User = {"Eneloop 4", "swollen"};
    ExpectSameRow(runs[0], b);
    ExpectSameRow(runs[1], a);
    EXPECT_EQ(store->RememberedFiles(), std::vector<std::string>{"/elsewhere/b.CGM"});

    // Every change is in packs.json as well.
    const std::optional<PacksFile> packs = ReadPacksFile(Data() / "packs.json");
    ASSERT_TRUE(packs);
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
    second.Gone = {"a.CGM", "b.CGM"};
    second.Read = {Row("Runs/a2.CGM", 1, 1)};
    second.Moved = {{"a.CGM", "Runs/a2.CGM"}};
    ASSERT_FALSE(store->Apply(second));
    const std::vector<LibraryRun> runs = store->Runs();
    ASSERT_EQ(runs.size(), 1U);
    EXPECT_EQ(runs[0].Key, "Runs/a2.CGM");
    EXPECT_EQ(runs[0].User.Pack, "P");
    EXPECT_EQ(ReadPacksFile(Data() / "packs.json")->Notes.count("a.CGM"), 0U);
}

// What lies at Data/library.sqlite before the store opens it.
struct Spoiled {
    const char* Name;
    void (*Spoil)(const fs::path& database);
};

void PrintTo(const Spoiled& spoiled, std::ostream* out) {
    *out << spoiled.Name;
}

void SqliteFile(const fs::path& database, const char* sql) {
    SqliteConnection db;
    ASSERT_FALSE(db.Open(database, true));
    ASSERT_FALSE(db.Exec(sql));
}

const Spoiled kSpoiled[] = {
    {"Garbage", [](const fs::path& d) { test::WriteFile(d, std::string(5000, '\x5A')); }},
    {"ForeignDatabase",
     [](const fs::path& d) { SqliteFile(d, "CREATE TABLE photos(id INTEGER PRIMARY KEY);"); }},
    {"NewerSchema",
     [](const fs::path& d) {
         SqliteFile(d,
                    "CREATE TABLE runs(key TEXT); PRAGMA application_id = 1450013810;"
                    " PRAGMA user_version = 99;");
     }},
    {"DamagedPages",
     [](const fs::path& d) {
         SqliteFile(d,
                    "PRAGMA page_size = 1024; CREATE TABLE t(x TEXT);"
                    " PRAGMA application_id = 1450013810; PRAGMA user_version = 1;"
                    " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                    " WHERE i < 200) INSERT INTO t SELECT printf('%0100d', i) FROM n;"
                    " CREATE INDEX tx ON t(x);");
         // Scribble over the middle of the file: the pages of the table and its index.
         std::fstream f(d, std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(4096);
         const std::string junk(8192, '\x7F');
         f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
     }},
};

class SpoiledDatabaseTest : public SqliteLibraryStoreTest,
                            public testing::WithParamInterface<Spoiled> {};

TEST_P(SpoiledDatabaseTest, IsSetAsideAndPacksComeBackFromPacksJson) {
    fs::create_directories(Data());
    GetParam().Spoil(Database());
    const std::vector<std::uint8_t> spoiled = test::ReadBytes(Database());
    PacksFile packs;
    packs.Notes["Runs/a.CGM"] = {"Blue 3S", "kept"};
    packs.Remembered = {"/x/y.CGM"};
    ASSERT_FALSE(WritePacksFile(Data() / "packs.json", packs));

    std::unique_ptr<SqliteLibraryStore> store = Open();
    ASSERT_TRUE(report_.SetAside);
    EXPECT_TRUE(report_.Created);
    EXPECT_EQ(report_.SetAside->filename(), "library.damaged.sqlite");
    EXPECT_EQ(test::ReadBytes(*report_.SetAside), spoiled) << "set aside as it was";
    EXPECT_EQ(store->RememberedFiles(), std::vector<std::string>{"/x/y.CGM"});

    IndexUpdate update;
    update.Read = {Row("Runs/a.CGM", 5, 5)};
    ASSERT_FALSE(store->Apply(update));
    EXPECT_EQ(store->Runs().at(0).User, (PackNote{"Blue 3S", "kept"}));

    // The new database is this program's: opened again, nothing is set aside.
    store.reset();
    (void)Open();
    EXPECT_FALSE(report_.SetAside);
    EXPECT_FALSE(report_.Created);
}

INSTANTIATE_TEST_SUITE_P(Databases, SpoiledDatabaseTest, testing::ValuesIn(kSpoiled),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST_F(SqliteLibraryStoreTest, TheIndexReadsEachRunFileOnceAcrossOpenings) {
    fs::create_directories(Data() / "Runs");
    for (int i = 0; i < 3; ++i) {
        GraphDocument document;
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
    EXPECT_EQ(UpdateLibraryIndex(*store, Data()).Read, 0U);
    EXPECT_EQ(store->Runs().size(), 3U);
}

TEST_F(SqliteLibraryStoreTest, AnEditOnOneThreadWhileAnotherIndexes) {
    std::unique_ptr<SqliteLibraryStore> gui = Open();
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
        ASSERT_FALSE(gui->SetPackNote({"r" + std::to_string(edit)}, "P" + std::to_string(edit),
                                      std::nullopt));
    }
    worker.join();
    const std::vector<LibraryRun> runs = gui->Runs();
    EXPECT_EQ(runs.size(), 1000U);
    EXPECT_EQ(ReadPacksFile(Data() / "packs.json")->Notes.size(), 20U);
}

// An index of the first schema, before packs had details, is brought up in place: its packs and
// notes stay, and details can then be stored.
TEST_F(SqliteLibraryStoreTest, AnIndexOfTheFirstSchemaIsMigrated) {
    {
        std::unique_ptr<SqliteLibraryStore> store = Open();
        ASSERT_FALSE(store->SetPackNote({"Runs/a.CGM"}, "Blue", "old"));
    }
    {
        // Back to what the first schema made: no table of pack details.
        SqliteConnection db;
        ASSERT_FALSE(db.Open(Database(), false));
        ASSERT_FALSE(db.Exec("DROP TABLE packs; PRAGMA user_version = 1;"));
    }
    fs::remove(Data() / "packs.json");  // the note comes from the index, not from there
    std::unique_ptr<SqliteLibraryStore> store = Open();
    EXPECT_FALSE(report_.SetAside);
    EXPECT_FALSE(report_.Created);
    EXPECT_EQ(Pragma(Database(), "user_version"), "2");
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
    const std::optional<PacksFile> packs = ReadPacksFile(Data() / "packs.json");
    ASSERT_TRUE(packs);
    EXPECT_EQ(packs->Packs, (PackDetailsByName{{"Blue", bleu}}));
    for (const char* key : {"a", "b", "c", "d"}) {
        EXPECT_EQ(packs->Notes.at(key).Pack, "Blue") << key;
    }
    EXPECT_EQ(packs->Notes.at("c").Note, "typo");

    // A database set aside gets the details back from packs.json.
    store.reset();
    test::WriteFile(Database(), std::string(5000, 'x'));
    store = Open();
    ASSERT_TRUE(report_.SetAside);
    EXPECT_EQ(store->AllPackDetails(), (PackDetailsByName{{"Blue", bleu}}));
}

TEST(PacksFileTest, RoundTripAndDamagedText) {
    PacksFile packs;
    packs.Notes["Runs/ä.CGM"] = {"Grün \"3S\"", "line\nbreak"};
    packs.Notes["b.CGM"] = {"", "only a note"};
    packs.Remembered = {"/home/u/x.CGM"};
    packs.Packs["Grün \"3S\""] = {2200, 3, "2025-11-02"};
    packs.Packs["Only cells"] = {std::nullopt, 4, ""};
    EXPECT_EQ(ParsePacksFile(PacksFileText(packs)), packs);
    // Details that are not whole counts above 0 are not read; the rest of the pack's are.
    const PacksFile odd = ParsePacksFile(
        R"({"packs": {"a": {"nominal_mah": -5, "cells": "3", "first_use": "2025-01-01"},)"
        R"( "b": {"nominal_mah": 1.5}, "c": 7}})");
    EXPECT_EQ(odd.Packs, (PackDetailsByName{{"a", {std::nullopt, std::nullopt, "2025-01-01"}}}));

    const struct {
        const char* Text;
        std::size_t Notes;
    } damaged[] = {
        {"", 0},
        {"{\"runs\": {\"a\": {\"pack\": \"x\"", 0},  // cut short
        {"[1, 2]", 0},
        {"{\"runs\": {\"a\": {\"pack\": 5, \"note\": \"n\"}, \"b\": 3}, \"remembered\": 7}", 1},
    };
    for (const auto& d : damaged) {
        EXPECT_EQ(ParsePacksFile(d.Text).Notes.size(), d.Notes) << d.Text;
    }
}

}  // namespace
}  // namespace volt
