#include "store/sqlite_library_store.h"

#include <sqlite3.h>

#include <array>
#include <system_error>

#include "files/run_archive.h"
#include "store/packs_file.h"

namespace volt {
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kApplicationId = 0x566C7472;  // "Vltr": this program's database
constexpr int kBusyTimeoutMs = 5000;                 // another thread's batch commits meanwhile

// Step i brings a database of user_version i to i + 1.
constexpr std::array<std::string_view, 2> kSchemaSteps{
    "CREATE TABLE runs(key TEXT PRIMARY KEY, size INTEGER NOT NULL, modified_ns INTEGER NOT NULL,"
    " channel INTEGER NOT NULL, mode INTEGER NOT NULL, battery_type INTEGER NOT NULL,"
    " title TEXT NOT NULL, start_local INTEGER NOT NULL, samples INTEGER NOT NULL,"
    " duration_s INTEGER NOT NULL, capacity_mah INTEGER NOT NULL, energy_wh REAL NOT NULL,"
    " mean_voltage_v REAL NOT NULL, min_voltage_v REAL NOT NULL, max_voltage_v REAL NOT NULL,"
    " peak_current_a REAL NOT NULL, peak_temperature INTEGER NOT NULL,"
    " temperature_unit TEXT NOT NULL, cells_used INTEGER NOT NULL, end_cell_spread_mv INTEGER,"
    " max_cell_spread_mv INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE notes(key TEXT PRIMARY KEY, pack TEXT NOT NULL, note TEXT NOT NULL)"
    " WITHOUT ROWID;"
    "CREATE TABLE remembered(key TEXT PRIMARY KEY) WITHOUT ROWID;",
    // What the user knows of a pack: its nominal capacity, cells and first use.
    "CREATE TABLE packs(pack TEXT PRIMARY KEY, nominal_mah INTEGER, cells INTEGER,"
    " first_use TEXT NOT NULL) WITHOUT ROWID;",
};
constexpr std::int64_t kSchemaVersion = kSchemaSteps.size();

constexpr std::string_view kRunColumns =
    "key, size, modified_ns, channel, mode, battery_type, title, start_local, samples, "
    "duration_s, capacity_mah, energy_wh, mean_voltage_v, min_voltage_v, max_voltage_v, "
    "peak_current_a, peak_temperature, temperature_unit, cells_used, end_cell_spread_mv, "
    "max_cell_spread_mv";

// A process opens one database from several threads at once; only one of them may decide to
// set it aside.
std::mutex& OpenMutex() {
    static std::mutex mutex;
    return mutex;
}

// Serialises the rewrites of packs.json by the threads' stores.
std::mutex& PacksMutex() {
    static std::mutex mutex;
    return mutex;
}

enum class Verdict { Usable, Fresh, Unusable };

Verdict Examine(SqliteConnection& db, std::int64_t& version) {
    const std::optional<std::string> id = db.QueryText("PRAGMA application_id");
    const std::optional<std::string> user = db.QueryText("PRAGMA user_version");
    const std::optional<std::string> tables = db.QueryText("SELECT count(*) FROM sqlite_master");
    if (!id || !user || !tables) {
        return Verdict::Unusable;  // not a database, or encrypted, or unreadable
    }
    version = std::stoll(*user);
    if (std::stoll(*id) == 0 && version == 0 && *tables == "0") {
        return Verdict::Fresh;
    }
    if (std::stoll(*id) != kApplicationId || version < 1 || version > kSchemaVersion) {
        return Verdict::Unusable;
    }
    return db.QueryText("PRAGMA quick_check") == "ok" ? Verdict::Usable : Verdict::Unusable;
}

// The database and its log under a free name beside it; the shared-memory index is dropped.
std::optional<fs::path> SetAside(const fs::path& database) {
    const fs::path aside =
        FreeFileName(database.parent_path(), "library.damaged", database.extension().string());
    std::error_code ec;
    fs::rename(database, aside, ec);
    if (ec) {
        return std::nullopt;
    }
    fs::rename(database.string() + "-wal", aside.string() + "-wal", ec);
    fs::remove(database.string() + "-shm", ec);
    return aside;
}

// Stores one pack's details with an upsert statement; false when the step failed.
bool BindPack(SqliteStatement& upsert, const std::string& pack, const PackDetails& details) {
    upsert.Reset();
    upsert.Bind(1, pack);
    details.NominalMah ? upsert.Bind(2, std::int64_t{*details.NominalMah}) : upsert.BindNull(2);
    details.Cells ? upsert.Bind(3, std::int64_t{*details.Cells}) : upsert.BindNull(3);
    upsert.Bind(4, std::string_view(details.FirstUse));
    (void)upsert.Step();
    return !upsert.Failed();
}

}  // namespace

