#pragma once
// The run library's index in SQLite at Data/library.sqlite: the rows of the run files, the
// user's pack names and notes and the details of packs, and the files remembered outside the
// data folder. Write-ahead log, and every commit synced, so an edit the user made is on the disk
// when the call returns.
// The schema says its version (PRAGMA user_version) and is brought up one step per version.
// A file that SQLite cannot read, that fails its quick check, or that belongs to another
// program is set aside under a new name, never repaired in place, and the index is built anew:
// packs, notes and details come back from "packs.json", which every change rewrites.
//
// One store per thread: each holds its own connection and its prepared statements.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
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
    bool Created = false;              // a new database, filled from packs.json where there was one
    std::optional<std::string> Error;  // the database could not be opened or made at all
};

class SqliteLibraryStore final : public LibraryStore {
  public:
    // Opens or makes dataFolder/library.sqlite; null with report.Error when neither works.
    [[nodiscard]] static std::unique_ptr<SqliteLibraryStore> Open(
        const std::filesystem::path& dataFolder, LibraryOpenReport& report);
    ~SqliteLibraryStore() override;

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

  private:
    explicit SqliteLibraryStore(std::filesystem::path dataFolder);
    [[nodiscard]] std::optional<std::string> PrepareStatements();
    [[nodiscard]] std::optional<std::string> Import(const PacksFile& packs);
    [[nodiscard]] std::optional<std::string> WritePacks();
    [[nodiscard]] std::optional<std::string> Commit();
    void Rollback() noexcept;

    std::filesystem::path dataFolder_;
    SqliteConnection db_;
    SqliteStatement selectRuns_;
    SqliteStatement upsertRun_;
    SqliteStatement deleteRun_;
    SqliteStatement moveNote_;
    SqliteStatement deleteNote_;
    SqliteStatement upsertNote_;
    SqliteStatement selectNotes_;
    SqliteStatement selectRemembered_;
    SqliteStatement insertRemembered_;
    SqliteStatement selectPacks_;
    SqliteStatement upsertPack_;
    SqliteStatement deletePack_;
    SqliteStatement renamePackNotes_;
    SqliteStatement renamePackDetails_;
};

}  // namespace volt
