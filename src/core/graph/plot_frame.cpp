/*
 * Builds a PlotFrame from the chart size and the longest visible series, and converts between
 * pixel columns or rows and axis positions. FirstIndexOfColumn computes directly the index that
 * ColumnStepper reaches step by step.
 */
#include "graph/plot_frame.h"

#include <algorithm>

#include "graph/graph_model.h"
#include "graph/scale_mapping.h"

namespace volt {

std::int64_t PlotFrame::FirstIndexOfColumn(int c) const noexcept {
    if (c <= 0) {
        return 0;
    }
    // XPixel(i) >= Left + c  <=>  2 i W + Span >= 2 c Span  <=>  i >= (2c - 1) Span / 2W.
    const std::int64_t twiceWidth = 2 * static_cast<std::int64_t>(Plot.Width);
    if (twiceWidth == 0) {
        // With no width, no column holds a point: Span + 1 lies past the last position.
        return Span + 1;
    }
    // Adding twiceWidth - 1 rounds up. With Span 9, Width 3 and c = 1, this gives (9 + 5) / 6 = 2;
    // XPixel(2) is Left + 1 while XPixel(1) is Left.
    return ((2 * static_cast<std::int64_t>(c) - 1) * Span + twiceWidth - 1) / twiceWidth;
}

double PlotFrame::XValue(int x) const noexcept {
    if (Plot.Width == 0) {
        return 0.0;
    }
    // The unrounded inverse of XPixel; columns left of Left give negative values.
    return static_cast<double>(x - Plot.Left) * static_cast<double>(Span) /
           static_cast<double>(Plot.Width);
}

double PlotFrame::AxisValue(int y) const noexcept {
    if (Plot.Height == 0) {
        return 0.0;
    }
    // Linear, with Bottom() mapping to 0 and Top to kAxisTop; rows below the plot give negative
    // values.
    return static_cast<double>(Plot.Bottom() - y) * kAxisTop / static_cast<double>(Plot.Height);
}

PlotFrame MakePlotFrame(Size chart, std::size_t pointCount, bool seriesShown) noexcept {
    PlotFrame frame;
    frame.Chart = chart;
    frame.Plot.Left = kPlotSideMargin;
    frame.Plot.Top = kPlotTop;
    // Sizes are clamped at 0, so a chart smaller than its margins yields an empty plot, which
    // XValue and AxisValue read as 0.
    frame.Plot.Width = std::max(chart.Width - 2 * kPlotSideMargin, 0);
    frame.Plot.Height = std::max(chart.Height - kPlotBottomMargin - kPlotTop, 0);
    // Ten points give Span 9, while zero or one give 1, so XPixel never divides by zero.
    frame.Span = pointCount > 1 ? static_cast<std::int64_t>(pointCount) - 1 : 1;
    frame.SeriesShown = seriesShown;
    return frame;
}

PlotFrame ChartFrame(Size chart, const GraphModel& model) {
    // Hidden series do not widen the axis; with none visible, the frame spans 0..1 and SeriesShown
    // stays false.
    std::size_t longest = 0;
    bool shown = false;
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        const ChartSeries& series = model.Series(static_cast<SeriesKind>(k));
        if (series.Visible()) {
            shown = true;
            longest = std::max(longest, series.PointCount());
        }
    }
    return MakePlotFrame(chart, longest, shown);
}

}  // namespace volt
