/*
 * Keeps the run library in a SQLite database in WAL mode, shared by several stores of one process
 * (one per thread) and by other processes. Connect inspects whatever lies at the database name,
 * sets aside a damaged or foreign file, creates a new database whole under a temporary name, and
 * upgrades older schemas step by step. Process-wide state ties the stores together: OpenMutex
 * guards connecting and the per-path connection count, PacksMutex guards packs.json, and a
 * set-aside generation tells a store when its connection is stale. Each public operation runs
 * through Guarded, which reconnects a stale store and retries once after Recover. Edits then call
 * SyncPacks, which merges a packs.json changed by hand (detected by a stamp kept in the state
 * table) and rewrites it from the database.
 */
#include "store/sqlite_library_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>

#include "common/file_replace.h"
#include "common/regular_file.h"
#include "files/run_archive.h"
#include "store/packs_file.h"

namespace volt {
namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kApplicationId = 0x566C7472;  // "Vltr": this program's database
// Set as busy_timeout, so a write waits up to 5000 ms for another connection's transaction before
// failing.
constexpr int kBusyTimeoutMs = 5000;                 // another thread's batch commits meanwhile

// Step i brings a database of user_version i to i + 1.
constexpr std::array<std::string_view, 4> kSchemaSteps{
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
    // The rows of version 1 knew no run cut short and dated a copied file by its time: they
    // are dropped, so the run files are read again. Packs and notes stay.
    "DELETE FROM runs;"
    "ALTER TABLE runs ADD COLUMN complete INTEGER NOT NULL DEFAULT 1;"
    "ALTER TABLE runs ADD COLUMN declared_samples INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE state(name TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;",
    // What the user knows of a pack: its nominal capacity, cells and first use.
    "CREATE TABLE packs(pack TEXT PRIMARY KEY, nominal_mah INTEGER, cells INTEGER,"
    " first_use TEXT NOT NULL) WITHOUT ROWID;",
    // The alerts a run raised, kept like its pack and note (and in packs.json with them).
    "CREATE TABLE run_alerts(key TEXT NOT NULL, seq INTEGER NOT NULL, time TEXT NOT NULL,"
    " text TEXT NOT NULL, PRIMARY KEY(key, seq)) WITHOUT ROWID;",
};
// Equals the number of steps, 4. Appending a step raises the version, and Connect runs only the
// steps an older file lacks.
constexpr std::int64_t kSchemaVersion = kSchemaSteps.size();

// The order must match bind positions 1 to 23 in StoreRuns and result columns 0 to 22 in ReadRuns.
constexpr std::string_view kRunColumns =
    "key, size, modified_ns, channel, mode, battery_type, title, start_local, samples, "
    "duration_s, capacity_mah, energy_wh, mean_voltage_v, min_voltage_v, max_voltage_v, "
    "peak_current_a, peak_temperature, temperature_unit, cells_used, end_cell_spread_mv, "
    "max_cell_spread_mv, complete, declared_samples";
// n.pack follows the 23 run columns at index 23, and n.note at 24.
constexpr int kPackColumn = 23;  // after the run columns

// The row name in the state table under which the stamp of the last packs.json write is kept.
constexpr std::string_view kPacksStampName = "packs.json";

// SQLite's file header: its magic, and where it keeps the application id (big-endian).
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
// Only the first 100 bytes are read; the magic and the application id both lie within them.
constexpr std::size_t kSqliteHeaderBytes = 100;
constexpr std::size_t kApplicationIdOffset = 68;

// A process opens one database from several threads at once; only one of them may decide to
// set it aside.
std::mutex& OpenMutex() {
    // A function-local static is initialised once, on first use, even with threads racing.
    static std::mutex mutex;
    return mutex;
}

// Serialises the rewrites of packs.json by the threads' stores.
std::mutex& PacksMutex() {
    static std::mutex mutex;
    return mutex;
}

// Counts the set-asides of the process: a connection opened before the last one holds a file
// that is no longer the library.
std::atomic<std::uint64_t>& SetAsideGeneration() {
    // Each store copies this into generation_ when it connects; Current compares the two.
    static std::atomic<std::uint64_t> generation{0};
    return generation;
}

// This process's connections by database path, under the open lock. While one is open, the
// process opens the file only through SQLite: closing any other descriptor of it would drop
// the locks SQLite holds on it, which tell other processes the write-ahead log is in use.
std::map<std::string, int>& ConnectionsHere() {
    // Maps a path to its open count; an entry is erased at zero, so contains() means "open here".
    static std::map<std::string, int> connections;
    return connections;
}

enum class Found { Missing, Database, NotRegular, Empty, Foreign };

// What lies at the name, judged without opening it as a database; with mayRead false only by
// its kind (a connection of this process has it open).
Found Inspect(const fs::path& database, bool mayRead) {
    std::error_code ec;
    // symlink_status makes a link to nothing count as present; status() then fails to show a
    // regular file, so the link reads as NotRegular.
    if (!fs::exists(fs::symlink_status(database, ec))) {
        return Found::Missing;
    }
    if (!fs::is_regular_file(fs::status(database, ec))) {
        return Found::NotRegular;  // a device, a FIFO, a folder, a link to nothing
    }
    // The header is not read here; Examine then judges the file over a real connection.
    if (!mayRead) {
        return Found::Database;
    }
    const std::optional<RegularFile> file = RegularFile::Open(database);
    if (!file) {
        return Found::NotRegular;
    }
    std::array<std::uint8_t, kSqliteHeaderBytes> header{};
    const std::optional<std::size_t> read = file->ReadInto(header);
    // Zero bytes read is an empty file, and a failed read is NotRegular.
    if (!read || *read == 0) {
        return read ? Found::Empty : Found::NotRegular;
    }
    // A file shorter than 100 bytes, or without SQLite's magic, is Foreign.
    if (*read < header.size() ||
        !std::equal(kSqliteMagic.begin(), kSqliteMagic.end(), header.begin())) {
        return Found::Foreign;
    }
    std::uint32_t id = 0;
    // The four bytes are read big-endian; for example 00 00 01 02 gives 258.
    for (std::size_t i = 0; i < 4; ++i) {
        id = id << 8U | header[kApplicationIdOffset + i];
    }
    if (id == kApplicationId) {
        return Found::Database;
    }
    // Without its id only while the id is still in the log: a new database of ours whose first
    // commit was never copied into the file.
    return id == 0 && fs::exists(database.string() + "-wal", ec) ? Found::Database : Found::Foreign;
}

// Whether another process holds a lock on the file: SQLite's on the database while a
// connection is open, or on its shared-memory index while its log is in use.
bool LockedElsewhere(const fs::path& file) {
    // O_NONBLOCK keeps the open from hanging on a FIFO. A file that cannot be opened counts as not
    // locked.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat status {};
    bool locked = false;
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // F_GETLK asks whether a write lock over the whole file could be placed. It reports only
        // locks held by other processes, since the caller's own POSIX locks never conflict with
        // it.
        locked = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    }
    ::close(fd);
    return locked;
}

