/*
 * Places a comparison chart's parts for a pixel size. The legend's width comes from the measured
 * widest text, the plot frame fills the space to its left, and both axes get round-number ranges.
 * LegendTextWidth does the canvas measuring apart from the layout, so a caller can keep its result
 * across resizes. AxisOf and MappingOf then turn shown values, and a run's raw-to-shown
 * conversion, into positions on the axis the frame draws.
 */
#include "compare/compare_layout.h"

#include <algorithm>
#include <string>

#include "compare/compare_chart.h"
#include "compare/compare_legend.h"
#include "graph/scale_mapping.h"

namespace volt {

double CompareLayout::AxisOf(double shown) const noexcept {
    return ScaleToAxis(shown, Y.Min, Y.Max);
}

AxisMapping CompareLayout::MappingOf(double factor, double offset) const noexcept {
    // Folding shown = raw * factor + offset into (shown - Y.Min) * perUnit gives one linear map of
    // raw values: raw * factor * perUnit + (offset - Y.Min) * perUnit.
    const double perUnit = kAxisTop / (Y.Max - Y.Min);
    return {factor * perUnit, (offset - Y.Min) * perUnit};
}

int LegendTextWidth(const CompareChart& chart, Canvas& measure) {
    int width = 0;
    // The font is set again for each text because the title and the detail use different fonts.
    for (std::size_t k = 0; k < chart.Runs().size(); ++k) {
        const LegendEntryText entry = LegendTextOf(chart.Runs()[k], k);
        measure.SetFont(kCompareLegendFont);
        width = std::max(width, measure.TextWidth(entry.Title));
        measure.SetFont(kCompareLegendDetailFont);
        width = std::max(width, measure.TextWidth(entry.Detail));
    }
    return width;
}

CompareLayout LayoutCompareChart(const CompareChart& chart, Size size, Canvas& measure) {
    return LayoutCompareChart(chart, size, LegendTextWidth(chart, measure));
}

CompareLayout LayoutCompareChart(const CompareChart& chart, Size size, int legendTextWidth) {
    CompareLayout layout;
    const std::vector<CompareRun>& runs = chart.Runs();
    int legendWidth = 0;
    if (!runs.empty()) {
        // The legend is the swatch plus the widest text, at least the minimum width and at most a
        // third of the chart. For a 900-pixel chart and 400 pixels of text, 422 is clamped to 300.
        // A chart under 300 pixels wide still gets the minimum.
        legendWidth = std::clamp(kCompareLegendSwatch + legendTextWidth, kCompareMinLegendWidth,
                                 std::max(size.Width / 3, kCompareMinLegendWidth));
        // This is true only when the clamp cut nothing off the measured width.
        layout.LegendTextsFit = kCompareLegendSwatch + legendTextWidth <= legendWidth;
    }
    layout.Frame = MakePlotFrame(size, 2, true);
    Rect& plot = layout.Frame.Plot;
    const int legendLeft = size.Width - kCompareLegendMargin - legendWidth;
    // The plot ends kComparePlotToLegend pixels before the legend, and never gets a negative width
    // on a narrow chart.
    plot.Width = std::max(legendLeft - kComparePlotToLegend - plot.Left, 0);
    layout.Frame.Span = chart.XSpan();
    layout.Legend = {legendLeft, plot.Top, runs.empty() ? 0 : legendWidth, plot.Height};
    // Each entry needs two lines plus a gap, 2 * 15 + 6 = 36 pixels, so 12 runs need 432.
    const int twoLines =
        static_cast<int>(runs.size()) * (2 * kCompareLegendLine + kCompareLegendGap);
    layout.TwoLineEntries = twoLines <= plot.Height;
    // The width was measured on the title and the detail apart. A one-line entry joins both and is
    // wider, so the texts count as fitting only with two-line entries.
    layout.LegendTextsFit = layout.LegendTextsFit && layout.TwoLineEntries;

    double lowest = chart.LowestValue();
    double highest = chart.HighestValue();
    const CompareQuantity y = chart.View().Y;
    if (y == CompareQuantity::Capacity || y == CompareQuantity::Current) {
        lowest = std::min(lowest, 0.0);  // amounts are read from zero
    }
    // Asks for one tick per kComparePixelsPerYTick pixels, but at least two. A 400-pixel plot asks
    // for 5.
    layout.Y = NiceRange(lowest, highest, std::max(plot.Height / kComparePixelsPerYTick, 2));
    const int xTicks = std::max(plot.Width / kComparePixelsPerXTick, 2);
    layout.XStep = chart.View().X == CompareAxis::Time ? NiceTimeStep(layout.Frame.Span, xTicks)
                                                       : NiceStep(layout.Frame.Span, xTicks);
    return layout;
}

}  // namespace volt
