// Painting a graph window's chart: an 8-hour run (seven series of 28800 points) into bitmaps of
// 1920 x 1000 and 800 x 470, against drawing the same data with one drawPolyline per series;
// the share of pixels in which the two pictures differ; and the live append of one sample with
// the repaint that follows it. Figures are medians of 30 paintings (counter median_ms).
//
//   QT_QPA_PLATFORM=offscreen build/default/bin/bench_chart
//
// One painting under callgrind: bench/chart_one_paint.cpp.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <memory>
#include <vector>

#include "chart_bench_run.h"
#include "graph/sample_recording.h"
#include "paint_timing.h"
#include "ui/graph/chart_widget.h"

namespace volt::bench {
namespace {

constexpr int kPaintings = 30;
constexpr std::int32_t kLiveStart = kMaxSampleTime - 4 * kPaintings;  // room for the appends

ChargeRun& FullRun() {
    static ChargeRun run(kMaxSampleTime);
    return run;
}

QSize SizeOf(const benchmark::State& state) {
    return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

void Render(ChartWidget& chart, QImage& image) {
    QPainter painter(&image);
    chart.Render(painter, image.size());
}

QImage NewImage(QSize size) {
    return {size, QImage::Format_ARGB32_Premultiplied};
}

void BM_ChartPaint(benchmark::State& state) {
    auto chart = MakeChart(FullRun().Model());
    QImage image = NewImage(SizeOf(state));
    Render(*chart, image);  // the envelopes are built by the first painting
    TimePaintings(state, [&] { Render(*chart, image); });
}

void BM_EveryPointPaint(benchmark::State& state) {
    const GraphModel& model = FullRun().Model();
    QImage image = NewImage(SizeOf(state));
    const PlotFrame frame = ChartFrame({image.width(), image.height()}, model);
    const SeriesPolygons polygons = MapEveryPoint(model, frame);
    TimePaintings(state, [&] { PaintEveryPoint(image, model, frame, polygons); });
}

// The first painting of a new chart window: every envelope is built from the points.
void BM_ChartFirstPaint(benchmark::State& state) {
    QImage image = NewImage(SizeOf(state));
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        auto chart = MakeChart(FullRun().Model());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        Render(*chart, image);
        times.push_back(Milliseconds(clock));
    }
    state.counters["median_ms"] = Median(times);
}

// Both ways in one run, interleaved: their medians, the speed-up and the differing pixels.
void BM_ChartVersusEveryPoint(benchmark::State& state) {
    const GraphModel& model = FullRun().Model();
    auto chart = MakeChart(model);
    QImage chartImage = NewImage(SizeOf(state));
    QImage everyPointImage = NewImage(SizeOf(state));
    const PlotFrame frame = ChartFrame({chartImage.width(), chartImage.height()}, model);
    const SeriesPolygons polygons = MapEveryPoint(model, frame);
    Render(*chart, chartImage);
    for (auto _ : state) {
        std::vector<double> chartTimes;
        std::vector<double> everyPointTimes;
        for (int i = 0; i < kPaintings; ++i) {
            QElapsedTimer clock;
            clock.start();
            Render(*chart, chartImage);
            chartTimes.push_back(Milliseconds(clock));
            clock.restart();
            PaintEveryPoint(everyPointImage, model, frame, polygons);
            everyPointTimes.push_back(Milliseconds(clock));
        }
        const double chartMs = Median(chartTimes);
        const double everyPointMs = Median(everyPointTimes);
        state.counters["chart_ms"] = chartMs;
        state.counters["polyline_ms"] = everyPointMs;
        state.counters["speedup"] = everyPointMs / chartMs;
        state.counters["differing_pct"] = 100.0 * DifferingShare(chartImage, everyPointImage);
    }
}

// A recording window near the end of its run: each iteration appends one second (one point to
// each of the seven series) and repaints the chart. It is set beside a full repaint of the
// same window drawn through every point and beside the first painting of a new chart.
void BM_LiveAppendAndPaint(benchmark::State& state) {
    static ChargeRun run(kLiveStart);
    auto chart = MakeChart(run.Model());
    QImage image = NewImage(SizeOf(state));
    Render(*chart, image);
    std::vector<double> live;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!run.AppendNext()) {
            state.SkipWithError("the window is full");
            break;
        }
        Render(*chart, image);
        live.push_back(Milliseconds(clock));
    }
    std::vector<double> everyPoint;
    std::vector<double> first;
    const PlotFrame frame = ChartFrame({image.width(), image.height()}, run.Model());
    const SeriesPolygons polygons = MapEveryPoint(run.Model(), frame);
    for (int i = 0; i < kPaintings; ++i) {
        QElapsedTimer clock;
        clock.start();
        PaintEveryPoint(image, run.Model(), frame, polygons);
        everyPoint.push_back(Milliseconds(clock));
        auto fresh = MakeChart(run.Model());
        clock.restart();
        Render(*fresh, image);
        first.push_back(Milliseconds(clock));
    }
    const double liveMs = Median(live);
    state.counters["median_ms"] = liveMs;
    state.counters["polyline_ms"] = Median(everyPoint);
    state.counters["first_paint_ms"] = Median(first);
    state.counters["of_polyline"] = liveMs / Median(everyPoint);
    state.counters["of_first_paint"] = liveMs / Median(first);
}

BENCHMARK(BM_ChartPaint)
    ->Args({1920, 1000})
    ->Args({800, 470})
    ->ArgNames({"w", "h"})
    ->Iterations(kPaintings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EveryPointPaint)
    ->Args({1920, 1000})
    ->Args({800, 470})
    ->ArgNames({"w", "h"})
    ->Iterations(kPaintings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartFirstPaint)
    ->Args({1920, 1000})
    ->Args({800, 470})
    ->ArgNames({"w", "h"})
    ->Iterations(kPaintings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChartVersusEveryPoint)
    ->Args({1920, 1000})
    ->Args({800, 470})
    ->ArgNames({"w", "h"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LiveAppendAndPaint)
    ->Args({800, 470})
    ->ArgNames({"w", "h"})
    ->Iterations(kPaintings)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace volt::bench