enum class Verdict { Usable, Fresh, Unusable };

Verdict Examine(SqliteConnection& db, std::int64_t& version) {
    // Each query gives nothing when SQLite cannot run it, which is how a file that is no database
    // shows here.
    const std::optional<std::string> id = db.QueryText("PRAGMA application_id");
    const std::optional<std::string> user = db.QueryText("PRAGMA user_version");
    const std::optional<std::string> tables = db.QueryText("SELECT count(*) FROM sqlite_master");
    if (!id || !user || !tables) {
        return Verdict::Unusable;  // not a database, or encrypted, or unreadable
    }
    // user_version is always an integer, so its text converts.
    version = std::stoll(*user);
    // Id 0, version 0 and no schema objects make an empty database file, which Connect treats as
    // new.
    if (std::stoll(*id) == 0 && version == 0 && *tables == "0") {
        return Verdict::Fresh;
    }
    // A version of 0 with tables, or one above kSchemaVersion, is as unusable as a foreign id.
    if (std::stoll(*id) != kApplicationId || version < 1 || version > kSchemaVersion) {
        return Verdict::Unusable;
    }
    // quick_check returns the single row "ok" only when it finds nothing wrong.
    return db.QueryText("PRAGMA quick_check") == "ok" ? Verdict::Usable : Verdict::Unusable;
}

// The database and its log under a free name beside it; the shared-memory index is dropped.
std::optional<fs::path> SetAside(const fs::path& database) {
    // The extension is kept, so the log can follow under the same set-aside name.
    const fs::path aside =
        FreeFileName(database.parent_path(), "library.damaged", database.extension().string());
    std::error_code ec;
    fs::rename(database, aside, ec);
    if (ec) {
        return std::nullopt;
    }
    // A failure to move the log is not reported: the database is already aside, and a missing log
    // is the common case.
    fs::rename(database.string() + "-wal", aside.string() + "-wal", ec);
    // The shared-memory index holds no data and is rebuilt by SQLite.
    fs::remove(database.string() + "-shm", ec);
    return aside;
}

std::string AllSteps() {
    std::string steps = "BEGIN IMMEDIATE;";
    for (const std::string_view step : kSchemaSteps) {
        steps += step;
    }
    return steps + "PRAGMA application_id = " + std::to_string(kApplicationId) +
           "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
}

// A new database is made whole under a temporary name and only then linked in, so the file at
// the name is never an empty one that another process would take for damaged.
std::optional<std::string> CreateDatabase(const fs::path& database) {
    const fs::path temporary = TemporaryNameFor(database);
    {
        SqliteConnection db;
        if (std::optional<std::string> error = db.Open(temporary, true)) {
            return error;
        }
        // Unsynced while it is made: one sync of the whole file follows.
        std::optional<std::string> error =
            db.Exec("PRAGMA synchronous = OFF; PRAGMA journal_mode = WAL;");
        if (!error) {
            error = db.Exec(AllSteps());
        }
        // Any failure removes the temporary file, so nothing half-made stays behind.
        if (error) {
            db.Close();
            std::error_code ec;
            fs::remove(temporary, ec);
            return error;
        }
    }  // closed: the log is checkpointed into the file and removed
    std::error_code ec;
    // No connection has the new file open, so closing this descriptor drops no lock.
    if (const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        // One fsync after the close makes the finished file durable before it gets its real name.
        const bool synced = fsync(fd) == 0;
        ::close(fd);
        if (!synced) {
            fs::remove(temporary, ec);
            return "The run library cannot be written: " + temporary.string();
        }
    }
    // A database another process linked in meanwhile is kept; this one goes.
    if (::link(temporary.c_str(), database.c_str()) != 0 && errno != EEXIST) {
        ec.assign(errno, std::generic_category());
    }
    // The temporary name goes either way; after a successful link the database name still refers
    // to the file.
    fs::remove(temporary, ec);
    return ec ? std::optional<std::string>(ec.message()) : std::nullopt;
}

