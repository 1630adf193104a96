// CPU time and wake-ups of Voltdesk while it records or waits for a charger: the windows made in
// this process as Voltdesk's main() makes them, the charger found through VOLTARIS_PORTS as the
// program finds it. Opens run files of eight-hour runs, waits for the live windows, lets the
// program settle, then measures a window of the event loop from /proc/self (utime + stime) and
// the context switches of every thread. Prints "measuring PID SECONDS" when the window opens, so
// that a script can watch the process from outside over the same time. --events also counts the
// timer, socket and paint events of that window.

#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ui/graph/graph_window.h"
#include "voltdesk_probe.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kRunFileSamples = 28800;  // eight hours at one sample a second
// Upper bound for WaitForLiveWindows. A probe asked for more live windows than appear fails after
// this time instead of hanging.
constexpr auto kLiveTimeout = 30s;

// Counts, while started, what woke the event loop or came of it: timer events by timer, socket
// notifications by notifier, paint events by widget.
class EventCounter final : public QObject {
  public:
    // Installed on the application, the filter sees each event before delivery. It returns
    // QObject::eventFilter's false, so every event still reaches its receiver and counting changes
    // nothing the program does.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (counting_) {
            // Timer events go to the object that started the timer, and socket activations go to
            // the notifier, so the key names the source. Paint events count only for widgets.
            const char* kind = event->type() == QEvent::Timer     ? "timer  "
                               : event->type() == QEvent::SockAct ? "socket "
                               : event->type() == QEvent::Paint && watched->isWidgetType()
                                   ? "painted"
                                   : nullptr;
            if (kind != nullptr) {
                // The key is kind, class and object name, e.g. "timer   QTimer " for an unnamed
                // timer. Unnamed objects of one class share a key, so their counts add up.
                ++counts_[std::string(kind) + " " + watched->metaObject()->className() + " " +
                          watched->objectName().toStdString()];
            }
        }
        return QObject::eventFilter(watched, event);
    }
    // Start and Stop bracket only the measured window. Events during opening, waiting and settling
    // go uncounted, though the filter is installed from the start.
    void Start() { counting_ = true; }
    void Stop() { counting_ = false; }
    [[nodiscard]] const std::map<std::string, int>& Counts() const { return counts_; }

  private:
    bool counting_ = false;
    std::map<std::string, int> counts_;
};

// Defaults: no run files, no live windows, 60 measured seconds after 3 settling seconds, no event
// counts.
struct Options {
    int Files = 0;
    int Live = 0;
    int Seconds = 60;
    int Settle = 3;
    bool Events = false;
};

// Takes "--name value" pairs after removing an optional trailing --events. Returns false on a
// negative value, an unknown name, a --seconds of 0, or a name left without its value.
bool ParseOptions(int argc, char* argv[], Options& options) {
    // --events is recognised only as the last argument. Dropping it from argc keeps the words
    // below in pairs.
    if (argc > 1 && std::strcmp(argv[argc - 1], "--events") == 0) {
        options.Events = true;
        --argc;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        // atoi turns a non-number into 0, which passes as a value.
        const int value = std::atoi(argv[i + 1]);
        if (value < 0) {
            return false;
        }
        if (std::strcmp(argv[i], "--files") == 0) {
            options.Files = value;
        } else if (std::strcmp(argv[i], "--live") == 0) {
            options.Live = value;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && value > 0) {
            options.Seconds = value;
        } else if (std::strcmp(argv[i], "--settle") == 0) {
            options.Settle = value;
        } else {
            return false;
        }
    }
    // With --events removed, the program name plus whole pairs makes argc odd. "prog --files 2
    // --live" gives 4: the loop stops before the lone --live, and this test fails.
    return argc % 2 == 1;
}

// Every window of the main window's document area, in subWindowList order.
std::vector<volt::TTMDIForm*> Forms(volt::Tmf& main) {
    std::vector<volt::TTMDIForm*> forms;
    for (QMdiSubWindow* sub : main.DocumentArea().subWindowList()) {
        forms.push_back(qobject_cast<volt::TTMDIForm*>(sub->widget()));
    }
    return forms;
}

// The windows the main window's tracker records into at this moment. The list is recomputed on
// each call, so a window that ends its run drops out.
std::vector<volt::TTMDIForm*> LiveForms(volt::Tmf& main) {
    std::vector<volt::TTMDIForm*> live;
    for (volt::TTMDIForm* form : Forms(main)) {
        if (main.Tracker().RecordsInto(form)) {
            live.push_back(form);
        }
    }
    return live;
}

