/*
 * Each call forwards to a fresh PosixDiskOps after checking halted_ and Full, which are atomics
 * read without the lock. One mutex guards the call log, the sync count and names_, a map from open
 * descriptors to file names that lets fd-based calls log a readable name.
 */
#include "support/faulty_disk.h"

#include <cerrno>

namespace volt::test {

std::vector<std::string> FaultyDisk::Calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

int FaultyDisk::SyncCount() const {
    const std::lock_guard lock(mutex_);
    return syncs_;
}

void FaultyDisk::Log(const std::string& call) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(call);
}

// Falls back to "?" for a descriptor not opened through this disk or already closed.
std::string FaultyDisk::NameOf(int fd) {
    const std::lock_guard lock(mutex_);
    const auto found = names_.find(fd);
    return found != names_.end() ? found->second : std::string("?");
}

int FaultyDisk::CreateFile(const std::filesystem::path& path, unsigned mode) {
    // A refused create reaches no disk and leaves no log entry, but a create that the disk itself
    // fails is still logged.
    if (halted_) {
        return -EIO;
    }
    if (Full) {
        return -ENOSPC;
    }
    const int fd = PosixDiskOps().CreateFile(path, mode);
    Log("CreateFile(" + path.filename().string() + ")");
    if (fd >= 0) {
        // Taken only after Log returns, since Log locks the same non-recursive mutex.
        const std::lock_guard lock(mutex_);
        names_[fd] = path.filename().string();
    }
    return fd;
}

int FaultyDisk::CreateNewFile(const std::filesystem::path& path, unsigned mode) {
    if (halted_) {
        return -EIO;
    }
    if (Full) {
        return -ENOSPC;
    }
    const int fd = PosixDiskOps().CreateNewFile(path, mode);
    Log("CreateNewFile(" + path.filename().string() + ")");
    if (fd >= 0) {
        const std::lock_guard lock(mutex_);
        names_[fd] = path.filename().string();
    }
    return fd;
}

int FaultyDisk::OpenFolder(const std::filesystem::path& path) {
    // Neither halted_ nor Full is checked, because opening a folder changes nothing on disk.
    const int fd = PosixDiskOps().OpenFolder(path);
    Log("OpenFolder(" + path.filename().string() + ")");
    if (fd >= 0) {
        const std::lock_guard lock(mutex_);
        names_[fd] = path.filename().string();
    }
    return fd;
}

std::int64_t FaultyDisk::WriteAt(int fd, std::span<const std::uint8_t> bytes,
                                 std::uint64_t offset) {
    if (halted_) {
        return -EIO;
    }
    if (Full) {
        if (bytes.size() <= 1) {
            return -ENOSPC;
        }
        // A 10-byte write puts down only its first 5 bytes; a write of 1 byte or none gets ENOSPC.
        bytes = bytes.first(bytes.size() / 2);
    }
    return PosixDiskOps().WriteAt(fd, bytes, offset);
}

int FaultyDisk::SyncData(int fd) {
    Log("SyncData(" + NameOf(fd) + ")");
    {
        const std::lock_guard lock(mutex_);
        ++syncs_;
    }
    // The sync is counted and logged even when the full disk then fails it with ENOSPC.
    return Full ? -ENOSPC : PosixDiskOps().SyncData(fd);
}

int FaultyDisk::SyncAll(int fd) {
    Log("SyncAll(" + NameOf(fd) + ")");
    {
        const std::lock_guard lock(mutex_);
        ++syncs_;
    }
    // Unlike SyncData, this never fails because of Full.
    return PosixDiskOps().SyncAll(fd);
}

int FaultyDisk::Close(int fd) {
    Log("Close(" + NameOf(fd) + ")");
    {
        const std::lock_guard lock(mutex_);
        // Forgotten before the descriptor is closed, so a later open that gets the same number
        // records its own name.
        names_.erase(fd);
    }
    return PosixDiskOps().Close(fd);
}

int FaultyDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (halted_) {
        return -EIO;
    }
    Log("Rename(" + from.filename().string() + "," + to.filename().string() + ")");
    const int result = PosixDiskOps().Rename(from, to);
    // The rename that trips the halt is done and reported as successful; only later changes are
    // refused.
    if (result == 0 && HaltAfterRename) {
        halted_ = true;
    }
    return result;
}

int FaultyDisk::Remove(const std::filesystem::path& path) {
    if (halted_) {
        return -EIO;
    }
    Log("Remove(" + path.filename().string() + ")");
    return PosixDiskOps().Remove(path);
}

}  // namespace volt::test
