#include "files/journal_writer.h"

#include <sys/file.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace volt {
namespace {

constexpr unsigned kJournalMode = 0666;  // before the umask, as any new file
constexpr int kMaxNameNumber = 1000;

// The first name as given, then with the number before the extension.
std::filesystem::path NumberedName(const std::filesystem::path& first, int number) {
    if (number == 0) {
        return first;
    }
    return first.parent_path() /
           (first.stem().string() + std::to_string(number) + first.extension().string());
}

}  // namespace

JournalWriter::JournalWriter(std::filesystem::path path, DiskOps& ops,
                             std::chrono::milliseconds retryAfter)
    : path_(std::move(path)),
      ops_(ops),
      retryAfter_(retryAfter),
      thread_([this](const std::stop_token& stop) { Run(stop); }) {}

JournalWriter::~JournalWriter() {
    Stop();
}

void JournalWriter::Stop() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    if (fd_ >= 0) {
        ops_.Close(fd_);
        fd_ = -1;
    }
}

void JournalWriter::Remove() {
    if (thread_.joinable()) {
        thread_.request_stop();
        thread_.join();
    }
    // Unlinked while still locked: another program's recovery never finds it unlocked. A
    // journal never made leaves its name to whatever is there.
    if (fd_ >= 0) {
        static_cast<void>(ops_.Remove(path_));
    }
    Stop();
}

void JournalWriter::Append(std::span<const std::uint8_t> bytes) {
    {
        const std::lock_guard lock(mutex_);
        pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    }
    wake_.notify_all();
}

std::optional<std::string> JournalWriter::Failure() const {
    const std::lock_guard lock(mutex_);
    return failure_;
}

std::uint64_t JournalWriter::Synced() const {
    const std::lock_guard lock(mutex_);
    return synced_;
}

bool JournalWriter::WaitSynced(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    idle_.wait_for(lock, timeout,
                   [this] { return (pending_.empty() && !writing_) || failure_.has_value(); });
    return pending_.empty() && !writing_;
}

std::filesystem::path JournalWriter::Path() const {
    const std::lock_guard lock(mutex_);
    return path_;
}

int JournalWriter::CreateJournal() {
    // Made by the open itself (O_EXCL | O_NOFOLLOW): whatever was planted at a name, a link to
    // another file among them, is passed by and never truncated or written.
    for (int number = 0; number <= kMaxNameNumber; ++number) {
        const std::filesystem::path name = NumberedName(path_, number);
        const int fd = ops_.CreateNewFile(name, kJournalMode);
        if (fd == -EEXIST) {
            continue;
        }
        if (fd < 0) {
            return fd;
        }
        fd_ = fd;
        {
            const std::lock_guard lock(mutex_);
            path_ = name;
        }
        // Held until the file is closed: a recovery in another program leaves a locked journal
        // alone, it belongs to a live run.
        static_cast<void>(::flock(fd_, LOCK_EX | LOCK_NB));
        return 0;
    }
    return -EEXIST;
}

int JournalWriter::WriteBatch(std::span<const std::uint8_t> batch) {
    if (fd_ < 0) {
        if (const int created = CreateJournal(); created != 0) {
            return created;
        }
    }
    // synced_ changes only here, on this thread.
    const int written = WriteAllAt(ops_, fd_, batch, synced_);
    return written != 0 ? written : ops_.SyncData(fd_);
}

void JournalWriter::Run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        const auto ready = [this] {
            return !pending_.empty() && std::chrono::steady_clock::now() >= retryAt_;
        };
        if (failure_) {
            wake_.wait_until(lock, stop, retryAt_, ready);
        } else {
            wake_.wait(lock, stop, ready);
        }
        if (stop.stop_requested()) {
            return;
        }
        if (!ready()) {
            continue;
        }
        std::vector<std::uint8_t> batch;
        batch.swap(pending_);
        writing_ = true;
        lock.unlock();
        const int error = WriteBatch(batch);
        lock.lock();
        writing_ = false;
        if (error == 0) {
            synced_ += batch.size();
            failure_.reset();
        } else {
            // The batch goes back in front of what came meanwhile; its place in the file stays.
            batch.insert(batch.end(), pending_.begin(), pending_.end());
            pending_.swap(batch);
            failure_ = fd_ < 0 && error == -EEXIST
                           ? "Cannot create a journal in \"" + path_.parent_path().string() +
                                 "\": \"" + path_.filename().string() + "\" and the " +
                                 std::to_string(kMaxNameNumber) +
                                 " numbered names after it are all taken"
                           : "Cannot write \"" + path_.string() + "\". " +
                                 std::generic_category().message(-error);
            retryAt_ = std::chrono::steady_clock::now() + retryAfter_;
        }
        idle_.notify_all();
    }
}

}  // namespace volt
