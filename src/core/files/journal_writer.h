#pragma once
// The writer of one run journal. The GUI thread hands it the bytes of each tick (Append, a copy
// into a buffer under a short lock) and goes on; a thread of its own writes them behind what is
// already on the disk and syncs them (fdatasync), so a slow disk never stalls the recording.
// What the disk refuses (full, read-only, gone) stays in the buffer: the writer reports the
// failure and tries again after retryAfter, writing the whole backlog at the offset where the
// last good write ended, so the journal catches up and a torn tail is overwritten.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "common/disk_ops.h"

namespace volt {

inline constexpr std::chrono::milliseconds kJournalRetryInterval{10000};

class JournalWriter {
  public:
    // The file is created by the first write, as a new file of this program's own: under
    // path's name or, while that is taken, the same name with 1, 2, ... up to 1000 before the
    // extension. Nothing at a taken name is opened, a link least of all; when every name is
    // taken the failure says so and a later try looks again. ops must outlive the writer.
    JournalWriter(std::filesystem::path path, DiskOps& ops,
                  std::chrono::milliseconds retryAfter = kJournalRetryInterval);
    // Stops the thread; bytes not yet written are given up (the run file is made from memory).
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // GUI thread: queues the bytes behind everything appended before.
    void Append(std::span<const std::uint8_t> bytes);

    // While the last attempt failed: its text ("Cannot write ..."), until a write succeeds.
    [[nodiscard]] std::optional<std::string> Failure() const;
    // Bytes synced to the disk so far.
    [[nodiscard]] std::uint64_t Synced() const;
    // Waits until every byte appended so far is synced, or a write has failed, or the timeout
    // passes; true when all is synced.
    bool WaitSynced(std::chrono::milliseconds timeout);

    // Stops the thread, removes the file and closes it. While the file is open it holds an
    // exclusive flock, so that recovery in another program passes it by.
    void Remove();

    // The file written: path's name until the file was made under a numbered one.
    [[nodiscard]] std::filesystem::path Path() const;

  private:
    void Run(const std::stop_token& stop);
    // Writer thread: the batch at the synced end; 0 or -errno.
    int WriteBatch(std::span<const std::uint8_t> batch);
    // Writer thread: makes the file at the first free name; 0 or -errno.
    int CreateJournal();
    void Stop();

    std::filesystem::path path_;  // changed by the writer thread only, under mutex_
    DiskOps& ops_;
    const std::chrono::milliseconds retryAfter_;
    int fd_ = -1;  // writer thread only, until it is joined

    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    std::vector<std::uint8_t> pending_;  // appended, not yet synced
    bool writing_ = false;
    std::uint64_t synced_ = 0;
    std::optional<std::string> failure_;
    std::chrono::steady_clock::time_point retryAt_{};
    std::jthread thread_;  // last: started after everything above is set up
};

}  // namespace volt
