#pragma once
// Where the parts of a comparison chart lie for its size: the title on top, the plot with its
// vertical scale on the left and the horizontal one below, and the legend in a column on the
// right, as wide as its longest text (at most a third of the chart). The plot's frame maps the
// horizontal axis 0..XSpan (seconds or mAh) onto its columns as a graph window's frame maps
// sample numbers, and the vertical range of round numbers onto the axis 0..1000.

#include <cstdint>

#include "common/canvas.h"
#include "common/geometry.h"
#include "compare/compare_ticks.h"
#include "compare/run_envelope.h"
#include "graph/plot_frame.h"

namespace volt {

class CompareChart;

inline constexpr Font kCompareNumberFont{8, FontUnit::Point, false, {32, 32, 32}};
inline constexpr Font kCompareUnitFont{10, FontUnit::Point, true, {32, 32, 32}};
inline constexpr Font kCompareLegendFont{9, FontUnit::Point, false, {32, 32, 32}};
inline constexpr Font kCompareLegendDetailFont{8, FontUnit::Point, false, {96, 96, 96}};
inline constexpr int kCompareLegendLine = 15;    // pixels per text line
inline constexpr int kCompareLegendSwatch = 22;  // pixels: the colour's line, then the text
inline constexpr int kCompareLegendGap = 6;      // pixels between entries
inline constexpr int kCompareLegendMargin = 12;  // pixels right of the legend
inline constexpr int kComparePlotToLegend = 56;  // pixels: room for the last x label and unit
inline constexpr int kCompareMinLegendWidth = 100;
inline constexpr int kComparePixelsPerYTick = 80;
inline constexpr int kComparePixelsPerXTick = 140;

struct CompareLayout {
    PlotFrame Frame;  // Span: the horizontal axis' end in seconds or mAh
    TickRange Y;      // the vertical scale in shown units, Min at the bottom
    std::int64_t XStep = 1;
    Rect Legend;  // empty without runs
    bool TwoLineEntries = true;
    // Every legend text is as narrow as the legend: none needs to be cut.
    bool LegendTextsFit = true;

    // The vertical axis of a shown value, and the mapping of a run's raw values onto it.
    [[nodiscard]] double AxisOf(double shown) const noexcept;
    [[nodiscard]] AxisMapping MappingOf(double factor, double offset) const noexcept;
};

// The widest legend text, measured on the canvas the chart is painted on. It does not change
// with the chart's size: a window measures it once per set of runs.
[[nodiscard]] int LegendTextWidth(const CompareChart& chart, Canvas& measure);
[[nodiscard]] CompareLayout LayoutCompareChart(const CompareChart& chart, Size size,
                                               int legendTextWidth);
// The same, measuring the legend on measure.
[[nodiscard]] CompareLayout LayoutCompareChart(const CompareChart& chart, Size size,
                                               Canvas& measure);

}  // namespace volt
