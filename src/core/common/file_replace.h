#pragma once
// Replacing a file the safe way: the new contents go to a temporary file beside the target, are
// synced to the disk, and the temporary file is renamed over the target; then the folder is
// synced, so that a power cut right after a save finds either the old file or the new one,
// never an empty one. The old file's permission bits are kept, and a target that is a symbolic
// link is written through to the file it names. A failed write leaves the old file whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "common/disk_ops.h"

namespace volt {

// Returns the platform's error text when the file could not be written; nothing on success.
[[nodiscard]] std::optional<std::string> ReplaceFileContents(const std::filesystem::path& target,
                                                             std::span<const std::uint8_t> bytes,
                                                             DiskOps& ops = PosixDiskOps());

// Reads the whole file; nothing when it cannot be opened.
[[nodiscard]] std::optional<std::string> ReadFileBytes(const std::filesystem::path& path);

}  // namespace volt
