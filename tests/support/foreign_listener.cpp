/*
 * Plays a local socket server owned by another user. The constructor forks a child that drops to
 * nobody's ids, listens at a Unix socket path and then accepts and closes connections forever,
 * while the parent waits on a pipe for the child's ready byte. The destructor kills and reaps the
 * child. ServerUserAt connects to a path and reports the peer's user id through PeerUserId.
 */
#include "support/foreign_listener.h"

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "common/private_folder.h"

namespace volt::test {
namespace {

constexpr int kReadyTimeoutMs = 5000;

[[nodiscard]] bool AddressOf(const std::filesystem::path& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const std::string text = path.string();
    // sun_path must also hold the terminating zero, so a path whose text fills the array is
    // refused instead of cut short.
    if (text.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// In the child: only system calls from here on.
[[noreturn]] void Listen(const std::filesystem::path& path, int ready) {
    sockaddr_un address{};
    // Groups are dropped and the group id set before setuid, since after it the process may no
    // longer change them.
    const gid_t nogroup = kNobodyUid;
    if (!AddressOf(path, address) || ::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 ||
        ::setuid(kNobodyUid) != 0) {
        ::_exit(1);
    }
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (server < 0 ||
        ::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 16) != 0) {
        ::_exit(1);
    }
    // The byte goes out only once listen has succeeded; any earlier failure exits without writing
    // it.
    const char byte = 'r';
    static_cast<void>(::write(ready, &byte, 1));
    ::close(ready);
    for (;;) {
        const int client = ::accept(server, nullptr, nullptr);
        if (client >= 0) {
            ::close(client);
        }
    }
}

}  // namespace

ForeignListener::ForeignListener(const std::filesystem::path& path) {
    int ready[2] = {-1, -1};
    if (::pipe(ready) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        Listen(path, ready[1]);
    }
    ::close(ready[1]);
    pollfd p{ready[0], POLLIN, 0};
    char byte = 0;
    // After an early exit of the child, poll reports the hang-up but read returns 0, so listening_
    // stays false.
    listening_ = pid_ > 0 && ::poll(&p, 1, kReadyTimeoutMs) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
}

ForeignListener::~ForeignListener() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        static_cast<void>(::waitpid(pid_, &status, 0));
    }
}

std::optional<std::uint32_t> ServerUserAt(const std::filesystem::path& path) {
    sockaddr_un address{};
    if (!AddressOf(path, address)) {
        return std::nullopt;
    }
    const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0) {
        return std::nullopt;
    }
    std::optional<std::uint32_t> user;
    if (::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        user = PeerUserId(client);
    }
    ::close(client);
    return user;
}

}  // namespace volt::test
