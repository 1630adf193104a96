// One painting of the 8-hour chart, for counting its instructions:
//
//   valgrind --tool=callgrind --toggle-collect=VoltMeasuredPaint
//       build/default/bin/chart_one_paint [--first] [WIDTHxHEIGHT]
//
// Without --first the measured painting follows one that built the envelopes, as every repaint
// of a window does; with --first it is the first painting of a new chart. Default 1920x1000.

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstring>
#include <memory>

#include "chart_bench_run.h"
#include "graph/sample_recording.h"
#include "ui/graph/chart_widget.h"

namespace {

void Paint(volt::ChartWidget& chart, QImage& image) {
    QPainter painter(&image);
    chart.Render(painter, image.size());
}

}  // namespace

extern "C" __attribute__((noinline)) void VoltWarmUpPaint(volt::ChartWidget& chart, QImage& image) {
    Paint(chart, image);
}

extern "C" __attribute__((noinline)) void VoltMeasuredPaint(volt::ChartWidget& chart,
                                                            QImage& image) {
    Paint(chart, image);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    bool first = false;
    int width = 1920;
    int height = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--first") == 0) {
            first = true;
        } else if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2 || width <= 0 ||
                   height <= 0) {
            std::fprintf(stderr, "usage: chart_one_paint [--first] [WIDTHxHEIGHT]\n");
            return 2;
        }
    }
    volt::bench::ChargeRun run(volt::kMaxSampleTime);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // Two paintings load the fonts and fill the glyph cache, as in a program that has shown a
    // window before, and build this chart's envelopes.
    auto chart = volt::bench::MakeChart(run.Model());
    VoltWarmUpPaint(*chart, image);
    VoltWarmUpPaint(*chart, image);
    if (first) {
        chart = volt::bench::MakeChart(run.Model());
    }
    std::printf("painting %dx%d, %s\n", width, height, first ? "first" : "repaint");
    VoltMeasuredPaint(*chart, image);
    return 0;
}
