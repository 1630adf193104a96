/*
 * Keeps the library index in step with the run files on disk. ListRunFiles stats the files in the
 * Runs folder, the data folder and the remembered keys, and PlanRescan compares their stamps with
 * the indexed rows. UpdateLibraryIndexAgainst reads the changed files, counts former run files
 * that no longer read as gone, and pairs gone rows with rows read to carry renames over. It then
 * hands everything to the store in one Apply.
 */
#include "library/library_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

#include "common/cp1252.h"
#include "common/local_clock.h"
#include "library/run_start.h"

namespace volt {
namespace fs = std::filesystem;

namespace {

// Everything but the key and the modification time must match, so a file renamed or copied with
// its run unchanged pairs with its old row.
bool SameRun(const LibraryRun& a, const LibraryRun& b) {
    return a.Stamp.Size == b.Stamp.Size && a.Channel == b.Channel && a.Mode == b.Mode &&
           a.BatteryType == b.BatteryType && a.Title == b.Title && a.Summary == b.Summary;
}

// The run files directly in folder, keyed prefix + name. One stat per file: listing a library
// of thousands of runs that changed nowhere should cost what `ls -l` of its folder costs.
void ListFolder(const fs::path& folder, std::string_view prefix, std::vector<ListedFile>& listed) {
    // The error-code forms throw nothing: a missing or unreadable folder lists nothing, and an
    // error while advancing ends the listing with what was found so far.
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const fs::path& file = it->path();
        if (!HasRunFileExtension(file)) {
            continue;
        }
        if (std::optional<FileStamp> stamp = StampOf(file)) {
            std::string key(prefix);
            key += file.filename().generic_string();
            listed.push_back({std::move(key), *stamp});
        }
    }
}

}  // namespace

std::string LibraryKey(const fs::path& dataFolder, const fs::path& file) {
    const fs::path absolute = fs::absolute(file).lexically_normal();
    const fs::path data = fs::absolute(dataFolder).lexically_normal();
    const fs::path relative = absolute.lexically_relative(data);
    // The key is relative only inside the data folder. Under /d, /d/Runs/a.CGM gives "Runs/a.CGM",
    // while /e/a.CGM gives "../e/a.CGM", which begins with "..", so the absolute path is kept. An
    // empty result (no common root) or "." also falls back to the absolute path.
    if (!relative.empty() && *relative.begin() != ".." && relative != ".") {
        return relative.generic_string();
    }
    return absolute.generic_string();
}

fs::path LibraryFilePath(const fs::path& dataFolder, std::string_view key) {
    const fs::path path{std::string(key)};
    return path.is_absolute() ? path : dataFolder / path;
}

bool HasRunFileExtension(const fs::path& file) {
    std::string extension = file.extension().string();
    // Upper-cases ASCII letters only, so .cgm, .Cgm and .CGM all match. A file named just ".cgm"
    // has no extension and is not a run file.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return extension == ".CGM";
}

