#pragma once
// What the Voltdesk measuring programs share: the program's windows made in this process as its
// main() makes them, a charge run to record or to save as a run file, and the process's own
// figures read from /proc.

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "graph/sample_recording.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/data_folders.h"
#include "ui/monitor/main_window.h"

class QWidget;

namespace volt::bench {

// The main window and the link window, made and attached in the order of Voltdesk's main().
struct VoltdeskWindows {
    explicit VoltdeskWindows(const std::filesystem::path& applicationDirectory);

    Tmf Main;
    TComPortF Link;
};

// Runs the event loop until the widget's window is exposed; false at the deadline.
[[nodiscard]] bool WaitUntilExposed(QWidget& widget, std::chrono::milliseconds timeout);
// Runs the event loop for the time given.
void RunEventLoopFor(std::chrono::milliseconds time);

// The reading of a 3S LiPo charge at the given second of an eight-hour run: the voltage climbs
// and levels off, the current tapers, the capacity grows, the pack warms a little.
[[nodiscard]] SampleReading ChargeReading(std::int32_t second);

// Records `samples` seconds of ChargeReading through the core's recording path and saves them as
// a run file; the platform's message on failure.
[[nodiscard]] std::optional<std::string> WriteChargeRunFile(const std::filesystem::path& path,
                                                            std::int32_t samples);

// The process's figures at one moment.
struct ProcessFigures {
    std::int64_t CpuTicks = 0;         // utime + stime of /proc/self/stat, all threads
    std::int64_t CpuNanoseconds = 0;   // the process's CPU-time clock, to the nanosecond
    std::int64_t ResidentKiB = 0;      // VmRSS
    std::int64_t PeakResidentKiB = 0;  // VmHWM
    std::int64_t Voluntary = 0;        // context switches of every thread, ended ones included
    std::int64_t Involuntary = 0;
    // Voluntary + involuntary switches of each live thread, by thread name.
    std::map<std::string, std::int64_t> SwitchesByThread;
};

[[nodiscard]] ProcessFigures ReadProcessFigures();
[[nodiscard]] long ClockTicksPerSecond();

}  // namespace volt::bench
