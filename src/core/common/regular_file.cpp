/*
 * Wraps one read-only descriptor of a regular file: Open checks its kind with fstat on that
 * descriptor and returns a move-only owner that closes it once. Reads go through ReadAt, which
 * uses pread at explicit offsets, so they neither use nor move a shared file position.
 */
#include "common/regular_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace volt {
namespace {

constexpr std::size_t kReadChunkBytes = 64U << 10U;

}  // namespace

std::optional<RegularFile> RegularFile::Open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    return RegularFile(fd);
}

// The source is left holding -1, so its destructor closes nothing and the descriptor is closed
// only once.
RegularFile::RegularFile(RegularFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        // The descriptor already held is closed before taking the other's so that it does not
        // leak, and the self-move check keeps a file from closing its own descriptor.
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::optional<std::string> RegularFile::Read(std::size_t maxBytes) const {
    struct stat info {};
    std::size_t expected = 0;
    // The size only sets the reservation; the loop below still reads until a short chunk or
    // maxBytes, whatever the size said.
    if (::fstat(fd_, &info) == 0 && info.st_size > 0) {
        expected = static_cast<std::size_t>(info.st_size);
    }
    std::string bytes;
    bytes.reserve(std::min(expected, maxBytes));
    std::size_t at = 0;
    while (at < maxBytes) {
        // A file that grows while it is read is taken up to the bound, no further.
        const std::size_t chunk = std::min(kReadChunkBytes, maxBytes - at);
        bytes.resize(at + chunk);
        const std::optional<std::size_t> n =
            ReadAt(at, {reinterpret_cast<std::uint8_t*>(bytes.data() + at), chunk});
        if (!n) {
            return std::nullopt;
        }
        at += *n;
        // ReadAt returns short only at the end of the file, so a short chunk ends the read: with
        // maxBytes 100 and a 30-byte file, one chunk of 100 reads 30 and the string is cut back to
        // 30.
        if (*n < chunk) {
            break;
        }
    }
    bytes.resize(at);
    return bytes;
}

std::optional<std::size_t> RegularFile::ReadInto(std::span<std::uint8_t> buffer) const {
    return ReadAt(0, buffer);
}

std::optional<std::size_t> RegularFile::ReadAt(std::size_t offset,
                                               std::span<std::uint8_t> buffer) const {
    std::size_t at = 0;
    while (at < buffer.size()) {
        const ssize_t n =
            ::pread(fd_, buffer.data() + at, buffer.size() - at, static_cast<off_t>(offset + at));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        at += static_cast<std::size_t>(n);
    }
    return at;
}

bool RegularFile::TryLock() const noexcept {
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file) {
        return std::nullopt;
    }
    return file->Read(maxBytes);
}

}  // namespace volt