// Size, time and inode of packs.json, to tell a file that was written since; "" when missing.
std::string PacksStamp(const fs::path& file) {
    // The format is size:seconds.nanoseconds:inode; for example an 812-byte file gives
    // "812:<s>.<ns>:<inode>". A rewrite through a new file changes the inode even when size and
    // time match.
    struct stat status {};
    if (stat(file.c_str(), &status) != 0) {
        return {};
    }
    return std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec) + ":" + std::to_string(status.st_ino);
}

// Stores one pack's details with an upsert statement; false when the step failed.
bool BindPack(SqliteStatement& upsert, const std::string& pack, const PackDetails& details) {
    // Reset clears the previous step, so the same statement serves every pack in a loop.
    upsert.Reset();
    upsert.Bind(1, pack);
    // A missing capacity or cell count is stored as NULL, which AllPackDetails reads back as none.
    details.NominalMah ? upsert.Bind(2, std::int64_t{*details.NominalMah}) : upsert.BindNull(2);
    details.Cells ? upsert.Bind(3, std::int64_t{*details.Cells}) : upsert.BindNull(3);
    upsert.Bind(4, std::string_view(details.FirstUse));
    (void)upsert.Step();
    // The step's result is not used; success is judged by Failed() alone.
    return !upsert.Failed();
}

}  // namespace

// Only stores the folder; Open connects.
SqliteLibraryStore::SqliteLibraryStore(fs::path dataFolder) : dataFolder_(std::move(dataFolder)) {}

SqliteLibraryStore::~SqliteLibraryStore() {
    // Disconnect changes the per-path count, which is only touched under OpenMutex.
    const std::lock_guard lock(OpenMutex());
    Disconnect();
}

fs::path SqliteLibraryStore::DatabasePath() const {
    return dataFolder_ / kLibraryDatabaseName;
}

std::unique_ptr<SqliteLibraryStore> SqliteLibraryStore::Open(const fs::path& dataFolder,
                                                             LibraryOpenReport& report) {
    // Connect runs under OpenMutex; on failure its error goes into report.Error and the caller
    // gets nullptr.
    std::unique_ptr<SqliteLibraryStore> store(new SqliteLibraryStore(dataFolder));
    const std::lock_guard lock(OpenMutex());
    if (std::optional<std::string> error = store->Connect(report)) {
        report.Error = std::move(error);
        return nullptr;
    }
    return store;
}

void SqliteLibraryStore::Disconnect() noexcept {
    for (SqliteStatement* statement :
         {&selectRuns_, &upsertRun_, &deleteRun_, &moveNote_, &deleteNote_, &upsertNote_,
          &replaceNote_, &selectNotes_, &selectRemembered_, &insertRemembered_, &selectState_,
          &upsertState_}) {
        // Statements are finalised before the close.
        statement->Finalize();
    }
    if (db_.Handle() != nullptr) {
        db_.Close();
        // The count drops with each close; at zero the entry goes, so Inspect reads the header
        // again next time.
        const auto it = ConnectionsHere().find(DatabasePath().string());
        if (it != ConnectionsHere().end() && --it->second == 0) {
            ConnectionsHere().erase(it);
        }
    }
    // Without an identity, Current() is false until the next Connect.
    identity_.reset();
}