std::optional<FileStamp> StampOf(const fs::path& file) {
    // One stat for the kind, the size and the time, following links as the listing does.
    struct stat status {};
    // Directories, broken links and other non-regular entries give no stamp, which also drops them
    // from every listing.
    if (stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
    return FileStamp{static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * kNanosecondsPerSecond +
                         static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

std::vector<ListedFile> ListRunFiles(const fs::path& dataFolder,
                                     const std::vector<std::string>& remembered) {
    std::vector<ListedFile> listed;
    // The two folders' keys differ by their prefix; only a remembered key may repeat one.
    ListFolder(dataFolder / kRunsFolder, std::string(kRunsFolder) + "/", listed);
    ListFolder(dataFolder, "", listed);
    if (remembered.empty()) {
        return listed;
    }
    std::set<std::string> seen;
    for (const ListedFile& file : listed) {
        seen.insert(file.Key);
    }
    // A remembered key already listed is skipped, and inserting it into seen also drops a repeat
    // among the remembered keys. A remembered file that is now missing is left out, and its
    // extension is not checked.
    for (const std::string& key : remembered) {
        if (seen.contains(key)) {
            continue;
        }
        if (std::optional<FileStamp> stamp = StampOf(LibraryFilePath(dataFolder, key))) {
            seen.insert(key);
            listed.push_back({key, *stamp});
        }
    }
    return listed;
}

RescanPlan PlanRescan(const std::vector<ListedFile>& listed,
                      const std::vector<LibraryRun>& indexed) {
    std::unordered_map<std::string_view, const FileStamp*> known;
    known.reserve(indexed.size());
    for (const LibraryRun& run : indexed) {
        known.emplace(run.Key, &run.Stamp);
    }
    RescanPlan plan;
    std::unordered_set<std::string_view> present;
    present.reserve(listed.size());
    for (const ListedFile& file : listed) {
        present.insert(file.Key);
        const auto it = known.find(file.Key);
        // A key new to the index, or one with a different size or time, is read again. An
        // unchanged stamp keeps the old row as it is.
        if (it == known.end() || !(*it->second == file.Stamp)) {
            plan.ToRead.push_back(file);
        }
    }
    for (const LibraryRun& run : indexed) {
        if (!present.contains(run.Key)) {
            plan.Gone.push_back(run.Key);
        }
    }
    return plan;
}

std::optional<LibraryRun> ReadLibraryRun(const fs::path& dataFolder, const ListedFile& file) {
    const fs::path path = LibraryFilePath(dataFolder, file.Key);
    RunFileSummary read = SummariseRunFile(path);
    if (!read.IsRunFile) {
        return std::nullopt;
    }
    LibraryRun run;
    run.Key = file.Key;
    run.Stamp = file.Stamp;
    run.Channel = read.Header.Channel;
    run.Mode = read.Header.Mode;
    run.BatteryType = read.Header.BatteryType;
    run.Title = Cp1252ToUtf8(TitleText(read.Header));
    run.Summary = std::move(read.Summary);
    // Whole seconds, truncated: ModifiedNs 1'500'000'000 gives 1. Below, a run with 0 or 1 samples
    // passes 0.
    const auto seconds = static_cast<std::time_t>(file.Stamp.ModifiedNs / 1'000'000'000);
    // A run cut short lasted at least as long as its whole samples.
    run.StartLocal = RunStartLocal(path.stem().string(), run.Title, LocalDateTimeAt(seconds),
                                   std::max(run.Summary.samples - 1, 0));
    return run;
}

std::vector<std::pair<std::string, std::string>> MatchRenames(const std::vector<LibraryRun>& gone,
                                                              const std::vector<LibraryRun>& read) {
    std::vector<std::pair<std::string, std::string>> moved;
    std::vector<bool> taken(read.size(), false);
    for (const LibraryRun& old : gone) {
        // Rows carrying nothing of the user's are not matched, since a rename would have nothing
        // to keep.
        if (old.User.Pack.empty() && old.User.Note.empty() && old.Alerts.empty()) {
            continue;
        }
        for (std::size_t i = 0; i < read.size(); ++i) {
            // The first match wins, and taken keeps two gone rows from claiming the same new row,
            // so the order of gone decides between rivals.
            if (!taken[i] && SameRun(old, read[i])) {
                taken[i] = true;
                moved.emplace_back(old.Key, read[i].Key);
                break;
            }
        }
    }
    return moved;
}

IndexResult UpdateLibraryIndex(LibraryStore& store, const fs::path& dataFolder,
                               const IndexProgress& progress) {
    return UpdateLibraryIndexAgainst(store, dataFolder, store.Runs(), progress);
}

IndexResult UpdateLibraryIndexAgainst(LibraryStore& store, const fs::path& dataFolder,
                                      const std::vector<LibraryRun>& indexed,
                                      const IndexProgress& progress) {
    IndexResult result;
    const RescanPlan plan = PlanRescan(ListRunFiles(dataFolder, store.RememberedFiles()), indexed);

    IndexUpdate update;
    update.Gone = plan.Gone;
    std::size_t done = 0;
    for (const ListedFile& file : plan.ToRead) {
        // Cancelling returns with Read and Gone at 0 and nothing applied, even when some files
        // were already read.
        if (progress.Cancel != nullptr && progress.Cancel->load(std::memory_order_relaxed)) {
            result.Cancelled = true;
            return result;
        }
        if (std::optional<LibraryRun> run = ReadLibraryRun(dataFolder, file)) {
            update.Read.push_back(std::move(*run));
        } else if (std::find_if(indexed.begin(), indexed.end(), [&](const LibraryRun& r) {
                       return r.Key == file.Key;
                   }) != indexed.end()) {
            // It was a run file and is one no longer.
            update.Gone.push_back(file.Key);
        }
        if (progress.Report) {
            progress.Report(++done, plan.ToRead.size());
        }
    }
    if (!update.Gone.empty()) {
        std::vector<LibraryRun> goneRuns;
        const std::set<std::string> goneKeys(update.Gone.begin(), update.Gone.end());
        // Gone rows are taken from indexed, since only those carry the pack, note and alerts that
        // MatchRenames looks for.
        for (const LibraryRun& run : indexed) {
            if (goneKeys.contains(run.Key)) {
                goneRuns.push_back(run);
            }
        }
        update.Moved = MatchRenames(goneRuns, update.Read);
    }
    result.Read = update.Read.size();
    result.Gone = update.Gone.size();
    // With nothing to store there is no write, so Stored and Error stay unset.
    if (!update.Empty()) {
        result.Error = store.Apply(update);
        result.Stored = !result.Error;
    }
    return result;
}

}  // namespace volt
