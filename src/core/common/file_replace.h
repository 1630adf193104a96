#pragma once
// Replacing a file the safe way: the new contents go to a temporary file beside the target, are
// synced to the disk, and the temporary file is renamed over the target; then the folder is
// synced, so that a power cut right after a save finds either the old file or the new one,
// never an empty one. The old file's permission bits are kept. A symbolic link at the target's
// name is replaced like a file (the rename lands on the link), never written through: the file
// it names is left as it is. A failed write leaves the old file whole.
//
// The temporary file is NAME.<8 random letters and digits>.tmp~ in the folder of the file
// written, made by the create itself (O_EXCL | O_NOFOLLOW): nothing planted at a name, a link
// least of all, can redirect the write. A write killed midway leaves such a file; the program
// removes its own at the next start (RemoveLeftoverTemporaries).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/disk_ops.h"

namespace volt {

// Returns the platform's error text when the file could not be written; nothing on success.
[[nodiscard]] std::optional<std::string> ReplaceFileContents(const std::filesystem::path& target,
                                                             std::span<const std::uint8_t> bytes,
                                                             DiskOps& ops = PosixDiskOps());

// The temporary name for a replacement of `file`, a new random one at each call.
[[nodiscard]] std::filesystem::path TemporaryNameFor(const std::filesystem::path& file);
// Whether a file name has the shape TemporaryNameFor gives.
[[nodiscard]] bool IsReplacementTemporary(std::string_view fileName) noexcept;

// Removes what killed replacements left in the folder: regular files of this user whose name has
// the temporary's shape. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace volt
