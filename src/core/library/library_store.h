#pragma once
// Where the run library keeps its rows and the user's pack names and notes. The run files are
// the truth for everything but packs and notes; a store is an index of them that can always be
// built again. The SQLite store (store/sqlite_library_store) is the program's; the tests of the
// index logic use one in memory.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "compare/pack_details.h"
#include "library/library_run.h"

namespace volt {

// One batch of changes after the folders were looked at, applied all or nothing.
struct IndexUpdate {
    std::vector<LibraryRun> Read;   // added or read again; their User field is not stored
    std::vector<std::string> Gone;  // keys of files that are no longer there
    // A file that was renamed takes its pack and note along: from key, to key.
    std::vector<std::pair<std::string, std::string>> Moved;

    [[nodiscard]] bool Empty() const noexcept {
        return Read.empty() && Gone.empty() && Moved.empty();
    }
};

class LibraryStore {
  public:
    virtual ~LibraryStore() = default;

    // Every row with its pack and note.
    [[nodiscard]] virtual std::vector<LibraryRun> Runs() = 0;
    // Keys of the files outside the data folder that the user opened or saved.
    [[nodiscard]] virtual std::vector<std::string> RememberedFiles() = 0;

    // Each returns the error text of a write that failed; nothing on success.
    [[nodiscard]] virtual std::optional<std::string> RememberFile(const std::string& key) = 0;
    [[nodiscard]] virtual std::optional<std::string> Apply(const IndexUpdate& update) = 0;
    // The user's edit of one or many rows: a pack, a note or both; it is on the disk when this
    // returns.
    [[nodiscard]] virtual std::optional<std::string> SetPackNote(
        const std::vector<std::string>& keys, const std::optional<std::string>& pack,
        const std::optional<std::string>& note) = 0;

    // The details the user gave packs, by pack name.
    [[nodiscard]] virtual PackDetailsByName AllPackDetails() = 0;
    // Empty details remove the pack's.
    [[nodiscard]] virtual std::optional<std::string> SetPackDetails(const std::string& pack,
                                                                    const PackDetails& details) = 0;
    // Every run of pack from becomes one of pack to, in one step; a pack of that name that
    // exists already takes them in (its details stay; from's go when it had none).
    [[nodiscard]] virtual std::optional<std::string> RenamePack(const std::string& from,
                                                                const std::string& to) = 0;
    // The alerts a run raised, kept with its pack and note (and moving with them when the file
    // is renamed); they replace what the key had. On the disk when this returns.
    [[nodiscard]] virtual std::optional<std::string> SetRunAlerts(
        const std::string& key, const std::vector<RunAlert>& alerts) = 0;
};

}  // namespace volt