std::optional<std::string> SqliteLibraryStore::Connect(LibraryOpenReport& report) {
    // Connect always starts from a closed store, so it also serves to reconnect.
    Disconnect();
    const fs::path path = DatabasePath();
    std::error_code ec;
    // A failure here is not reported by itself; the open below fails instead.
    fs::create_directories(dataFolder_, ec);

    // When this process holds the file open, Inspect must not open a descriptor of its own (see
    // ConnectionsHere).
    const bool openHere = ConnectionsHere().contains(path.string());
    Found found = Inspect(path, !openHere);
    std::int64_t version = 0;
    bool fresh = false;
    if (found == Found::Database) {
        // Open returns an error text on failure, which counts as Unusable.
        const Verdict verdict = db_.Open(path, false) ? Verdict::Unusable : Examine(db_, version);
        fresh = verdict == Verdict::Fresh;
        if (verdict == Verdict::Unusable) {
            db_.Close();
            // From here an unusable database is handled like a foreign file: it is set aside.
            found = Found::Foreign;
        }
    }
    // Empty, NotRegular and Foreign files are all set aside and replaced.
    if (found != Found::Database && found != Found::Missing) {
        // Only checked when no connection of this process has the file, because F_GETLK cannot see
        // this process's own locks. A file in use elsewhere is left alone and the open fails.
        if (!openHere && (LockedElsewhere(path) || LockedElsewhere(path.string() + "-shm"))) {
            return "The run library " + path.string() +
                   " is damaged, but another program still has it open; it is set aside "
                   "once that program lets go of it";
        }
        report.SetAside = SetAside(path);
        if (!report.SetAside) {
            return "The run library " + path.string() + " cannot be set aside";
        }
        // Every other store of this process now fails Current() and reconnects before its next
        // operation.
        SetAsideGeneration().fetch_add(1);
        found = Found::Missing;
    }
    if (found == Found::Missing) {
        if (std::optional<std::string> error = CreateDatabase(path)) {
            return error;
        }
        // If another process linked a database in first, this opens that one.
        if (std::optional<std::string> error = db_.Open(path, false)) {
            return error;
        }
        // A database from CreateDatabase already has the full schema, so no upgrade step runs.
        version = kSchemaVersion;
        fresh = true;
    }
    // Counted only once the open succeeded; Disconnect decrements it.
    ++ConnectionsHere()[path.string()];
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        // The device and inode let Current() notice when another process has put a different file
        // at the name.
        identity_ = FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                                 static_cast<std::uint64_t>(status.st_ino)};
    }
    // The generation at connect time; a later set-aside anywhere in the process makes it stale.
    generation_ = SetAsideGeneration().load();

    // Run on every connection: busy_timeout and synchronous apply per connection, and WAL mode
    // persists in the file.
    const std::string setup = "PRAGMA busy_timeout = " + std::to_string(kBusyTimeoutMs) +
                              "; PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;";
    if (std::optional<std::string> error = db_.Exec(setup)) {
        return error;
    }
    if (version < kSchemaVersion) {
        std::string steps = "BEGIN IMMEDIATE;";
        // Steps run from the file's version on; for example, version 2 runs steps 2 and 3 and then
        // sets user_version to 4.
        for (auto v = static_cast<std::size_t>(version); v < kSchemaSteps.size(); ++v) {
            steps += kSchemaSteps[v];
        }
        steps += "PRAGMA application_id = " + std::to_string(kApplicationId) +
                 "; PRAGMA user_version = " + std::to_string(kSchemaVersion) + "; COMMIT;";
        if (std::optional<std::string> error = db_.Exec(steps)) {
            (void)db_.Exec("ROLLBACK");
            return error;
        }
    }
    if (std::optional<std::string> error = PrepareStatements()) {
        return error;
    }
    // The write argument is false, so packs.json is merged and rewritten only when its stamp
    // differs from the one stored.
    if (!fresh) {
        // Rows typed into packs.json while no program of ours ran come in now; a file that
        // cannot be written is told at the next edit.
        (void)SyncPacks({}, false, report);
        return std::nullopt;
    }
    // Reached for a new database and for one Examine found Fresh; both are filled from packs.json.
    report.Created = true;
    const fs::path packsPath = dataFolder_ / kPacksFileName;
    // Held across the read, the import and the stamp, so no other store rewrites the file in
    // between.
    const std::lock_guard lock(PacksMutex());
    PacksFileRead packs = ReadPacksFile(packsPath);
    if (packs.Is == PacksFileRead::State::Damaged) {
        report.PacksUnreadable = true;
        // A damaged packs.json does not fail the open; it is moved aside, and report says so.
        report.PacksSetAside = SetPacksFileAside(packsPath);
        return std::nullopt;
    }
    if (packs.Is == PacksFileRead::State::Read) {
        // Import is a merge with nothing just edited, so the file's rows win.
        if (std::optional<std::string> error = Import(packs.Packs)) {
            return error;
        }
        // The file and the library agree: it is not read back before the next rewrite.
        upsertState_.Reset();
        upsertState_.Bind(1, kPacksStampName);
        // The stamp is stored without rewriting the file; a failed step here only makes the next
        // sync merge again.
        upsertState_.Bind(2, PacksStamp(packsPath));
        (void)upsertState_.Step();
    }
    return std::nullopt;
}

bool SqliteLibraryStore::Current() const {
    // Some store of this process set a file aside after this one connected.
    if (db_.Handle() == nullptr || generation_ != SetAsideGeneration().load()) {
        return false;
    }
    // Another process set the file aside: the connection holds what is no longer the library.
    struct stat status {};
    // A failed stat (the file is gone) or a different device or inode makes the connection stale.
    return stat(DatabasePath().c_str(), &status) == 0 && identity_ &&
           identity_->Device == static_cast<std::uint64_t>(status.st_dev) &&
           identity_->Inode == static_cast<std::uint64_t>(status.st_ino);
}

bool SqliteLibraryStore::Recover() {
    const std::lock_guard lock(OpenMutex());
    if (!Current()) {
        // A stale store simply reconnects; anything set aside is reported through pending_.
        return !Connect(pending_);
    }
    // A failure of a sound database (a full disk, a lock held too long) is only reported.
    SqliteConnection probe;
    std::int64_t version = 0;
    // A probe that opens cleanly and passes Examine means the failure was not damage; the error
    // stands and no retry follows.
    if (!probe.Open(DatabasePath(), false) && Examine(probe, version) == Verdict::Usable) {
        return false;
    }
    probe.Close();
    // Connect closes this store first, then sets aside the file the probe found unusable.
    return !Connect(pending_);
}

