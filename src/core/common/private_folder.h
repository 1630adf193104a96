#pragma once
// Where the single-instance sockets go: a folder no other user can write, so that nobody else
// can take a socket's name first. The user's runtime folder ($XDG_RUNTIME_DIR) when it is
// private; without one, a folder of the user's own in the temporary folder, made with mode 0700.
// A folder found there that is not the user's own private directory (another user made it first,
// or planted a link) is refused, never used or repaired.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace volt {

// A real directory (not a link), owned by uid, with mode 0700: nobody else may enter or write it.
[[nodiscard]] bool IsPrivateFolder(const std::string& path, std::uint32_t uid);

// The folder of the user's own in tempDir ("voltaris-UID").
[[nodiscard]] std::string OwnTempFolder(std::string_view tempDir, std::uint32_t uid);

// runtimeDir when it is private; otherwise OwnTempFolder, made when missing; nothing when that is
// refused as well. tempDir empty means "/tmp".
[[nodiscard]] std::optional<std::string> PrivateSocketFolder(std::string_view runtimeDir,
                                                             std::string_view tempDir,
                                                             std::uint32_t uid);

// The user id of the process at the other end of a connected local socket; nothing when the
// system does not tell.
[[nodiscard]] std::optional<std::uint32_t> PeerUserId(int socket);

}  // namespace volt