// Writes one eight-hour charge run and opens it count times, stopping at the first failed open.
// The temporary folder is named by process id and removed after the opens. Returns false if the
// file could not be written or an open failed.
bool OpenRunFiles(volt::Tmf& main, int count) {
    if (count == 0) {
        return true;
    }
    const fs::path folder =
        fs::temp_directory_path() / ("volt-recording-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "charge.CGM";
    // WriteChargeRunFile returns a message only on failure.
    bool opened = !volt::bench::WriteChargeRunFile(file, kRunFileSamples).has_value();
    for (int i = 0; i < count && opened; ++i) {
        opened = main.OpenRunFile(QString::fromStdString(file.string()));
    }
    fs::remove_all(folder);
    // Joining each window's refills here keeps their work out of the settle and the measured
    // window.
    for (volt::TTMDIForm* form : Forms(main)) {
        form->Model().JoinRefills();
    }
    return opened;
}

// Runs the event loop in 50 ms slices until at least count windows are live or kLiveTimeout
// passes. A count of 0 returns true at once.
bool WaitForLiveWindows(volt::Tmf& main, int count) {
    const auto deadline = Clock::now() + kLiveTimeout;
    while (static_cast<int>(LiveForms(main).size()) < count) {
        if (Clock::now() >= deadline) {
            return false;
        }
        volt::bench::RunEventLoopFor(50ms);
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(
            "usage: recording_probe [--files N] [--live N] [--seconds S] [--settle S] "
            "[--events]\n",
            stderr);
        return 2;
    }
    // QApplication gets the untouched argc and argv; ParseOptions changed only its own copy of
    // argc.
    QApplication app(argc, argv);
    // The counter is installed only with --events; otherwise Counts stays empty and nothing is
    // printed for it.
    EventCounter events;
    if (options.Events) {
        app.installEventFilter(&events);
    }
    volt::bench::VoltdeskWindows windows(volt::ApplicationDirectory());
    windows.Main.show();
    if (!volt::bench::WaitUntilExposed(windows.Main, 10s)) {
        std::fputs("recording_probe: the main window was never exposed\n", stderr);
        return 1;
    }
    if (!OpenRunFiles(windows.Main, options.Files)) {
        std::fputs("recording_probe: the run files could not be made or opened\n", stderr);
        return 1;
    }
    if (!WaitForLiveWindows(windows.Main, options.Live)) {
        std::fprintf(stderr, "recording_probe: no %d live windows within %lld s\n", options.Live,
                     static_cast<long long>(kLiveTimeout.count()));
        return 1;
    }
    // Settling is not timed, so the work that follows opening and going live stays out of the
    // measured figures.
    volt::bench::RunEventLoopFor(std::chrono::seconds(options.Settle));

    // The live set and its sample counts are taken once, before measuring; samplesBefore[i]
    // belongs to live[i].
    const std::vector<volt::TTMDIForm*> live = LiveForms(windows.Main);
    std::vector<std::int32_t> samplesBefore;
    for (volt::TTMDIForm* form : live) {
        samplesBefore.push_back(form->Model().Document().Header.SampleCount);
    }
    // Flushed at once because stdout to a pipe is block-buffered; a watching script must see this
    // line as the window opens, not at exit.
    std::printf("measuring %d %d\n", static_cast<int>(getpid()), options.Seconds);
    std::fflush(stdout);
    const volt::bench::ProcessFigures before = volt::bench::ReadProcessFigures();
    const auto from = Clock::now();
    events.Start();
    volt::bench::RunEventLoopFor(std::chrono::seconds(options.Seconds));
    events.Stop();
    const volt::bench::ProcessFigures after = volt::bench::ReadProcessFigures();
    // Every rate divides by the wall time measured on the steady clock, not by options.Seconds,
    // since the loop may run a little longer than asked.
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();

    // Ticks to milliseconds: at 100 ticks a second, 37 ticks are 370 ms.
    const double cpuMs = static_cast<double>(after.CpuTicks - before.CpuTicks) * 1000.0 /
                         static_cast<double>(volt::bench::ClockTicksPerSecond());
    const auto voluntary = static_cast<double>(after.Voluntary - before.Voluntary);
    const auto involuntary = static_cast<double>(after.Involuntary - before.Involuntary);
    std::printf("windows %d (live %d, run files %d), measured %.1f s\n",
                windows.Main.GraphWindowCount(), static_cast<int>(live.size()), options.Files,
                seconds);
    const double clockMs = static_cast<double>(after.CpuNanoseconds - before.CpuNanoseconds) / 1e6;
    // Percent of one core is ms / (s × 1000) × 100, i.e. ms / (s × 10): 600 ms over 60 s is 1.00
    // %.
    std::printf("cpu %.0f ms = %.2f %% of one core (utime + stime)\n", cpuMs,
                cpuMs / (seconds * 10.0));
    std::printf("cpu clock %.1f ms = %.2f %% of one core (CLOCK_PROCESS_CPUTIME_ID)\n", clockMs,
                clockMs / (seconds * 10.0));
    std::printf("context switches per second: %.1f voluntary, %.1f involuntary, %.1f in all\n",
                voluntary / seconds, involuntary / seconds, (voluntary + involuntary) / seconds);
    // A thread started while measuring has no earlier count and starts from 0. A thread that ended
    // is missing from after and is not printed.
    for (const auto& [thread, switches] : after.SwitchesByThread) {
        const auto was = before.SwitchesByThread.find(thread);
        const std::int64_t start = was != before.SwitchesByThread.end() ? was->second : 0;
        std::printf("  thread %-24s %.1f switches/s\n", thread.c_str(),
                    static_cast<double>(switches - start) / seconds);
    }
    for (std::size_t i = 0; i < live.size(); ++i) {
        // A window that ended its run while measured is no longer the tracker's; it stays open.
        std::printf("live window %zu: %d samples recorded while measured\n", i + 1,
                    live[i]->Model().Document().Header.SampleCount - samplesBefore[i]);
    }
    // Each count is divided by the measured seconds. std::map prints the keys sorted, so entries
    // of one kind come together.
    for (const auto& [what, count] : events.Counts()) {
        std::printf("  %-48s %6.2f /s\n", what.c_str(), count / seconds);
    }
    return 0;
}
