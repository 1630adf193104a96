/*
 * Turns SIGTERM, SIGINT and SIGHUP into calls from the Qt event loop through a self-pipe. The
 * signal handler only writes the signal number as one byte into a non-blocking pipe. A
 * QSocketNotifier on the read end wakes the loop, and Drain hands each byte to the callback. If
 * the pipe or any sigaction fails, the signals keep their default actions.
 */
#include "ui/common/termination_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

namespace volt {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// The pipe's ends; the handler touches nothing else.
int gPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signal) {
    // errno is restored because write may change it underneath the code that the signal
    // interrupted.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    // A full pipe already holds a request; losing this one loses nothing.
    [[maybe_unused]] const ssize_t ignored = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

[[nodiscard]] bool MakePipe() {
    // O_NONBLOCK keeps the handler from blocking on a full pipe and lets Drain stop once the pipe
    // is empty; O_CLOEXEC keeps the pipe out of child programs.
    if (::pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        gPipe[0] = gPipe[1] = -1;
        return false;
    }
    return true;
}

void RestoreDefaults() {
    for (const int signal : kSignals) {
        struct sigaction action {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> closeRequested, QObject* parent)
    : QObject(parent), closeRequested_(std::move(closeRequested)) {
    // Without a pipe no handler is installed, and the three signals keep their default actions.
    if (!MakePipe()) {
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &TerminationSignals::Drain);
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume: the signal is handled later, from the event loop.
    action.sa_flags = SA_RESTART;
    installed_ = true;
    for (const int signal : kSignals) {
        // After the first failure the && skips the remaining sigaction calls, and all three
        // signals are then reset.
        installed_ = installed_ && ::sigaction(signal, &action, nullptr) == 0;
    }
    if (!installed_) {
        RestoreDefaults();
    }
}

TerminationSignals::~TerminationSignals() {
    // Defaults are restored before the pipe is closed, so a late signal cannot write to a closed
    // descriptor.
    RestoreDefaults();
    notifier_.reset();
    for (int& fd : gPipe) {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
}

void TerminationSignals::Drain() {
    std::array<unsigned char, 16> bytes{};
    ssize_t n = 0;
    // Reads until read returns 0 or -1, which happens when the non-blocking pipe is empty, so
    // several signals queued before one wake-up are each delivered, one byte per signal.
    while ((n = ::read(gPipe[0], bytes.data(), bytes.size())) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (closeRequested_) {
                closeRequested_(bytes[static_cast<std::size_t>(i)]);
            }
        }
    }
}

}  // namespace volt
