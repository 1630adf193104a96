// Memory of Voltdesk with ten full graph windows, each an eight-hour run of 28800 samples, the
// windows made in this process as Voltdesk's main() makes them. --record fills every window
// through the graph window's own AppendSample, as the recording tick does; --open saves one such
// run and opens it ten times through the main window's OpenRunFile. Once every refill has joined
// and every window was painted once in full, prints the process's resident size.

#include <unistd.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "ui/graph/graph_window.h"
#include "voltdesk_probe.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kWindows = 10;
constexpr std::int32_t kSamples = 28800;    // eight hours at one sample a second
constexpr std::int32_t kEventsEvery = 600;  // samples between two passes of the event loop
constexpr std::uint8_t kChargeMode = 2;

double Megabytes(std::int64_t kib) {
    return static_cast<double>(kib) * 1024.0 / 1e6;
}

void Record(volt::Tmf& main) {
    for (int w = 0; w < kWindows; ++w) {
        auto* form = static_cast<volt::TTMDIForm*>(main.CreateGraphWindow());
        const std::string title = "Charge[Ch1,LiPo] " + std::to_string(w + 1);
        form->SetCaption(title);
        form->SetChartTitle(title);
        form->SetTitle(title);
        for (std::int32_t s = 1; s <= kSamples; ++s) {
            if (!form->AppendSample(kChargeMode, volt::bench::ChargeReading(s))) {
                std::fprintf(stderr, "memory_probe: window %d took only %d samples\n", w + 1,
                             s - 1);
                break;
            }
            form->SetRunInfo(0, kChargeMode, 1);
            form->SetLimits(1260, 4000, 45, 0);
            // The recording tick comes once a second; queued refill installs and repaints run
            // between two ticks.
            if (s % kEventsEvery == 0) {
                QApplication::processEvents();
            }
        }
    }
}

bool Open(volt::Tmf& main) {
    const fs::path folder = fs::temp_directory_path() / ("volt-memory-" + std::to_string(getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "charge.CGM";
    if (const auto error = volt::bench::WriteChargeRunFile(file, kSamples)) {
        std::fprintf(stderr, "memory_probe: %s\n", error->c_str());
        return false;
    }
    bool opened = true;
    for (int w = 0; w < kWindows && opened; ++w) {
        opened = main.OpenRunFile(QString::fromStdString(file.string()));
    }
    fs::remove_all(folder);
    return opened;
}

}  // namespace

int main(int argc, char* argv[]) {
    const bool open = argc == 2 && std::strcmp(argv[1], "--open") == 0;
    if (argc > 2 || (argc == 2 && !open && std::strcmp(argv[1], "--record") != 0)) {
        std::fputs("usage: memory_probe [--record | --open]\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    volt::bench::VoltdeskWindows windows(volt::ApplicationDirectory());
    windows.Main.show();
    if (!volt::bench::WaitUntilExposed(windows.Main, 10s)) {
        std::fputs("memory_probe: the main window was never exposed\n", stderr);
        return 1;
    }
    const volt::bench::ProcessFigures alone = volt::bench::ReadProcessFigures();

    if (open) {
        if (!Open(windows.Main)) {
            return 1;
        }
    } else {
        Record(windows.Main);
    }
    QMdiArea& area = windows.Main.DocumentArea();
    std::int64_t held = 0;
    for (QMdiSubWindow* sub : area.subWindowList()) {
        volt::GraphModel& model = qobject_cast<volt::TTMDIForm*>(sub->widget())->Model();
        model.JoinRefills();
        held += model.Document().Header.SampleCount;
    }
    QApplication::processEvents();
    // Each window in front once, painted whole.
    for (QMdiSubWindow* sub : area.subWindowList()) {
        area.setActiveSubWindow(sub);
        sub->repaint();
        QApplication::processEvents();
    }
    volt::bench::RunEventLoopFor(200ms);
    const volt::bench::ProcessFigures full = volt::bench::ReadProcessFigures();

    std::printf("windows %d, samples held %lld (%d each asked), filled by %s\n",
                windows.Main.GraphWindowCount(), static_cast<long long>(held), kSamples,
                open ? "Tmf::OpenRunFile" : "TTMDIForm::AppendSample");
    std::printf("main window alone     VmRSS %7.1f MB\n", Megabytes(alone.ResidentKiB));
    std::printf("ten windows, painted  VmRSS %7.1f MB  (VmHWM %.1f MB)\n",
                Megabytes(full.ResidentKiB), Megabytes(full.PeakResidentKiB));
    return 0;
}
