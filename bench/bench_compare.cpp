// Painting a comparison of twelve 8-hour runs (28800 samples each) into a bitmap of 1920 x 1000,
// against time and against capacity: repaints of one chart, and new charts (envelopes built
// first). Figures are medians of the paintings (counter median_ms).
//
//   QT_QPA_PLATFORM=offscreen build/default/bin/bench_compare
//
// One painting under callgrind: bench/compare_one_paint.cpp.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "compare/compare_chart.h"
#include "compare_bench_runs.h"
#include "paint_timing.h"
#include "ui/compare/compare_chart_widget.h"

namespace volt::bench {
namespace {

const std::vector<CompareRun>& Runs() {
    static const std::vector<CompareRun> runs = TwelveLongRuns();
    return runs;
}

CompareView ViewOf(const benchmark::State& state) {
    return {CompareQuantity::Voltage,
            state.range(0) == 0 ? CompareAxis::Time : CompareAxis::Capacity};
}

void Render(CompareChartWidget& widget, QImage& image) {
    QPainter painter(&image);
    widget.Render(painter, image.size());
}

void BM_CompareRepaint(benchmark::State& state) {
    const CompareChart chart(Runs(), ViewOf(state));
    CompareChartWidget widget(chart);
    QImage image(1920, 1000, QImage::Format_ARGB32_Premultiplied);
    Render(widget, image);
    TimePaintings(state, [&] { Render(widget, image); });
}

void BM_CompareFirstPaint(benchmark::State& state) {
    QImage image(1920, 1000, QImage::Format_ARGB32_Premultiplied);
    TimePaintings(state, [&] {
        const CompareChart chart(Runs(), ViewOf(state));
        CompareChartWidget widget(chart);
        Render(widget, image);
    });
}

BENCHMARK(BM_CompareRepaint)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("by_capacity")
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompareFirstPaint)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("by_capacity")
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace volt::bench
