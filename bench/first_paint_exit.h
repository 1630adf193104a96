// What the start-up probes share: the milliseconds since main() at each step (--phases), the
// moments "shown" (show() has returned) and "painted" (the first window has been exposed and
// painted) as "<name> <microseconds since the epoch>" lines on standard output, and an event filter
// that ends the process once painted. A script that noted the time before starting the process
// has the start-up without the process's ending (an ending frees every mapped page, which takes
// longer the more memory a program has touched).
#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QWindow>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace volt::bench {

inline void PrintMoment(const char* name) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf(
        "%s %lld\n", name,
        static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
    std::fflush(stdout);
}

class StartupPhases {
  public:
    void Enable() noexcept { enabled_ = true; }
    void Mark(const char* name) const {
        if (enabled_) {
            const double ms =
                std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            std::fprintf(
                stderr, "%-14s %8.2f ms  (this thread's CPU %.2f ms)\n", name, ms,
                static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) / 1e6);
        }
    }

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_ = Clock::now();
    bool enabled_ = false;
};

// Sees every event of the application; on the first expose of a window it queues the exit, so
// the widget's own handling of that expose (its first painting) runs before the process ends.
class FirstPaintExit final : public QObject {
  public:
    explicit FirstPaintExit(const StartupPhases& phases) : phases_(phases) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Expose && watched->isWindowType() &&
            static_cast<QWindow*>(watched)->isExposed()) {
            seen_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    PrintMoment("painted");
                    phases_.Mark("painted");
                    std::fflush(stderr);
                    std::_Exit(0);  // the figure ends here; tearing down is not start-up
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    const StartupPhases& phases_;
    bool seen_ = false;
};

}  // namespace volt::bench
