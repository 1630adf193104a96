// One painting of a comparison of twelve 8-hour runs, for counting its instructions against one
// painting of a graph window's 8-hour chart:
//
//   valgrind --tool=callgrind --toggle-collect=VoltMeasuredComparePaint
//       build/default/bin/compare_one_paint [--first] [--capacity] [WIDTHxHEIGHT]
//   valgrind --tool=callgrind --toggle-collect=VoltMeasuredGraphPaint
//       build/default/bin/compare_one_paint --graph [WIDTHxHEIGHT]
//
// Without --first the measured painting follows one of the same chart: the envelopes are built,
// the layout is measured again. With --first the chart and its envelopes are new. --capacity
// draws against capacity instead of time. --graph paints instead a graph window's chart with
// the painted scales the window draws on it on every painting (chart_one_paint leaves them out),
// after two paintings as well. Default 1920x1000.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <memory>

#include "appearance/color_scheme.h"
#include "chart_bench_run.h"
#include "compare/compare_chart.h"
#include "compare_bench_runs.h"
#include "graph/sample_recording.h"
#include "graph/scale_painting.h"
#include "ui/common/qt_text.h"
#include "ui/compare/compare_chart_widget.h"

namespace {

template <typename Chart>
void Paint(Chart& chart, QImage& image) {
    QPainter painter(&image);
    chart.Render(painter, image.size());
}

}  // namespace

extern "C" __attribute__((noinline)) void VoltWarmUpComparePaint(volt::CompareChartWidget& chart,
                                                                 QImage& image) {
    Paint(chart, image);
}

// The chart is made here when first is set, so that building its envelopes is counted (the runs
// are handed over as the window hands over the runs it read).
extern "C" __attribute__((noinline)) void VoltMeasuredComparePaint(
    std::unique_ptr<volt::CompareChart>& chart, std::unique_ptr<volt::CompareChartWidget>& widget,
    QImage& image, bool first, std::vector<volt::CompareRun>& runs, volt::CompareView view) {
    if (first) {
        chart = std::make_unique<volt::CompareChart>(std::move(runs), view);
        widget = std::make_unique<volt::CompareChartWidget>(*chart);
    }
    Paint(*widget, image);
}

extern "C" __attribute__((noinline)) void VoltWarmUpGraphPaint(volt::ChartWidget& chart,
                                                               QImage& image) {
    Paint(chart, image);
}

extern "C" __attribute__((noinline)) void VoltMeasuredGraphPaint(volt::ChartWidget& chart,
                                                                 QImage& image) {
    Paint(chart, image);
}

namespace {

void MeasureGraphWindow(QImage& image) {
    volt::bench::ChargeRun run(volt::kMaxSampleTime);
    const volt::GraphModel& model = run.Model();
    auto chart = volt::bench::MakeChart(model);
    const volt::ColorScheme colors;
    chart->SetAfterDraw([&](volt::Canvas& canvas, const volt::PlotFrame& frame) {
        volt::PaintScales(canvas, frame, model.Document().Header, volt::ScaleColorsOf(colors),
                          volt::LocaleDecimalSeparator());
    });
    VoltWarmUpGraphPaint(*chart, image);
    VoltWarmUpGraphPaint(*chart, image);
    std::printf("painting a graph window's chart with its scales %dx%d, repaint\n", image.width(),
                image.height());
    VoltMeasuredGraphPaint(*chart, image);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    bool first = false;
    bool graph = false;
    volt::CompareView view;
    int width = 1920;
    int height = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first") == 0) {
            first = true;
        } else if (std::strcmp(argv[i], "--capacity") == 0) {
            view.X = volt::CompareAxis::Capacity;
        } else if (std::strcmp(argv[i], "--graph") == 0) {
            graph = true;
        } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width <= 0 ||
                   height <= 0) {
            std::fprintf(stderr,
                         "usage: compare_one_paint [--first] [--capacity] [--graph] "
                         "[WIDTHxHEIGHT]\n");
            return 2;
        }
    }
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (graph) {
        MeasureGraphWindow(image);
        return 0;
    }
    std::vector<volt::CompareRun> runs = volt::bench::TwelveLongRuns();
    // Two paintings load the fonts and fill the glyph cache, as in a program that has shown a
    // window before.
    auto chart = std::make_unique<volt::CompareChart>(runs, view);
    auto widget = std::make_unique<volt::CompareChartWidget>(*chart);
    VoltWarmUpComparePaint(*widget, image);
    VoltWarmUpComparePaint(*widget, image);
    std::printf("painting %d runs %dx%d against %s, %s\n", static_cast<int>(runs.size()), width,
                height, view.X == volt::CompareAxis::Time ? "time" : "capacity",
                first ? "first" : "repaint");
    VoltMeasuredComparePaint(chart, widget, image, first, runs, view);
    return 0;
}