SqliteLibraryStore::SqliteLibraryStore(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

SqliteLibraryStore::~SqliteLibraryStore() = default;

std::unique_ptr<SqliteLibraryStore> SqliteLibraryStore::Open(const fs::path& dataFolder,
                                                             LibraryOpenReport& report) {
    const std::lock_guard lock(OpenMutex());
    std::unique_ptr<SqliteLibraryStore> store(new SqliteLibraryStore(dataFolder));
    SqliteConnection& db = store->db_;
    const fs::path path = dataFolder / kLibraryDatabaseName;
    std::error_code ec;
    fs::create_directories(dataFolder, ec);

    std::int64_t version = 0;
    Verdict verdict = Verdict::Fresh;
    if (fs::exists(path, ec)) {
        verdict = db.Open(path, false) ? Verdict::Unusable : Examine(db, version);
        if (verdict == Verdict::Unusable) {
            db.Close();
            report.SetAside = SetAside(path);
            if (!report.SetAside) {
                report.Error = "The run library " + path.string() + " cannot be set aside";
                return nullptr;
            }
            verdict = Verdict::Fresh;
            version = 0;
        }
    }
    if (db.Handle() == nullptr) {
        if (std::optional<std::string> error = db.Open(path, true)) {
            report.Error = std::move(error);
            return nullptr;
        }
    }
    const std::string setup = "PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs) +
                              "; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";
    if (std::optional<std::string> error = db.Exec(setup)) {
        report.Error = std::move(error);
        return nullptr;
    }
    if (version < kSchemaVersion) {
        std::string steps = "BEGIN IMMEDIATE;";
        for (auto v = static_cast<std::size_t>(version); v < kSchemaSteps.size(); ++v) {
            steps += kSchemaSteps[v];
        }
        steps += "PRAGMA application_id = " + std::to_string(kApplicationId) +
                 "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if (std::optional<std::string> error = db.Exec(steps)) {
            (void)db.Exec("ROLLBACK");
            report.Error = std::move(error);
            return nullptr;
        }
    }
    if (std::optional<std::string> error = store->PrepareStatements()) {
        report.Error = std::move(error);
        return nullptr;
    }
    if (verdict == Verdict::Fresh) {
        report.Created = true;
        if (const std::optional<PacksFile> packs = ReadPacksFile(dataFolder / kPacksFileName)) {
            if (std::optional<std::string> error = store->Import(*packs)) {
                report.Error = std::move(error);
                return nullptr;
            }
        }
    }
    return store;
}

std::optional<std::string> SqliteLibraryStore::PrepareStatements() {
    const std::string columns(kRunColumns);
    const std::pair<SqliteStatement*, std::string> statements[] = {
        {&selectRuns_,
         "SELECT r." + columns + ", n.pack, n.note FROM runs r LEFT JOIN notes n ON n.key = r.key"},
        {&upsertRun_, "INSERT OR REPLACE INTO runs(" + columns +
                          ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14,"
                          " ?15, ?16, ?17, ?18, ?19, ?20, ?21)"},
        {&deleteRun_, "DELETE FROM runs WHERE key = ?1"},
        {&moveNote_,
         "INSERT OR REPLACE INTO notes(key, pack, note)"
         " SELECT ?2, pack, note FROM notes WHERE key = ?1"},
        {&deleteNote_, "DELETE FROM notes WHERE key = ?1"},
        {&upsertNote_,
         "INSERT INTO notes(key, pack, note) VALUES(?1, coalesce(?2, ''),"
         " coalesce(?3, '')) ON CONFLICT(key) DO UPDATE SET"
         " pack = coalesce(?2, pack), note = coalesce(?3, note)"},
        {&selectNotes_, "SELECT key, pack, note FROM notes"},
        {&selectRemembered_, "SELECT key FROM remembered"},
        {&insertRemembered_, "INSERT OR IGNORE INTO remembered(key) VALUES(?1)"},
        {&selectPacks_, "SELECT pack, nominal_mah, cells, first_use FROM packs"},
        {&upsertPack_,
         "INSERT OR REPLACE INTO packs(pack, nominal_mah, cells, first_use)"
         " VALUES(?1, ?2, ?3, ?4)"},
        {&deletePack_, "DELETE FROM packs WHERE pack = ?1"},
        {&renamePackNotes_, "UPDATE notes SET pack = ?2 WHERE pack = ?1"},
        {&renamePackDetails_,
         "INSERT OR IGNORE INTO packs(pack, nominal_mah, cells, first_use)"
         " SELECT ?2, nominal_mah, cells, first_use FROM packs WHERE pack = ?1"},
    };
    for (const auto& [statement, sql] : statements) {
        if (std::optional<std::string> error = statement->Prepare(db_, sql)) {
            return error;
        }
    }
    return std::nullopt;
}

