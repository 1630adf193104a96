/*
 * Implements DiskOps on POSIX calls and adds WriteAllAt, which loops over positioned writes until
 * a whole buffer is written. Each PosixOps method turns a failing call into a negative errno.
 * PosixDiskOps hands out one shared instance that lives for the whole program.
 */
#include "common/disk_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace volt {
namespace {

int Failed() noexcept {
    // Keeps the result negative even if errno was left at 0, so callers can test for a value below
    // zero.
    return errno != 0 ? -errno : -EIO;
}

class PosixOps final : public DiskOps {
  public:
    int CreateFile(const std::filesystem::path& path, unsigned mode) override {
        // O_CLOEXEC keeps the descriptor out of any program this process starts.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        return fd >= 0 ? fd : Failed();
    }

    int CreateNewFile(const std::filesystem::path& path, unsigned mode) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              static_cast<mode_t>(mode));
        return fd >= 0 ? fd : Failed();
    }

    int OpenFolder(const std::filesystem::path& path) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return fd >= 0 ? fd : Failed();
    }

    std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes,
                         std::uint64_t offset) override {
        for (;;) {
            const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (n >= 0) {
                return n;
            }
            // A write interrupted by a signal before any byte went out is retried; any other error
            // returns at once.
            if (errno != EINTR) {
                return Failed();
            }
        }
    }

    int SyncData(int fd) override { return ::fdatasync(fd) == 0 ? 0 : Failed(); }

    int SyncAll(int fd) override { return ::fsync(fd) == 0 ? 0 : Failed(); }

    int Close(int fd) override { return ::close(fd) == 0 ? 0 : Failed(); }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // On POSIX, std::rename replaces an existing file at the target in one step.
        return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : Failed();
    }

    int Remove(const std::filesystem::path& path) override {
        return ::unlink(path.c_str()) == 0 ? 0 : Failed();
    }
};

}  // namespace

DiskOps& PosixDiskOps() {
    // A function-local static is built once, on first use, even when called from several threads.
    static PosixOps ops;
    return ops;
}

int WriteAllAt(DiskOps& ops, int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset) {
    while (!bytes.empty()) {
        const std::int64_t n = ops.WriteAt(fd, bytes, offset);
        if (n < 0) {
            return static_cast<int>(n);
        }
        if (n == 0) {
            // A write that makes no progress would loop for ever.
            return -ENOSPC;
        }
        // A short write of 3000 of 4096 bytes moves both the span and the offset by 3000, and the
        // next pass writes the remaining 1096.
        bytes = bytes.subspan(static_cast<std::size_t>(n));
        offset += static_cast<std::uint64_t>(n);
    }
    return 0;
}

}  // namespace volt