template <class Operation>
std::optional<std::string> SqliteLibraryStore::Guarded(Operation operation) {
    {
        const std::lock_guard lock(OpenMutex());
        if (!Current()) {
            if (std::optional<std::string> error = Connect(pending_)) {
                // Leaves the store closed, so the next call tries Connect again.
                Disconnect();
                return error;
            }
        }
    }
    std::optional<std::string> error = operation();
    if (error && Recover()) {
        error = operation();
    }
    return error;
}

LibraryOpenReport SqliteLibraryStore::TakeReport() {
    // Hands over everything Connect and SyncPacks noted since the last call and starts a new,
    // empty report.
    return std::exchange(pending_, LibraryOpenReport{});
}

std::optional<std::string> SqliteLibraryStore::PrepareStatements() {
    const std::string columns(kRunColumns);
    // Prepared in this order; the first failure stops the rest, and the caller then fails.
    const std::pair<SqliteStatement*, std::string> statements[] = {
        {&selectRuns_,
         "SELECT r." + columns + ", n.pack, n.note FROM runs r LEFT JOIN notes n ON n.key = r.key"},
        {&upsertRun_, "INSERT OR REPLACE INTO runs(" + columns +
                          ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14,"
                          " ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)"},
        {&deleteRun_, "DELETE FROM runs WHERE key = ?1"},
        {&moveNote_,
         "INSERT OR REPLACE INTO notes(key, pack, note)"
         " SELECT ?2, pack, note FROM notes WHERE key = ?1"},
        {&deleteNote_, "DELETE FROM notes WHERE key = ?1"},
        {&upsertNote_,
         "INSERT INTO notes(key, pack, note) VALUES(?1, coalesce(?2, ''),"
         " coalesce(?3, '')) ON CONFLICT(key) DO UPDATE SET"
         " pack = coalesce(?2, pack), note = coalesce(?3, note)"},
        {&replaceNote_, "INSERT OR REPLACE INTO notes(key, pack, note) VALUES(?1, ?2, ?3)"},
        {&selectNotes_, "SELECT key, pack, note FROM notes"},
        {&selectRemembered_, "SELECT key FROM remembered"},
        {&insertRemembered_, "INSERT OR IGNORE INTO remembered(key) VALUES(?1)"},
        {&selectState_, "SELECT value FROM state WHERE name = ?1"},
        {&upsertState_, "INSERT OR REPLACE INTO state(name, value) VALUES(?1, ?2)"},
        {&selectPacks_, "SELECT pack, nominal_mah, cells, first_use FROM packs"},
        {&upsertPack_,
         "INSERT OR REPLACE INTO packs(pack, nominal_mah, cells, first_use)"
         " VALUES(?1, ?2, ?3, ?4)"},
        {&deletePack_, "DELETE FROM packs WHERE pack = ?1"},
        {&renamePackNotes_, "UPDATE notes SET pack = ?2 WHERE pack = ?1"},
        {&renamePackDetails_,
         "INSERT OR IGNORE INTO packs(pack, nominal_mah, cells, first_use)"
         " SELECT ?2, nominal_mah, cells, first_use FROM packs WHERE pack = ?1"},
        {&selectAlerts_, "SELECT key, time, text FROM run_alerts ORDER BY key, seq"},
        {&selectAlertKeys_, "SELECT DISTINCT key FROM run_alerts"},
        {&deleteAlerts_, "DELETE FROM run_alerts WHERE key = ?1"},
        {&insertAlert_, "INSERT INTO run_alerts(key, seq, time, text) VALUES(?1, ?2, ?3, ?4)"},
        // A renamed file's alerts replace what its new name had, as its pack and note do.
        {&clearMoveTarget_,
         "DELETE FROM run_alerts WHERE key = ?2 AND EXISTS"
         "(SELECT 1 FROM run_alerts WHERE key = ?1)"},
        {&moveAlerts_, "UPDATE run_alerts SET key = ?2 WHERE key = ?1"},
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
    (void)Guarded([&] { return ReadRuns(runs); });
    return runs;
}

std::optional<std::string> SqliteLibraryStore::ReadRuns(std::vector<LibraryRun>& runs) {
    runs.clear();
    selectRuns_.Reset();
    // Step is false both at the end and on an error; Failed() below tells the two apart.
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
        // Stored as 0 or 1, and read back as non-zero.
        m.complete = s.Int(21) != 0;
        m.declared_samples = static_cast<std::int32_t>(s.Int(22));
        // Pack and note come from the join, at indices 23 and 24.
        run.User = {s.Text(kPackColumn), s.Text(kPackColumn + 1)};
        runs.push_back(std::move(run));
    }
    const bool failed = selectRuns_.Failed();
    selectRuns_.Reset();
    if (failed) {
        return db_.ErrorText();
    }
    // Alerts are added only after every run row is in the vector, so the pointers taken by
    // ReadAlertsInto stay valid.
    return ReadAlertsInto(runs);
}

