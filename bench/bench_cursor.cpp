// A graph window's cursor and painted scales, offscreen.
//
// BM_PointerMoves: the main window with a full 8-hour run (28800 samples, seven series) opened
// from its run file and the cross-hair on; 1000 mouse moves across the plot from left to right,
// each handled as the window handles it (value bar, cell view, the main window's readout while
// RUN is off, cross-hair) and painted as the window paints it (the overlay over the chart's
// picture). Counters: the median, 99th percentile and slowest move in ms, the chart's paint
// events during the moves, and the paintings of the chart's picture they caused
// (curve_paintings, 0 when no curve was painted again). Time is wall time for the 1000 moves,
// CPU the process's.
//
// BM_PaintScales: the painted scales with their time labels, all four scales shown, on the
// chart's picture.
//
//   build/default/bin/bench_cursor

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "chart_bench_run.h"
#include "files/run_file.h"
#include "graph/plot_frame.h"
#include "graph/scale_painting.h"
#include "paint_timing.h"
#include "support/paint_counter.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/graph/painter_canvas.h"
#include "ui/monitor/main_window.h"

namespace volt::bench {
namespace {

constexpr int kMoves = 1000;

ChargeRun& FullRun() {
    static ChargeRun run(kMaxSampleTime);
    return run;
}

// A folder of the benchmark's own, removed at the end.
class ScratchFolder {
  public:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("bench_cursor-" + std::to_string(QCoreApplication::applicationPid()));
        std::filesystem::create_directories(path_);
        const std::filesystem::path colors =
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
            "UserColor.dat";
        std::error_code ec;
        std::filesystem::copy_file(colors, path_ / "UserColor.dat", ec);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

  private:
    std::filesystem::path path_;
};

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 3 * ChartWidget::kFrameMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, ChartWidget::kFrameMs);
        }
    }
}

void BM_PointerMoves(benchmark::State& state) {
    const bool maximized = state.range(0) != 0;
    const bool runOff = state.range(1) != 0;
    ScratchFolder folder;
    const std::filesystem::path runFile = folder.Path() / "run.CGM";
    if (WriteRunFile(FullRun().Model().Document(), runFile)) {
        state.SkipWithError("the run file could not be written");
        return;
    }
    Tmf window(folder.Path() / "");
    if (maximized) {
        window.resize(1920, 1080);
    }
    window.show();
    if (!window.OpenRunFile(QString::fromStdString(runFile.string()))) {
        state.SkipWithError("the run file did not open");
        return;
    }
    TTMDIForm* form = window.ActiveForm();
    form->Model().JoinRefills();
    if (maximized) {
        window.DocumentArea().subWindowList().front()->showMaximized();
    }
    form->Model().Document().Header.CursorOn = kFlagOn;
    if (runOff) {
        window.Tracker().RunBtnMouseDown(MouseButton::Left, true);
        window.Tracker().RunBtnMouseUp(MouseButton::Left);
    }
    Settle();
    ChartWidget& chart = form->Chart();
    const PlotFrame frame = chart.Frame();
    const int rows[] = {frame.Plot.Top + frame.Plot.Height / 3,
                        frame.Plot.Top + 2 * frame.Plot.Height / 3};

    std::vector<double> times;
    std::uint64_t curvePaintings = 0;
    test::PaintCounter counter;
    chart.installEventFilter(&counter);
    for (auto _ : state) {
        times.clear();
        const std::uint64_t before = chart.PicturePaintings();
        for (int i = 0; i < kMoves; ++i) {
            const QPointF at(frame.Plot.Left + 1 + (frame.Plot.Width - 2) * i / (kMoves - 1),
                             rows[i % 2]);
            QElapsedTimer clock;
            clock.start();
            QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&chart, &move);
            QCoreApplication::processEvents();  // the overlay's painting
            times.push_back(Milliseconds(clock));
        }
        curvePaintings = chart.PicturePaintings() - before;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[times.size() * 99 / 100];
    state.counters["max_ms"] = times.back();
    state.counters["curve_paintings"] = static_cast<double>(curvePaintings);
    state.counters["chart_paint_events"] = counter.Paints;  // the overlay, copied picture and all
    state.counters["chart_w"] = chart.width();
    state.counters["chart_h"] = chart.height();
}

void BM_PaintScales(benchmark::State& state) {
    const GraphModel& model = FullRun().Model();
    QImage image(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    const PlotFrame frame = ChartFrame({image.width(), image.height()}, model);
    ColorScheme colors;
    const ScaleColors scaleColors = ScaleColorsOf(colors);
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    for (auto _ : state) {
        PaintScales(canvas, frame, model.Document().Header, scaleColors, '.');
    }
}

// The graph window at its size when new (a chart of 798 x 439), or maximized in a main window
// of 1920 x 1080; RUN on, or off (the main window's readout follows the pointer).
BENCHMARK(BM_PointerMoves)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->ArgNames({"maximized", "run_off"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScales)
    ->Args({798, 439})
    ->Args({1920, 1000})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace volt::bench