std::vector<LibraryRun> SqliteLibraryStore::Runs() {
    std::vector<LibraryRun> runs;
    selectRuns_.Reset();
    while (selectRuns_.Step()) {
        const SqliteStatement& s = selectRuns_;
        LibraryRun run;
        run.Key = s.Text(0);
        run.Stamp = {s.Int(1), s.Int(2)};
        run.Channel = static_cast<std::uint8_t>(s.Int(3));
        run.Mode = static_cast<std::uint8_t>(s.Int(4));
        run.BatteryType = static_cast<std::uint8_t>(s.Int(5));
        run.Title = s.Text(6);
        run.StartLocal = s.Int(7);
        RunSummary& m = run.Summary;
        m.samples = static_cast<std::int32_t>(s.Int(8));
        m.duration_s = static_cast<std::int32_t>(s.Int(9));
        m.capacity_mah = static_cast<std::int32_t>(s.Int(10));
        m.energy_wh = s.Real(11);
        m.mean_voltage_v = s.Real(12);
        m.min_voltage_v = s.Real(13);
        m.max_voltage_v = s.Real(14);
        m.peak_current_a = s.Real(15);
        m.peak_temperature = static_cast<std::int32_t>(s.Int(16));
        m.temperature_unit = s.Text(17);
        m.cells_used = static_cast<std::int32_t>(s.Int(18));
        if (!s.IsNull(19)) {
            m.end_cell_spread_mv = static_cast<std::int32_t>(s.Int(19));
        }
        m.max_cell_spread_mv = static_cast<std::int32_t>(s.Int(20));
        run.User = {s.Text(21), s.Text(22)};
        runs.push_back(std::move(run));
    }
    selectRuns_.Reset();
    return runs;
}

std::vector<std::string> SqliteLibraryStore::RememberedFiles() {
    std::vector<std::string> keys;
    selectRemembered_.Reset();
    while (selectRemembered_.Step()) {
        keys.push_back(selectRemembered_.Text(0));
    }
    selectRemembered_.Reset();
    return keys;
}

std::optional<std::string> SqliteLibraryStore::RememberFile(const std::string& key) {
    insertRemembered_.Reset();
    insertRemembered_.Bind(1, key);
    (void)insertRemembered_.Step();
    if (insertRemembered_.Failed()) {
        return db_.ErrorText();
    }
    return sqlite3_changes(db_.Handle()) > 0 ? WritePacks() : std::nullopt;
}

std::optional<std::string> SqliteLibraryStore::Apply(const IndexUpdate& update) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    bool failed = false;
    for (const auto& [from, to] : update.Moved) {
        moveNote_.Reset();
        moveNote_.Bind(1, from);
        moveNote_.Bind(2, to);
        (void)moveNote_.Step();
        deleteNote_.Reset();
        deleteNote_.Bind(1, from);
        (void)deleteNote_.Step();
        failed = failed || moveNote_.Failed() || deleteNote_.Failed();
    }
    for (const std::string& key : update.Gone) {
        deleteRun_.Reset();
        deleteRun_.Bind(1, key);
        (void)deleteRun_.Step();
        failed = failed || deleteRun_.Failed();
    }
    for (const LibraryRun& run : update.Read) {
        SqliteStatement& s = upsertRun_;
        const RunSummary& m = run.Summary;
        s.Reset();
        s.Bind(1, run.Key);
        s.Bind(2, run.Stamp.Size);
        s.Bind(3, run.Stamp.ModifiedNs);
        s.Bind(4, std::int64_t{run.Channel});
        s.Bind(5, std::int64_t{run.Mode});
        s.Bind(6, std::int64_t{run.BatteryType});
        s.Bind(7, run.Title);
        s.Bind(8, run.StartLocal);
        s.Bind(9, std::int64_t{m.samples});
        s.Bind(10, std::int64_t{m.duration_s});
        s.Bind(11, std::int64_t{m.capacity_mah});
        s.Bind(12, m.energy_wh);
        s.Bind(13, m.mean_voltage_v);
        s.Bind(14, m.min_voltage_v);
        s.Bind(15, m.max_voltage_v);
        s.Bind(16, m.peak_current_a);
        s.Bind(17, std::int64_t{m.peak_temperature});
        s.Bind(18, m.temperature_unit);
        s.Bind(19, std::int64_t{m.cells_used});
        if (m.end_cell_spread_mv) {
            s.Bind(20, std::int64_t{*m.end_cell_spread_mv});
        } else {
            s.BindNull(20);
        }
        s.Bind(21, std::int64_t{m.max_cell_spread_mv});
        (void)s.Step();
        failed = failed || s.Failed();
    }
    if (failed) {
        std::string error = db_.ErrorText();
        Rollback();
        return error;
    }
    if (std::optional<std::string> error = Commit()) {
        return error;
    }
    return update.Moved.empty() ? std::nullopt : WritePacks();
}