std::optional<std::string> SqliteLibraryStore::ReadAlertsInto(std::vector<LibraryRun>& runs) {
    // Most runs raise none: the rows are looked up by key only once an alert is there.
    std::unordered_map<std::string_view, LibraryRun*> byKey;
    selectAlerts_.Reset();
    while (selectAlerts_.Step()) {
        // The index is built only at the first alert row; the string_view keys point into the
        // runs' own Key strings.
        if (byKey.empty()) {
            byKey.reserve(runs.size());
            for (LibraryRun& run : runs) {
                byKey.emplace(run.Key, &run);
            }
        }
        // Alerts whose key has no run row are skipped here but stay in the table and in
        // packs.json.
        if (const auto run = byKey.find(selectAlerts_.Text(0)); run != byKey.end()) {
            // ORDER BY key, seq yields each run's alerts in stored order.
            run->second->Alerts.push_back({selectAlerts_.Text(1), selectAlerts_.Text(2)});
        }
    }
    const bool failed = selectAlerts_.Failed();
    selectAlerts_.Reset();
    return failed ? std::optional<std::string>(db_.ErrorText()) : std::nullopt;
}

std::optional<std::string> SqliteLibraryStore::ReadAllAlerts(
    std::map<std::string, std::vector<RunAlert>>& alerts) {
    alerts.clear();
    selectAlerts_.Reset();
    while (selectAlerts_.Step()) {
        // Unlike ReadAlertsInto, keys without a run are kept, so packs.json keeps them too.
        alerts[selectAlerts_.Text(0)].push_back({selectAlerts_.Text(1), selectAlerts_.Text(2)});
    }
    const bool failed = selectAlerts_.Failed();
    selectAlerts_.Reset();
    return failed ? std::optional<std::string>(db_.ErrorText()) : std::nullopt;
}

bool SqliteLibraryStore::ReplaceAlerts(const std::string& key,
                                       const std::vector<RunAlert>& alerts) {
    // Opens no transaction of its own; each caller holds one and rolls back on false.
    deleteAlerts_.Reset();
    deleteAlerts_.Bind(1, key);
    (void)deleteAlerts_.Step();
    if (deleteAlerts_.Failed()) {
        return false;
    }
    std::int64_t seq = 0;
    for (const RunAlert& alert : alerts) {
        insertAlert_.Reset();
        insertAlert_.Bind(1, key);
        // seq counts from 0 in list order, so the list reads back in the same order.
        insertAlert_.Bind(2, seq++);
        insertAlert_.Bind(3, std::string_view(alert.Time));
        insertAlert_.Bind(4, std::string_view(alert.Text));
        (void)insertAlert_.Step();
        if (insertAlert_.Failed()) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> SqliteLibraryStore::RememberedFiles() {
    std::vector<std::string> keys;
    (void)Guarded([&] { return ReadRemembered(keys); });
    return keys;
}

std::optional<std::string> SqliteLibraryStore::ReadRemembered(std::vector<std::string>& keys) {
    keys.clear();
    selectRemembered_.Reset();
    while (selectRemembered_.Step()) {
        keys.push_back(selectRemembered_.Text(0));
    }
    const bool failed = selectRemembered_.Failed();
    selectRemembered_.Reset();
    return failed ? std::optional<std::string>(db_.ErrorText()) : std::nullopt;
}

std::optional<std::string> SqliteLibraryStore::RememberFile(const std::string& key) {
    bool added = false;
    if (std::optional<std::string> error = Guarded([&] {
            insertRemembered_.Reset();
            insertRemembered_.Bind(1, key);
            (void)insertRemembered_.Step();
            // OR IGNORE inserts nothing for a key already remembered; changes() is then 0 and
            // packs.json is left alone.
            added = sqlite3_changes(db_.Handle()) > 0;
            return insertRemembered_.Failed() ? std::optional<std::string>(db_.ErrorText())
                                              : std::nullopt;
        })) {
        return error;
    }
    // The sync runs outside Guarded, so it uses the connection as it stands after the operation.
    return added ? SyncPacks({}, true, pending_) : std::nullopt;
}

std::optional<std::string> SqliteLibraryStore::Apply(const IndexUpdate& update) {
    if (std::optional<std::string> error = Guarded([&] { return StoreRuns(update); })) {
        return error;
    }
    // Only moves change keys that packs.json holds; run rows themselves are not in the file.
    return update.Moved.empty() ? std::nullopt : SyncPacks({}, true, pending_);
}

std::optional<std::string> SqliteLibraryStore::StoreRuns(const IndexUpdate& update) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    bool failed = false;
    // Moves, removals and reads all go into one transaction, so a failure leaves none of them
    // applied.
    for (const auto& [from, to] : update.Moved) {
        moveNote_.Reset();
        moveNote_.Bind(1, from);
        moveNote_.Bind(2, to);
        (void)moveNote_.Step();
        deleteNote_.Reset();
        deleteNote_.Bind(1, from);
        (void)deleteNote_.Step();
        // Failures are collected while the loops go on; the whole transaction is rolled back at
        // the end.
        failed = failed || moveNote_.Failed() || deleteNote_.Failed();
        // The target's alerts are cleared first because moving onto keys that already have alerts
        // would clash on (key, seq). For example, from has seq 0 and 1, and to has seq 0.
        for (SqliteStatement* statement : {&clearMoveTarget_, &moveAlerts_}) {
            statement->Reset();
            statement->Bind(1, from);
            statement->Bind(2, to);
            (void)statement->Step();
            failed = failed || statement->Failed();
        }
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
        s.Bind(22, std::int64_t{m.complete ? 1 : 0});
        s.Bind(23, std::int64_t{m.declared_samples});
        (void)s.Step();
        failed = failed || s.Failed();
    }
    // The error text is taken before the rollback, which would replace it.
    if (failed) {
        std::string error = db_.ErrorText();
        Rollback();
        return error;
    }
    return Commit();
}

std::optional<std::string> SqliteLibraryStore::SetPackNote(const std::vector<std::string>& keys,
                                                           const std::optional<std::string>& pack,
                                                           const std::optional<std::string>& note) {
    if (std::optional<std::string> error = Guarded([&] { return StoreNotes(keys, pack, note); })) {
        return error;
    }
    // The edited keys are passed on, so a packs.json changed by hand meanwhile does not overwrite
    // these keys.
    return SyncPacks(keys, true, pending_);
}

std::optional<std::string> SqliteLibraryStore::SetRunAlerts(const std::string& key,
                                                            const std::vector<RunAlert>& alerts) {
    if (std::optional<std::string> error = Guarded([&]() -> std::optional<std::string> {
            if (std::optional<std::string> begun = db_.Exec("BEGIN IMMEDIATE")) {
                return begun;
            }
            if (!ReplaceAlerts(key, alerts)) {
                std::string failed = db_.ErrorText();
                Rollback();
                return failed;
            }
            return Commit();
        })) {
        return error;
    }
    // Only this key's list is protected from the file's version during the merge.
    return SyncPacks({key}, true, pending_);
}

std::optional<std::string> SqliteLibraryStore::StoreNotes(const std::vector<std::string>& keys,
                                                          const std::optional<std::string>& pack,
                                                          const std::optional<std::string>& note) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    for (const std::string& key : keys) {
        upsertNote_.Reset();
        upsertNote_.Bind(1, key);
        // A missing pack or note binds NULL, which leaves that field as stored.
        pack ? upsertNote_.Bind(2, std::string_view(*pack)) : upsertNote_.BindNull(2);
        note ? upsertNote_.Bind(3, std::string_view(*note)) : upsertNote_.BindNull(3);
        (void)upsertNote_.Step();
        // The first failure rolls back the whole batch; no key is half set.
        if (upsertNote_.Failed()) {
            std::string error = db_.ErrorText();
            Rollback();
            return error;
        }
    }
    return Commit();
}

