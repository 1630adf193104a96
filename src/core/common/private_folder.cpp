#include "common/private_folder.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace volt {
namespace {

constexpr mode_t kPrivateMode = 0700;

}  // namespace

bool IsPrivateFolder(const std::string& path, std::uint32_t uid) {
    struct stat info {};
    // lstat: a link to a private folder is still a name another user may have planted.
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == uid && (info.st_mode & 07777) == kPrivateMode;
}

std::string OwnTempFolder(std::string_view tempDir, std::uint32_t uid) {
    std::string folder(tempDir.empty() ? std::string_view("/tmp") : tempDir);
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/voltaris-" + std::to_string(uid);
}

std::optional<std::string> PrivateSocketFolder(std::string_view runtimeDir,
                                               std::string_view tempDir, std::uint32_t uid) {
    const std::string runtime(runtimeDir);
    if (IsPrivateFolder(runtime, uid)) {
        return runtime;
    }
    const std::string own = OwnTempFolder(tempDir, uid);
    // Made here, it is ours; the umask may have taken bits the owner needs, which are put back
    // on the folder itself, never through a link put in its place.
    if (::mkdir(own.c_str(), kPrivateMode) == 0) {
        const int fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            static_cast<void>(::fchmod(fd, kPrivateMode));
            ::close(fd);
        }
    }
    if (IsPrivateFolder(own, uid)) {
        return own;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> PeerUserId(int socket) {
#if defined(SO_PEERCRED)
    struct ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(peer.uid);
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(socket, &uid, &gid) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(uid);
#endif
}

}  // namespace volt
