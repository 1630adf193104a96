/*
 * Paints a comparison chart from one chart and one layout, layer by layer, each layer drawn over
 * the ones before. The grid and the scales share ForEachYTick and ForEachXTick, so gridlines, tick
 * marks and numbers fall on the same rows and columns. The cache's span and point lists are
 * cleared and refilled for the grid and for each run, so they keep their capacity. Legend texts
 * are measured and shortened only when the layout reports that one may not fit.
 */
#include "compare/compare_painting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "common/number_text.h"
#include "common/time_text.h"
#include "compare/compare_chart.h"
#include "compare/compare_layout.h"
#include "compare/compare_legend.h"
#include "compare/compare_palette.h"
#include "graph/chart_painting.h"

namespace volt {
namespace {

constexpr int kTickLength = 4;    // pixels outside the plot
constexpr int kNumberGap = 7;     // pixels between a tick's end and its number
constexpr int kNumberRise = 7;    // pixels: a number stands this far above its row
constexpr int kUnitRise = 22;     // pixels: the vertical unit stands this far above Top
constexpr int kLabelDrop = 7;     // pixels: x labels start this far below Bottom
constexpr int kSwatchHeight = 3;  // pixels
constexpr int kSwatchWidth = 16;  // pixels

// The rows of the vertical scale's steps, bottom first; the shown values go to value.
template <typename Each>
void ForEachYTick(const CompareLayout& layout, Each&& each) {
    const TickRange& y = layout.Y;
    // The step count is rounded from the range, so floating error cannot drop the top tick. Each
    // value is Min + k * Step rather than a running sum, so values do not drift.
    const int steps = static_cast<int>(std::lround((y.Max - y.Min) / y.Step));
    for (int k = 0; k <= steps; ++k) {
        const double value = y.Min + k * y.Step;
        each(layout.Frame.YPixel(layout.AxisOf(value)), value);
    }
}

template <typename Each>
void ForEachXTick(const CompareLayout& layout, Each&& each) {
    // XStep must be positive or this loop never ends. NiceStep and NiceTimeStep return at least 1.
    // The last tick is Span only when Span is a multiple of XStep.
    for (std::int64_t x = 0; x <= layout.Frame.Span; x += layout.XStep) {
        each(layout.Frame.XPixel(x), x);
    }
}

void PaintGrid(Canvas& canvas, const CompareLayout& layout, std::vector<Point>& path) {
    const Rect& plot = layout.Frame.Plot;
    // Points go in pairs, one pair per line, as the edges in PaintScales do.
    path.clear();
    ForEachYTick(layout, [&](int row, double) {
        path.push_back({plot.Left, row});
        path.push_back({plot.Right(), row});
    });
    ForEachXTick(layout, [&](int column, std::int64_t) {
        path.push_back({column, plot.Top});
        path.push_back({column, plot.Bottom()});
    });
    canvas.SetPen({kCompareGrid});
    canvas.Lines(path);
}

void PaintRuns(Canvas& canvas, const CompareChart& chart, const CompareLayout& layout,
               CompareSpanCache& cache) {
    for (std::size_t k = 0; k < chart.Runs().size(); ++k) {
        const ValueConversion convert = chart.Conversion(k);
        // Each run's spans replace the previous run's in the same vector.
        cache.Spans.clear();
        // The mapping uses the run's own conversion, so a Fahrenheit run converted to Celsius
        // lands on the shared scale.
        chart.Envelope(k).Spans(layout.Frame, layout.MappingOf(convert.Factor, convert.Offset),
                                CompareColor(k), cache.Spans);
        PaintSpanLines(canvas, layout.Frame, cache.Spans, cache.Path);
    }
}

void PaintScales(Canvas& canvas, const CompareChart& chart, const CompareLayout& layout,
                 char decimalSeparator) {
    const Rect& plot = layout.Frame.Plot;
    canvas.SetPen({kCompareAxis});
    const Point edges[] = {{plot.Left, plot.Top},      {plot.Right(), plot.Top},
                           {plot.Right(), plot.Top},   {plot.Right(), plot.Bottom()},
                           {plot.Left, plot.Bottom()}, {plot.Right(), plot.Bottom()},
                           {plot.Left, plot.Top},      {plot.Left, plot.Bottom()}};
    canvas.Lines(edges);

    canvas.SetFont(kCompareNumberFont);
    // Numbers are right-aligned at plot.Left - 4 - 7 + 4, that is 7 pixels left of the plot.
    const int numberRight = plot.Left - kTickLength - kNumberGap + 4;
    ForEachYTick(layout, [&](int row, double value) {
        canvas.Line({plot.Left - kTickLength, row}, {plot.Left, row});
        const std::string text = FixedText(value, chart.Decimals(), decimalSeparator);
        canvas.Text({numberRight - canvas.TextWidth(text), row - kNumberRise}, text);
    });
    // The horizontal unit stands right of the plot on the labels' row; a label that would run
    // into it, or into the label before, is left out.
    const std::string xUnit = chart.View().X == CompareAxis::Time ? "time" : "mAh";
    const int xUnitLeft = plot.Right() + kTickLength + 4;
    // Starting far to the left lets the first label pass the overlap test.
    int lastRight = plot.Left - 1000;
    ForEachXTick(layout, [&](int column, std::int64_t x) {
        canvas.Line({column, plot.Bottom()}, {column, plot.Bottom() + kTickLength});
        const std::string text = CompareXLabel(chart, x);
        const int width = canvas.TextWidth(text);
        const int left = column - width / 2;
        // A label is drawn only when it starts at least 9 pixels past the last drawn label and
        // ends before the unit's margin. Take labels 40 pixels wide at columns 100 and 130: the
        // first spans 80..120 and the second would start at 110, so the second is left out.
        if (left > lastRight + 8 && left + width < xUnitLeft - 4) {
            canvas.Text({left, plot.Bottom() + kLabelDrop}, text);
            lastRight = left + width;
        }
    });
    canvas.Text({xUnitLeft, plot.Bottom() + kLabelDrop}, xUnit);

    canvas.SetFont(kCompareUnitFont);
    const std::string unit(chart.Unit());
    // The vertical unit is right-aligned with the numbers, kUnitRise pixels above the plot.
    canvas.Text({numberRight - canvas.TextWidth(unit), plot.Top - kUnitRise}, unit);
}

// Text cut with "..." to fit width pixels; measured only when the layout found a text too wide.
[[nodiscard]] std::string Fitted(Canvas& canvas, const CompareLayout& layout, std::string text,
                                 int width) {
    // When the layout says every text fits, nothing is measured.
    if (layout.LegendTextsFit || canvas.TextWidth(text) <= width) {
        return text;
    }
    // Characters come off the end until the text with "..." fits. Windows-1252 uses one byte per
    // character, so pop_back removes whole characters. An empty text still returns "..." even if
    // that is wider.
    while (!text.empty() && canvas.TextWidth(text + "...") > width) {
        text.pop_back();
    }
    return text + "...";
}

void PaintLegend(Canvas& canvas, const CompareChart& chart, const CompareLayout& layout) {
    const Rect& legend = layout.Legend;
    const int textLeft = legend.Left + kCompareLegendSwatch;
    const int textWidth = legend.Width - kCompareLegendSwatch;
    // Two-line entries take 36 pixels each, one-line entries 21.
    const int entryHeight =
        (layout.TwoLineEntries ? 2 : 1) * kCompareLegendLine + kCompareLegendGap;
    int top = legend.Top;
    for (std::size_t k = 0; k < chart.Runs().size(); ++k) {
        // Stops once an entry's first line would pass the legend's bottom by more than
        // kPlotBottomMargin.
        if (top + kCompareLegendLine > legend.Bottom() + kPlotBottomMargin) {
            break;  // a chart too low for every entry shows those that fit
        }
        const LegendEntryText entry = LegendTextOf(chart.Runs()[k], k);
        // The swatch is centred on the first text line: it starts at top + 6 and is 3 pixels tall.
        canvas.FillRect(
            {legend.Left, top + kCompareLegendLine / 2 - 1, kSwatchWidth, kSwatchHeight},
            CompareColor(k));
        canvas.SetFont(kCompareLegendFont);
        if (layout.TwoLineEntries) {
            canvas.Text({textLeft, top}, Fitted(canvas, layout, entry.Title, textWidth));
            canvas.SetFont(kCompareLegendDetailFont);
            canvas.Text({textLeft, top + kCompareLegendLine},
                        Fitted(canvas, layout, entry.Detail, textWidth));
        } else {
            canvas.Text({textLeft, top}, Fitted(canvas, layout, entry.OneLine(), textWidth));
        }
        top += entryHeight;
    }
}

}  // namespace

std::string CompareXLabel(const CompareChart& chart, std::int64_t position) {
    if (chart.View().X == CompareAxis::Time) {
        // The position is clamped to the largest int32 so the cast cannot wrap.
        return TimeText(static_cast<std::int32_t>(
            std::min<std::int64_t>(position, std::numeric_limits<std::int32_t>::max())));
    }
    return std::to_string(position);
}

// The order sets what is on top: curves over the grid, plot edges and ticks over the curves' ends,
// the legend last.
void PaintCompareChart(Canvas& canvas, const CompareChart& chart, const CompareLayout& layout,
                       char decimalSeparator, CompareSpanCache& cache) {
    const PlotFrame& frame = layout.Frame;
    PaintChartBackground(canvas, frame, kCompareBackground);
    PaintChartTitle(canvas, frame, chart.Title());
    PaintGrid(canvas, layout, cache.Path);
    PaintRuns(canvas, chart, layout, cache);
    PaintScales(canvas, chart, layout, decimalSeparator);
    PaintLegend(canvas, chart, layout);
}

}  // namespace volt