std::optional<std::string> SqliteLibraryStore::SetPackNote(const std::vector<std::string>& keys,
                                                           const std::optional<std::string>& pack,
                                                           const std::optional<std::string>& note) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    for (const std::string& key : keys) {
        upsertNote_.Reset();
        upsertNote_.Bind(1, key);
        pack ? upsertNote_.Bind(2, std::string_view(*pack)) : upsertNote_.BindNull(2);
        note ? upsertNote_.Bind(3, std::string_view(*note)) : upsertNote_.BindNull(3);
        (void)upsertNote_.Step();
        if (upsertNote_.Failed()) {
            std::string error = db_.ErrorText();
            Rollback();
            return error;
        }
    }
    if (std::optional<std::string> error = Commit()) {
        return error;
    }
    return WritePacks();
}

PackDetailsByName SqliteLibraryStore::AllPackDetails() {
    PackDetailsByName all;
    selectPacks_.Reset();
    while (selectPacks_.Step()) {
        const SqliteStatement& s = selectPacks_;
        PackDetails& details = all[s.Text(0)];
        if (!s.IsNull(1)) {
            details.NominalMah = static_cast<std::int32_t>(s.Int(1));
        }
        if (!s.IsNull(2)) {
            details.Cells = static_cast<std::int32_t>(s.Int(2));
        }
        details.FirstUse = s.Text(3);
    }
    selectPacks_.Reset();
    return all;
}

std::optional<std::string> SqliteLibraryStore::SetPackDetails(const std::string& pack,
                                                              const PackDetails& details) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    bool stored = false;
    if (details.Empty()) {
        deletePack_.Reset();
        deletePack_.Bind(1, pack);
        (void)deletePack_.Step();
        stored = !deletePack_.Failed();
    } else {
        stored = BindPack(upsertPack_, pack, details);
    }
    if (!stored) {
        std::string error = db_.ErrorText();
        Rollback();
        return error;
    }
    if (std::optional<std::string> error = Commit()) {
        return error;
    }
    return WritePacks();
}

std::optional<std::string> SqliteLibraryStore::RenamePack(const std::string& from,
                                                          const std::string& to) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    bool failed = false;
    for (SqliteStatement* statement : {&renamePackNotes_, &renamePackDetails_}) {
        statement->Reset();
        statement->Bind(1, from);
        statement->Bind(2, to);
        (void)statement->Step();
        failed = failed || statement->Failed();
    }
    deletePack_.Reset();
    deletePack_.Bind(1, from);
    (void)deletePack_.Step();
    if (failed || deletePack_.Failed()) {
        std::string error = db_.ErrorText();
        Rollback();
        return error;
    }
    if (std::optional<std::string> error = Commit()) {
        return error;
    }
    return WritePacks();
}

std::optional<std::string> SqliteLibraryStore::Import(const PacksFile& packs) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    for (const auto& [key, user] : packs.Notes) {
        upsertNote_.Reset();
        upsertNote_.Bind(1, key);
        upsertNote_.Bind(2, std::string_view(user.Pack));
        upsertNote_.Bind(3, std::string_view(user.Note));
        (void)upsertNote_.Step();
        if (upsertNote_.Failed()) {
            std::string error = db_.ErrorText();
            Rollback();
            return error;
        }
    }
    for (const auto& [pack, details] : packs.Packs) {
        if (!BindPack(upsertPack_, pack, details)) {
            std::string error = db_.ErrorText();
            Rollback();
            return error;
        }
    }
    for (const std::string& key : packs.Remembered) {
        insertRemembered_.Reset();
        insertRemembered_.Bind(1, key);
        (void)insertRemembered_.Step();
        if (insertRemembered_.Failed()) {
            std::string error = db_.ErrorText();
            Rollback();
            return error;
        }
    }
    return Commit();
}

std::optional<std::string> SqliteLibraryStore::WritePacks() {
    const std::lock_guard lock(PacksMutex());
    PacksFile packs;
    selectNotes_.Reset();
    while (selectNotes_.Step()) {
        packs.Notes[selectNotes_.Text(0)] = {selectNotes_.Text(1), selectNotes_.Text(2)};
    }
    selectNotes_.Reset();
    packs.Remembered = RememberedFiles();
    packs.Packs = AllPackDetails();
    return WritePacksFile(dataFolder_ / kPacksFileName, packs);
}

std::optional<std::string> SqliteLibraryStore::Commit() {
    if (std::optional<std::string> error = db_.Exec("COMMIT")) {
        Rollback();
        return error;
    }
    return std::nullopt;
}

void SqliteLibraryStore::Rollback() noexcept {
    (void)db_.Exec("ROLLBACK");
}

}  // namespace volt
