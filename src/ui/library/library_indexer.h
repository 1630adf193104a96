#pragma once
// Brings the run library's index up to date on a thread of its own, with a store connection of
// its own, so that neither the window nor the recording tick waits for the files being read.
// Requests that come while it works are folded into one more pass. Progress and the end of a
// pass come back to the GUI thread as signals.

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace volt {

class LibraryIndexer final : public QObject {
    Q_OBJECT

  public:
    explicit LibraryIndexer(std::filesystem::path dataFolder, QObject* parent = nullptr);
    // Stops a pass before its next file (nothing of it is stored) and joins the thread.
    ~LibraryIndexer() override;
    LibraryIndexer(const LibraryIndexer&) = delete;
    LibraryIndexer& operator=(const LibraryIndexer&) = delete;

    // Look at the folders again; the thread starts with the first request.
    void Request();
    [[nodiscard]] bool Busy() const noexcept { return busy_.load(); }

  Q_SIGNALS:
    void Progress(int done, int total);
    // A pass ended; changed: rows were added, read again or dropped. notice: what the window's
    // status line should say (a database set aside, a write that failed), or empty.
    void Finished(bool changed, const QString& notice);

  private:
    void Work();

    std::filesystem::path dataFolder_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool pending_ = false;
    bool stopping_ = false;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> busy_{false};
    std::thread thread_;
};

}  // namespace volt
