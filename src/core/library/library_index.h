#pragma once
// Bringing the library's index up to date with the folders: the run files in the data folder
// and in its "Runs" folder, and the files the user opened or saved elsewhere. A file is read
// again only when its size or modification time changed; a file that vanished while one of the
// same run appeared was renamed and keeps its pack, note and alerts.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_run.h"
#include "library/library_store.h"

namespace volt {

inline constexpr std::string_view kRunsFolder = "Runs";

[[nodiscard]] std::string LibraryKey(const std::filesystem::path& dataFolder,
                                     const std::filesystem::path& file);
[[nodiscard]] std::filesystem::path LibraryFilePath(const std::filesystem::path& dataFolder,
                                                    std::string_view key);

[[nodiscard]] bool HasRunFileExtension(const std::filesystem::path& file);
[[nodiscard]] std::optional<FileStamp> StampOf(const std::filesystem::path& file);

// The run files (".CGM" in any case) in the data folder and its "Runs" folder, and those of the
// remembered keys that still exist, each once.
[[nodiscard]] std::vector<ListedFile> ListRunFiles(const std::filesystem::path& dataFolder,
                                                   const std::vector<std::string>& remembered);

struct RescanPlan {
    std::vector<ListedFile> ToRead;  // new, or size or time changed
    std::vector<std::string> Gone;
};

[[nodiscard]] RescanPlan PlanRescan(const std::vector<ListedFile>& listed,
                                    const std::vector<LibraryRun>& indexed);

// The row of one run file, or nothing when it is not a run file (or no longer there).
[[nodiscard]] std::optional<LibraryRun> ReadLibraryRun(const std::filesystem::path& dataFolder,
                                                       const ListedFile& file);

// Which gone rows that carry a pack, a note or alerts reappear among the rows read: the same
// size, header and summary.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> MatchRenames(
    const std::vector<LibraryRun>& gone, const std::vector<LibraryRun>& read);

struct IndexProgress {
    // Called after each file read, from the thread that runs the update.
    std::function<void(std::size_t done, std::size_t total)> Report;
    // Set from any thread to stop before the next file; nothing is stored then.
    const std::atomic<bool>* Cancel = nullptr;
};

struct IndexResult {
    std::size_t Read = 0;  // run files read
    std::size_t Gone = 0;
    std::optional<std::string> Error;  // the store's text of a write that failed
    bool Cancelled = false;
    bool Stored = false;  // a batch was written: rows read before it are out of date
};

// Lists the folders, reads what changed and stores it in one batch.
IndexResult UpdateLibraryIndex(LibraryStore& store, const std::filesystem::path& dataFolder,
                               const IndexProgress& progress = {});
// The same against the store's rows, which the caller has just read (store.Runs()): a caller
// that shows them reads them again only when the result says a batch was stored.
IndexResult UpdateLibraryIndexAgainst(LibraryStore& store, const std::filesystem::path& dataFolder,
                                      const std::vector<LibraryRun>& indexed,
                                      const IndexProgress& progress = {});

}  // namespace volt
