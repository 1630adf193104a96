#pragma once
// A disk for tests: the real POSIX calls, a log of what was synced and renamed in which order,
// and a switch that makes it full. A full disk takes half of each write (a torn tail, as a
// real one leaves) until a single byte is left, then fails with ENOSPC. Safe to use from a
// writer thread while the test flips the switch. HaltAfterRename stops the disk as a kill would
// stop the program: once a rename has been done, every later change (create, write, rename,
// remove) is refused.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/disk_ops.h"

namespace volt::test {

class FaultyDisk final : public DiskOps {
  public:
    std::atomic<bool> Full{false};
    std::atomic<bool> HaltAfterRename{false};

    // "CreateFile(name)", "SyncData(name)", "SyncAll(name)", "Close(name)", "Rename(a,b)",
    // "OpenFolder(name)", "CreateNewFile(name)", "Remove(name)", by file name only; writes are not
    // logged.
    [[nodiscard]] std::vector<std::string> Calls() const;
    [[nodiscard]] int SyncCount() const;

    int CreateFile(const std::filesystem::path& path, unsigned mode) override;
    int CreateNewFile(const std::filesystem::path& path, unsigned mode) override;
    int OpenFolder(const std::filesystem::path& path) override;
    std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes,
                         std::uint64_t offset) override;
    int SyncData(int fd) override;
    int SyncAll(int fd) override;
    int Close(int fd) override;
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
    int Remove(const std::filesystem::path& path) override;

  private:
    void Log(const std::string& call);
    std::string NameOf(int fd);

    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::map<int, std::string> names_;
    int syncs_ = 0;
    std::atomic<bool> halted_{false};
};

}  // namespace volt::test