PackDetailsByName SqliteLibraryStore::AllPackDetails() {
    PackDetailsByName all;
    selectPacks_.Reset();
    while (selectPacks_.Step()) {
        const SqliteStatement& s = selectPacks_;
        // operator[] creates the entry, so every row gives a pack even when both numbers are NULL.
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
    if (std::optional<std::string> error =
            Guarded([&] { return StorePackDetails(pack, details); })) {
        return error;
    }
    // The pack's name is passed as edited, so the file's older details for it do not win in the
    // merge.
    return SyncPacks({}, true, pending_, {pack});
}

std::optional<std::string> SqliteLibraryStore::StorePackDetails(const std::string& pack,
                                                                const PackDetails& details) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    bool stored = false;
    // Empty details remove the row instead of storing one with nothing in it.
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
    return Commit();
}

std::optional<std::string> SqliteLibraryStore::RenamePack(const std::string& from,
                                                          const std::string& to) {
    // Rows typed into packs.json meanwhile are taken in first, so the rename reaches them too.
    if (std::optional<std::string> error = Guarded([&] {
            // Run before the rename with write false, so keys typed into the file by hand are
            // renamed as well.
            if (std::optional<std::string> synced = SyncPacks({}, false, pending_)) {
                return synced;
            }
            return StoreRename(from, to);
        })) {
        return error;
    }
    // Always written, since the rename changes pack names both in notes and in details.
    return WritePacks();
}

std::optional<std::string> SqliteLibraryStore::StoreRename(const std::string& from,
                                                           const std::string& to) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    bool failed = false;
    // Notes are renamed first, then details copied. For example, renaming "A" to "B" when "B" has
    // details keeps B's; A's row is then deleted either way.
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
    return Commit();
}

std::optional<std::string> SqliteLibraryStore::Import(const PacksFile& packs) {
    return Merge(packs, {}, {});
}

std::optional<std::string> SqliteLibraryStore::Merge(const PacksFile& packs,
                                                     const std::vector<std::string>& justEdited,
                                                     const std::set<std::string>& editedPacks) {
    if (std::optional<std::string> error = db_.Exec("BEGIN IMMEDIATE")) {
        return error;
    }
    // Keys just edited keep the database's value and are never dropped by the merge.
    const std::set<std::string> edited(justEdited.begin(), justEdited.end());
    // A row the file no longer holds was taken out by hand.
    std::vector<std::string> dropped;
    selectNotes_.Reset();
    while (selectNotes_.Step()) {
        std::string key = selectNotes_.Text(0);
        // A key in the database but not in the file, and not just edited, was removed from
        // packs.json by hand, so its note goes.
        if (!packs.Notes.contains(key) && !edited.contains(key)) {
            dropped.push_back(std::move(key));
        }
    }
    bool failed = selectNotes_.Failed();
    selectNotes_.Reset();
    for (const std::string& key : dropped) {
        deleteNote_.Reset();
        deleteNote_.Bind(1, key);
        (void)deleteNote_.Step();
        failed = failed || deleteNote_.Failed();
    }
    for (const auto& [key, user] : packs.Notes) {
        if (edited.contains(key)) {
            continue;
        }
        replaceNote_.Reset();
        replaceNote_.Bind(1, key);
        replaceNote_.Bind(2, std::string_view(user.Pack));
        replaceNote_.Bind(3, std::string_view(user.Note));
        (void)replaceNote_.Step();
        failed = failed || replaceNote_.Failed();
    }
    for (const auto& [pack, details] : packs.Packs) {
        if (editedPacks.contains(pack)) {
            continue;
        }
        failed = failed || !BindPack(upsertPack_, pack, details);
    }
    // Remembered keys are only added, never taken out, by a merge.
    for (const std::string& key : packs.Remembered) {
        insertRemembered_.Reset();
        insertRemembered_.Bind(1, key);
        (void)insertRemembered_.Step();
        failed = failed || insertRemembered_.Failed();
    }
    // The alerts follow the same rules within the same transaction.
    failed = failed || !MergeAlerts(packs, edited);
    if (failed) {
        std::string error = db_.ErrorText();
        Rollback();
        return error;
    }
    return Commit();
}

