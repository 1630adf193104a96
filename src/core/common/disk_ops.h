#pragma once
// The few platform calls that put bytes on the disk for good: open, positioned write, the two
// syncs, rename and close. Everything that must survive a power cut goes through DiskOps, so a
// test can make the disk fill up or watch the order of the syncs; PosixDiskOps() is the real
// one. Results follow the C library: a descriptor or 0 on success, -errno on failure.
// Removing a file is here too: a test can stop the program between a rename and a removal.

#include <cstdint>
#include <filesystem>
#include <span>

namespace volt {

class DiskOps {
  public:
    virtual ~DiskOps() = default;

    // A new file for writing, emptied if it exists; mode as for open(2), before the umask.
    [[nodiscard]] virtual int CreateFile(const std::filesystem::path& path, unsigned mode) = 0;
    // A file that did not exist, made by this call: fails with -EEXIST on anything at the path,
    // a symbolic link included (O_EXCL | O_NOFOLLOW).
    [[nodiscard]] virtual int CreateNewFile(const std::filesystem::path& path, unsigned mode) = 0;
    // A folder opened for its fsync.
    [[nodiscard]] virtual int OpenFolder(const std::filesystem::path& path) = 0;
    // Writes at the offset; the count written (possibly short) or -errno.
    [[nodiscard]] virtual std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes,
                                               std::uint64_t offset) = 0;
    // fdatasync: the data and what is needed to read it back.
    [[nodiscard]] virtual int SyncData(int fd) = 0;
    // fsync: data and metadata.
    [[nodiscard]] virtual int SyncAll(int fd) = 0;
    virtual int Close(int fd) = 0;
    [[nodiscard]] virtual int Rename(const std::filesystem::path& from,
                                     const std::filesystem::path& to) = 0;
    // Unlinks the name (a link itself, not what it names).
    [[nodiscard]] virtual int Remove(const std::filesystem::path& path) = 0;
};

[[nodiscard]] DiskOps& PosixDiskOps();

// Writes every byte at the offset, going on after short writes; 0 or -errno.
[[nodiscard]] int WriteAllAt(DiskOps& ops, int fd, std::span<const std::uint8_t> bytes,
                             std::uint64_t offset);

}  // namespace volt
