/*
 * Works out a per-user fallback folder for run files, checks that it is a real folder owned by the
 * current user, and at a later start moves the run files found there into the runs folder.
 * TakeFallbackRuns writes each file's new copy through ReplaceFileContents before removing the old
 * one, and records what happened in a FallbackRuns. FallbackRunsText then turns that record into
 * one message, so it is called after the move.
 */
#include "files/unfiled_runs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "common/file_replace.h"
#include "common/regular_file.h"
#include "files/run_archive.h"
#include "files/run_file.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kFallbackFolder = "Voltaris/Unfiled runs";

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

std::string RunsText(std::size_t count) {
    // Count 1 gives the singular sentence; count 3 gives "3 runs that could not be written at the
    // last quit were".
    return count == 1
               ? "A run that could not be written at the last quit was"
               : std::to_string(count) + " runs that could not be written at the last quit were";
}

// runs / the file's name, or with "1", "2", ... before the extension while that is taken.
fs::path FreeTarget(const fs::path& runs, const fs::path& file) {
    // For "r.ext" with r.ext and r1.ext present, the result is r2.ext; after 1000 tries the last
    // name tried is returned as it stands.
    constexpr int kMaxNameTries = 1000;
    fs::path target = runs / file.filename();
    std::error_code ec;
    // symlink_status does not follow links, so a link, even a dangling one, counts as a taken
    // name.
    for (int n = 1; n <= kMaxNameTries && fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = runs / (file.stem().string() + std::to_string(n) + file.extension().string());
    }
    return target;
}

}  // namespace

std::optional<fs::path> FallbackRunsFolder(std::string_view xdgStateHome, std::string_view home) {
    if (!xdgStateHome.empty() && xdgStateHome.front() == '/') {
        return fs::path(xdgStateHome) / kFallbackFolder;
    }
    if (!home.empty() && home.front() == '/') {
        return fs::path(home) / ".local" / "state" / kFallbackFolder;
    }
    return std::nullopt;
}

bool MakeOwnFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    // lstat does not follow links, so a link to a folder is refused; create_directories errors are
    // ignored because this check alone decides the result.
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

FallbackRuns TakeFallbackRuns(const fs::path& fallback, const fs::path& runs, DiskOps& ops) {
    FallbackRuns taken;
    std::vector<fs::path> files;
    std::error_code ec;
    // A listing error ends the scan quietly, and the files gathered up to then are still moved.
    for (fs::directory_iterator it(fallback, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() == kRunFileExtension && it->is_regular_file(kind)) {
            files.push_back(it->path());
        }
    }
    // Sorting fixes the order in which files are taken and free names handed out.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::optional<RegularFile> opened = RegularFile::Open(file);
        const std::optional<std::string> bytes =
            opened ? opened->Read(kMaxRunFileBytes) : std::nullopt;
        // A file that cannot be opened or read stays where it is; Error is overwritten, so it
        // keeps only the latest reason.
        if (!bytes) {
            ++taken.Left;
            taken.Error = "Cannot read " + Quoted(file) + ".";
            continue;
        }
        fs::create_directories(runs, ec);
        const fs::path target = FreeTarget(runs, file);
        const std::span<const std::uint8_t> image(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
        if (std::optional<std::string> error = ReplaceFileContents(target, image, ops)) {
            ++taken.Left;
            taken.Error = std::move(*error);
            continue;
        }
        // Reached only once the new copy is written; the removal's result is not checked.
        static_cast<void>(ops.Remove(file));
        taken.Moved.push_back(target);
    }
    return taken;
}

std::optional<std::string> FallbackRunsText(const fs::path& fallback, const fs::path& runs,
                                            const FallbackRuns& taken) {
    std::string text;
    if (!taken.Moved.empty()) {
        text = RunsText(taken.Moved.size()) + " moved from " + Quoted(fallback) + " to " +
               Quoted(runs) + ".";
    }
    // Both sentences can appear, joined by a space: 2 moved and 1 kept gives the plural moved
    // sentence, then "A run ... was kept in" the fallback folder, followed by the last error.
    if (taken.Left > 0) {
        if (!text.empty()) {
            text += ' ';
        }
        text += RunsText(taken.Left) + " kept in " + Quoted(fallback) + ": " + taken.Error;
    }
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

}  // namespace volt
