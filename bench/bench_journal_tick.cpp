// The GUI thread's time per recording tick of one live run, journaling off and on. The tick is
// RunTracker::GrapMainTimerTimer into a window over a real GraphModel; with journaling the
// tracker's observer also encodes the tick's records and hands them to the journal's writer
// thread, which writes and fdatasyncs them into a temporary folder (at this rate it syncs back
// to back, more than a real run's one sync a second). One run of 20000 ticks per repetition.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "appearance/color_scheme.h"
#include "common/battery_type_names.h"
#include "common/local_clock.h"
#include "graph/graph_model.h"
#include "graph/graph_window_ops.h"
#include "graph/limit_settings.h"
#include "graph/sample_recording.h"
#include "monitor/monitor_view.h"
#include "monitor/run_journals.h"
#include "monitor/run_tracker.h"

namespace volt {
namespace {

constexpr int kTicks = 20000;

const ColorScheme kColors;
const LimitSettings kLimits = kDefaultLimitSettings;

class BenchWindow final : public GraphWindowOps, public RecordingWindow {
  public:
    BenchWindow() : model_(kColors, kLimits) {}
    [[nodiscard]] std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override { caption_ = caption; }
    void SetChartTitle(std::string_view) override {}
    void SetTitle(std::string_view title) override { volt::SetTitle(model_.Document(), title); }
    [[nodiscard]] bool AppendSample(std::uint8_t mode, const SampleReading& reading) override {
        return volt::AppendSample(model_, *this, mode, reading);
    }
    void SetRunInfo(int channel, std::uint8_t mode, std::uint8_t type) override {
        volt::SetRunInfo(model_.Document(), channel, mode, type);
    }
    void SetLimits(std::int32_t v, std::int32_t c, std::int32_t t, std::int32_t x) override {
        volt::SetLimits(model_, v, c, t, x);
    }
    void BringToFront() override {}
    void FormActivate() override {}
    [[nodiscard]] std::uint8_t BatteryType() const override {
        return model_.Document().Header.BatteryType;
    }
    [[nodiscard]] const GraphDocument* RunDocument() const override { return &model_.Document(); }
    void DetachFromChannels() override {}
    void ShowMessage(std::string_view) override {}
    void ShowValueLabels(const ValueLabelValues&) override {}

  private:
    GraphModel model_;
    std::string caption_;
};

class BenchView final : public MonitorView {
  public:
    [[nodiscard]] GraphWindowOps* CreateGraphWindow() override {
        window_ = std::make_unique<BenchWindow>();
        return window_.get();
    }
    void DestroyGraphWindow(GraphWindowOps*) override {}
    void ReleaseWaiting() override {}
    [[nodiscard]] GraphWindowOps* ActiveGraphWindow() override { return window_.get(); }
    void ShowInputVoltage() override {}
    void ShowElapsedTime() override {}
    void ShowCells() override {}
    void ShowChannelValues() override {}
    void SetCellBarType(std::uint8_t) override {}
    void PaintChannelOutline() override {}
    void ShowChannelButtons(const ChannelButtonLook&, const ChannelButtonLook&) override {}
    void ShowRunButton(const RunButtonLook&) override {}
    void ShowLiveOnPanel(int, int) override {}
    void ShowChannel2(bool) override {}

  private:
    std::unique_ptr<BenchWindow> window_;
};

void BM_RecordingTick(benchmark::State& state) {
    const bool journaling = state.range(0) != 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("volt-bench-journal-" + std::to_string(std::random_device{}()));
    BenchView view;
    const SystemLocalClock clock;
    const BatteryTypeNames names;
    RunTracker tracker(view, clock, names);
    auto journals = std::make_unique<RunJournals>(RunArchiveOf(folder), names, clock);
    if (journaling) {
        tracker.SetRunObserver(journals.get());
    }
    CellVoltages cells{};
    cells.fill(400);
    std::int32_t k = 0;
    const auto frame = [&](std::uint8_t status) {
        // Values that stay inside the first sample's ranges: no refill in the measured ticks.
        tracker.UpdateChannelStatus(0, status, 1, 1200 + k % 3, 150 + k % 5, k / 10, 25);
        tracker.UpdateChannelCells(0, cells);
        tracker.StoreChannelLimits(0, 1260, 2200, 45, 0);
    };
    frame(2);
    for (auto _ : state) {
        ++k;
        frame(2);
        tracker.GrapMainTimerTimer();
    }
    state.counters["samples"] =
        static_cast<double>(view.ActiveGraphWindow()->RunDocument()->Header.SampleCount);
    // After the timed loop: the run ends and its run file is written.
    frame(0);
    tracker.SetRunObserver(nullptr);
    journals.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_RecordingTick)
    ->ArgName("journaling")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTicks)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace volt

BENCHMARK_MAIN();
