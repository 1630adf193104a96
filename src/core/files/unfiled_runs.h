#pragma once
// Where ended runs go when the data folder refuses them at a quit that no one can be asked about
// (a signal): a folder of the user's own outside the data folder, usually on another file system
// ($XDG_STATE_HOME, or the home folder's ".local/state"). The next start moves what it finds
// there into "Data/Runs/" and says so.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/disk_ops.h"

namespace volt {

// xdgStateHome + "/Voltaris/Unfiled runs" when it is an absolute path, else home +
// "/.local/state/Voltaris/Unfiled runs"; nothing when neither is an absolute path.
[[nodiscard]] std::optional<std::filesystem::path> FallbackRunsFolder(std::string_view xdgStateHome,
                                                                      std::string_view home);

// Makes the folder where missing; true when it is a folder this user owns.
[[nodiscard]] bool MakeOwnFolder(const std::filesystem::path& folder);

struct FallbackRuns {
    std::vector<std::filesystem::path> Moved;  // their new paths in the runs folder
    std::size_t Left = 0;                      // run files that stay in the fallback folder
    std::string Error;                         // why the last of those stayed
};

// Moves every run file of the fallback folder into the runs folder (made when missing), under a
// free name, each written safely before its old copy is removed.
[[nodiscard]] FallbackRuns TakeFallbackRuns(const std::filesystem::path& fallback,
                                            const std::filesystem::path& runs,
                                            DiskOps& ops = PosixDiskOps());

// What the window says of them, or nothing when there were none, e.g.
// '2 runs that could not be written at the last quit were moved from "F" to "R".'
[[nodiscard]] std::optional<std::string> FallbackRunsText(const std::filesystem::path& fallback,
                                                          const std::filesystem::path& runs,
                                                          const FallbackRuns& taken);

}  // namespace volt
