#pragma once
// SIGTERM, SIGINT and SIGHUP (a logout, a shutdown, `kill`, Ctrl+C, `timeout`) as an ordinary
// request to close, handled on the GUI thread. The handler only writes the signal's number to a
// pipe; a socket notifier on the pipe's other end runs the request from the event loop, where
// everything the program does at its end is safe to do.

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace volt {

class TerminationSignals final : public QObject {
  public:
    // closeRequested runs on the GUI thread for each signal that arrives while the object lives.
    // One object per process: it owns the signals' handlers.
    explicit TerminationSignals(std::function<void(int signal)> closeRequested,
                                QObject* parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe or a handler could not be set up: the signals keep their defaults.
    [[nodiscard]] bool Installed() const noexcept { return installed_; }

  private:
    void Drain();

    std::function<void(int)> closeRequested_;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool installed_ = false;
};

}  // namespace volt
