/*
 * Helpers the measuring programs share. VoltdeskWindows builds the main window first, then the
 * link window from the main window's decoder, tracker and receive-LED countdown, and attaches the
 * two. ChargeReading gives a synthetic charge curve, which WriteChargeRunFile feeds through a
 * GraphModel and a do-nothing window into a run file. ReadProcessFigures samples /proc/self, the
 * process CPU-time clock and getrusage at one moment, so two calls can bracket a measured window.
 */
#include "voltdesk_probe.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "appearance/color_scheme.h"
#include "files/run_file.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"

namespace volt::bench {
namespace {

constexpr std::uint8_t kChargeMode = 2;
constexpr std::int32_t kFullRunSeconds = 28800;
constexpr int kLiPoCells = 3;

// A RecordingWindow whose every call does nothing, so samples can go through the recording path
// with no widget.
class SilentWindow final : public RecordingWindow {
  public:
    [[nodiscard]] std::string Caption() const override { return {}; }
    void SetCaption(std::string_view) override {}
    void DetachFromChannels() override {}
    void ShowMessage(std::string_view) override {}
    void ShowValueLabels(const ValueLabelValues&) override {}
};

// "Name:   value kB" of a status file, at the start of a line ("voluntary_ctxt_switches" is
// also the end of "nonvoluntary_ctxt_switches").
std::int64_t StatusField(const std::string& status, const std::string& name) {
    // Reads the number after the colon: std::stoll skips the tab and spaces and stops at " kB", so
    // "\nVmRSS:\t  5120 kB" gives 5120. A missing field gives 0.
    const std::string key = "\n" + name + ":";
    const std::size_t at = status.find(key);
    if (at == std::string::npos) {
        return 0;
    }
    return std::stoll(status.substr(at + key.size()));
}

// A file that cannot be opened gives empty text, which StatusField turns into zeros.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Main is declared before Link, so it is built first and Link's arguments come from a finished
// main window.
VoltdeskWindows::VoltdeskWindows(const std::filesystem::path& applicationDirectory)
    : Main(applicationDirectory), Link(Main.Decoder(), Main.Tracker(), Main.RxLedCountdown()) {
    Main.AttachLink(Link);
}

bool WaitUntilExposed(QWidget& widget, std::chrono::milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    // windowHandle stays null until the widget has a native window, hence both checks. Events are
    // processed in slices of at most 10 ms, so the deadline is checked often.
    while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
        if (timer.elapsed() >= timeout.count()) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // One more pass lets the paint that the exposure queued run before the caller goes on.
    QApplication::processEvents();
    return true;
}

void RunEventLoopFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    // Unlike polling with processEvents, the nested loop sleeps while idle, so time spent here is
    // like the program's own waiting. The timer is tied to the loop.
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

SampleReading ChargeReading(std::int32_t second) {
    // t runs from 0 to 1 over the run. At second 14400, t = 0.5 and the wobble is −1 (14400 is a
    // multiple of 3). That gives voltage 1110 + 150 × 0.75 − 1 = 1221, current 1999, capacity
    // 2000, temperature 27, and cells 406, 407, 408 from 1221 / 3 = 407. From t = 2/3 on, the
    // voltage levels off at 1260.
    const double t = static_cast<double>(std::clamp(second, 0, kFullRunSeconds)) / kFullRunSeconds;
    // A small wobble of the last digit, as the charger's readings have.
    const std::int32_t wobble = (second * 7919) % 3 - 1;
    SampleReading r;
    r.Voltage = static_cast<std::int32_t>(1110 + 150 * std::min(1.0, t * 1.5)) + wobble;
    // After t = 0.6 the current falls linearly, from 2020 at t = 0.6 to 20 at t = 1.
    r.Current = t < 0.6 ? 2000 + wobble : static_cast<std::int32_t>(2000 * (1.0 - t) / 0.4) + 20;
    r.Capacity = static_cast<std::int32_t>(4000 * t);
    r.Temperature = 24 + static_cast<std::int32_t>(7 * t);
    for (int c = 0; c < kLiPoCells; ++c) {
        r.Cells[static_cast<std::size_t>(c)] =
            static_cast<std::int16_t>(r.Voltage / kLiPoCells + c - 1);
    }
    return r;
}

std::optional<std::string> WriteChargeRunFile(const std::filesystem::path& path,
                                              std::int32_t samples) {
    // Built from default colours and limits, with no settings read.
    const ColorScheme colors;
    const LimitSettings limits = kDefaultLimitSettings;
    GraphModel model(colors, limits);
    SilentWindow window;
    SetTitle(model.Document(), "Charge[Ch1,LiPo]");
    for (std::int32_t s = 1; s <= samples; ++s) {
        // A refused sample ends the run early; the samples taken so far are still written.
        if (!AppendSample(model, window, kChargeMode, ChargeReading(s))) {
            break;
        }
        SetRunInfo(model.Document(), 0, kChargeMode, 1);
    }
    model.JoinRefills();
    return WriteRunFile(model.Document(), path);
}

ProcessFigures ReadProcessFigures() {
    ProcessFigures figures;
    // Fields after the command name, which is in parentheses and may hold spaces: utime and
    // stime are fields 14 and 15 of the line, the 12th and 13th after the ')'.
    const std::string stat = ReadText("/proc/self/stat");
    // rfind finds the last ')', so a command name holding ')' cannot shift the fields. The + 2
    // skips ") ", which makes the first token field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) {
            figures.CpuTicks += std::stoll(field);
        }
    }
    timespec cpu{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0) {
        // Left at 0 if the clock cannot be read.
        figures.CpuNanoseconds = cpu.tv_sec * 1'000'000'000LL + cpu.tv_nsec;
    }
    const std::string status = ReadText("/proc/self/status");
    figures.ResidentKiB = StatusField(status, "VmRSS");
    figures.PeakResidentKiB = StatusField(status, "VmHWM");

    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) == 0) {
        figures.Voluntary = usage.ru_nvcsw;
        figures.Involuntary = usage.ru_nivcsw;
    }
    std::error_code ec;
    // The error_code overload makes a missing or unreadable task folder yield no threads instead
    // of throwing. A thread that ends between listing and reading gives empty files and so 0
    // switches.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
        const std::string taskStatus = ReadText(task.path() / "status");
        std::string name = ReadText(task.path() / "comm");
        // comm ends in a newline. The key is "TID name", so threads with the same name stay apart.
        name.erase(name.find_last_not_of('\n') + 1);
        figures.SwitchesByThread[task.path().filename().string() + " " + name] =
            StatusField(taskStatus, "voluntary_ctxt_switches") +
            StatusField(taskStatus, "nonvoluntary_ctxt_switches");
    }
    return figures;
}

long ClockTicksPerSecond() {
    return ::sysconf(_SC_CLK_TCK);
}

}  // namespace volt::bench
