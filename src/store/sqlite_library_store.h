#pragma once
// The run library's index in SQLite at Data/library.sqlite: the rows of the run files, the
// user's pack names and notes, the details of packs, the alerts each run raised, and the files
// remembered outside the
// data folder. Write-ahead log, and every commit synced, so an edit the user made is on the disk
// when the call returns.
// The schema says its version (PRAGMA user_version) and is brought up one step per version.
// Anything at the name that is no regular file, an empty file, a file that is no database of
// this program's (not even opened then), one that SQLite cannot read or that fails its quick
// check is set aside under a new name, never repaired in place, and the index is built anew:
// packs, notes, the details of packs and the alerts come back from "packs.json", which every
// change rewrites. That holds while the program runs as well: a write that fails on a database
// found damaged sets it aside and is done again on the new one. A database another process still
// uses (its write-ahead log is live) is left alone, so nobody removes a log that a connection
// still writes.
//
// packs.json may be edited by hand: before it is written again, a file that changed since the
// library last wrote it is read back, and its rows win over the library's but for the rows of
// the edit being stored. A packs.json that cannot be read is set aside as packs.damaged.json.
//
// One store per thread: each holds its own connection and its prepared statements.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_store.h"
#include "store/sqlite_statement.h"

namespace volt {

struct PacksFile;

inline constexpr std::string_view kLibraryDatabaseName = "library.sqlite";

struct LibraryOpenReport {
    // Where a damaged or foreign database was put; the window says so once.
    std::optional<std::filesystem::path> SetAside;
    bool Created = false;  // a new database, filled from packs.json where there was one
    // packs.json could not be read (when the packs were to come back from it, or when it was
    // read back before a rewrite); where it was put, when it could be renamed.
    bool PacksUnreadable = false;
    std::optional<std::filesystem::path> PacksSetAside;
    std::optional<std::string> Error;  // the database could not be opened or made at all
};

class SqliteLibraryStore final : public LibraryStore {
  public:
    // Opens or makes dataFolder/library.sqlite; null with report.Error when neither works.
    [[nodiscard]] static std::unique_ptr<SqliteLibraryStore> Open(
        const std::filesystem::path& dataFolder, LibraryOpenReport& report);
    ~SqliteLibraryStore() override;
    SqliteLibraryStore(const SqliteLibraryStore&) = delete;
    SqliteLibraryStore& operator=(const SqliteLibraryStore&) = delete;

    std::vector<LibraryRun> Runs() override;
    std::vector<std::string> RememberedFiles() override;
    std::optional<std::string> RememberFile(const std::string& key) override;
    std::optional<std::string> Apply(const IndexUpdate& update) override;
    std::optional<std::string> SetPackNote(const std::vector<std::string>& keys,
                                           const std::optional<std::string>& pack,
                                           const std::optional<std::string>& note) override;
    PackDetailsByName AllPackDetails() override;
    std::optional<std::string> SetPackDetails(const std::string& pack,
                                              const PackDetails& details) override;
    std::optional<std::string> RenamePack(const std::string& from, const std::string& to) override;
    std::optional<std::string> SetRunAlerts(const std::string& key,
                                            const std::vector<RunAlert>& alerts) override;

    // What happened since the store was opened or last asked: a database found damaged and
    // built again (its rows are then to be read again from the run files), a packs.json that
    // could not be read.
    [[nodiscard]] LibraryOpenReport TakeReport();

  private:
    struct FileIdentity {
        std::uint64_t Device = 0;
        std::uint64_t Inode = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };

    explicit SqliteLibraryStore(std::filesystem::path dataFolder);
    [[nodiscard]] std::filesystem::path DatabasePath() const;
    // Both under the process's open lock.
    [[nodiscard]] std::optional<std::string> Connect(LibraryOpenReport& report);
    void Disconnect() noexcept;
    [[nodiscard]] bool Current() const;
    // After a failed operation: true when the database was found damaged and made anew.
    [[nodiscard]] bool Recover();
    template <class Operation>
    [[nodiscard]] std::optional<std::string> Guarded(Operation operation);

    [[nodiscard]] std::optional<std::string> PrepareStatements();
    [[nodiscard]] std::optional<std::string> ReadRuns(std::vector<LibraryRun>& runs);
    [[nodiscard]] std::optional<std::string> ReadRemembered(std::vector<std::string>& keys);
    [[nodiscard]] std::optional<std::string> ReadAlertsInto(std::vector<LibraryRun>& runs);
    [[nodiscard]] std::optional<std::string> ReadAllAlerts(
        std::map<std::string, std::vector<RunAlert>>& alerts);
    // Inside a transaction; false when a step failed.
    [[nodiscard]] bool ReplaceAlerts(const std::string& key, const std::vector<RunAlert>& alerts);
    [[nodiscard]] bool MergeAlerts(const PacksFile& packs, const std::set<std::string>& edited);
    [[nodiscard]] std::optional<std::string> StoreRuns(const IndexUpdate& update);
    [[nodiscard]] std::optional<std::string> StoreNotes(const std::vector<std::string>& keys,
                                                        const std::optional<std::string>& pack,
                                                        const std::optional<std::string>& note);
    [[nodiscard]] std::optional<std::string> Import(const PacksFile& packs);
    // The file's rows win but for the notes of `justEdited` and the details of `editedPacks`.
    [[nodiscard]] std::optional<std::string> Merge(const PacksFile& packs,
                                                   const std::vector<std::string>& justEdited,
                                                   const std::set<std::string>& editedPacks);
    [[nodiscard]] std::optional<std::string> StorePackDetails(const std::string& pack,
                                                              const PackDetails& details);
    [[nodiscard]] std::optional<std::string> StoreRename(const std::string& from,
                                                         const std::string& to);
    // Reads packs.json back when it changed since the library wrote it, then writes it when
    // anything changed or `write`.
    [[nodiscard]] std::optional<std::string> SyncPacks(
        const std::vector<std::string>& justEdited, bool write, LibraryOpenReport& report,
        const std::set<std::string>& editedPacks = {});
    [[nodiscard]] std::optional<std::string> WritePacks();
    [[nodiscard]] std::optional<std::string> Commit();
    void Rollback() noexcept;

    std::filesystem::path dataFolder_;
    SqliteConnection db_;
    std::optional<FileIdentity> identity_;  // the file the connection has open
    std::uint64_t generation_ = 0;          // of the process's set-asides, at connecting
    LibraryOpenReport pending_;
    SqliteStatement selectRuns_;
    SqliteStatement upsertRun_;
    SqliteStatement deleteRun_;
    SqliteStatement moveNote_;
    SqliteStatement deleteNote_;
    SqliteStatement upsertNote_;
    SqliteStatement replaceNote_;
    SqliteStatement selectNotes_;
    SqliteStatement selectRemembered_;
    SqliteStatement insertRemembered_;
    SqliteStatement selectState_;
    SqliteStatement upsertState_;
    SqliteStatement selectPacks_;
    SqliteStatement upsertPack_;
    SqliteStatement deletePack_;
    SqliteStatement renamePackNotes_;
    SqliteStatement renamePackDetails_;
    SqliteStatement selectAlerts_;
    SqliteStatement selectAlertKeys_;
    SqliteStatement deleteAlerts_;
    SqliteStatement insertAlert_;
    SqliteStatement clearMoveTarget_;
    SqliteStatement moveAlerts_;
};

}  // namespace volt