bool SqliteLibraryStore::MergeAlerts(const PacksFile& packs, const std::set<std::string>& edited) {
    // As with notes, the file's lists win, and a list taken out of it leaves the library.
    std::vector<std::string> dropped;
    selectAlertKeys_.Reset();
    while (selectAlertKeys_.Step()) {
        std::string key = selectAlertKeys_.Text(0);
        // Same rule as for notes: a key missing from the file and not just edited loses its
        // alerts.
        if (!packs.Alerts.contains(key) && !edited.contains(key)) {
            dropped.push_back(std::move(key));
        }
    }
    const bool listed = !selectAlertKeys_.Failed();
    selectAlertKeys_.Reset();
    if (!listed) {
        return false;
    }
    for (const std::string& key : dropped) {
        if (!ReplaceAlerts(key, {})) {
            return false;
        }
    }
    for (const auto& [key, alerts] : packs.Alerts) {
        // The file's list replaces the stored one, except for keys just edited.
        if (!edited.contains(key) && !ReplaceAlerts(key, alerts)) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> SqliteLibraryStore::SyncPacks(const std::vector<std::string>& justEdited,
                                                         bool write, LibraryOpenReport& report,
                                                         const std::set<std::string>& editedPacks) {
    const std::lock_guard lock(PacksMutex());
    const fs::path file = dataFolder_ / kPacksFileName;
    const std::string stamp = PacksStamp(file);
    selectState_.Reset();
    selectState_.Bind(1, kPacksStampName);
    // No stored stamp reads as "", so any existing file differs from it and is merged.
    const std::string written = selectState_.Step() ? selectState_.Text(0) : std::string();
    selectState_.Reset();
    // A missing file has an empty stamp and is not read; the caller's write decides whether it is
    // made.
    if (!stamp.empty() && stamp != written) {
        const PacksFileRead read = ReadPacksFile(file);
        if (read.Is == PacksFileRead::State::Read) {
            if (std::optional<std::string> error = Merge(read.Packs, justEdited, editedPacks)) {
                return error;
            }
        } else if (read.Is == PacksFileRead::State::Damaged) {
            report.PacksUnreadable = true;
            report.PacksSetAside = SetPacksFileAside(file);
            if (!report.PacksSetAside) {
                return "packs.json cannot be read and cannot be set aside";
            }
        }
        // After a merge or a set-aside the file is always rewritten, so file and database agree
        // again.
        write = true;
    }
    return write ? WritePacks() : std::nullopt;
}

std::optional<std::string> SqliteLibraryStore::WritePacks() {
    // Read outside any transaction; each select sees its own snapshot of the data.
    PacksFile packs;
    selectNotes_.Reset();
    while (selectNotes_.Step()) {
        packs.Notes[selectNotes_.Text(0)] = {selectNotes_.Text(1), selectNotes_.Text(2)};
    }
    selectNotes_.Reset();
    if (std::optional<std::string> error = ReadRemembered(packs.Remembered)) {
        return error;
    }
    packs.Packs = AllPackDetails();
    if (std::optional<std::string> error = ReadAllAlerts(packs.Alerts)) {
        return error;
    }
    const fs::path file = dataFolder_ / kPacksFileName;
    // On failure the old stamp stays, so the next sync merges again whatever the file holds then.
    if (std::optional<std::string> error = WritePacksFile(file, packs)) {
        return error;
    }
    upsertState_.Reset();
    upsertState_.Bind(1, kPacksStampName);
    // Taken after the write, so the next SyncPacks finds a match and skips the merge.
    upsertState_.Bind(2, PacksStamp(file));
    (void)upsertState_.Step();
    return upsertState_.Failed() ? std::optional<std::string>(db_.ErrorText()) : std::nullopt;
}

std::optional<std::string> SqliteLibraryStore::Commit() {
    if (std::optional<std::string> error = db_.Exec("COMMIT")) {
        // A failed COMMIT can leave the transaction open; the rollback ends it before the error is
        // returned.
        Rollback();
        return error;
    }
    return std::nullopt;
}

void SqliteLibraryStore::Rollback() noexcept {
    (void)db_.Exec("ROLLBACK");
}

}  // namespace volt
