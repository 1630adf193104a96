#pragma once
// A graph window's chart painted in layers on a Canvas, each from one PlotFrame:
//   1. background: the chart's colour and its title;
//   2. series: the capacity area in its series' own colour, then the six lines, each point in
//      its own colour;
//   3. axes: the plot's left and bottom edges;
// and later, on top, the painted scales with their time labels and the cross-hair.
// The axes come after the series so that the capacity area, which reaches down to the plot's
// bottom edge, does not hide the bottom axis.

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/canvas.h"
#include "common/color.h"
#include "common/geometry.h"
#include "graph/plot_frame.h"
#include "graph/series_envelope.h"
#include "graph/series_kind.h"

namespace volt {

class GraphModel;

inline constexpr Color kAxisLineColor{64, 64, 64};
inline constexpr Font kTitleFont{kTitleFontPixels, FontUnit::Pixel, false, kBlack};

// What the series layer keeps from one painting to the next: each series' envelope, and the
// lists it reuses so that a painting allocates nothing once they have grown. GUI thread.
struct ChartSeriesCache {
    std::array<SeriesEnvelope, kSeriesKindCount> Envelopes;
    std::vector<ColumnSpan> Spans;
    std::vector<Point> Path;
};

// Each series' own colour, by kind. Only the capacity area is painted in it, so a new colour
// recolours the whole area at once; the lines' points carry their colours.
using SeriesColors = std::array<Color, kSeriesKindCount>;

// What the window sets on its chart.
class ColorScheme;

// The seven series' colours as the graph colour table assigns them from the scheme.
[[nodiscard]] SeriesColors SeriesColorsOf(const ColorScheme& scheme);

struct ChartLook {
    std::string Title;  // Windows-1252
    Color Background = kWhite;
    SeriesColors Series{};
};

void PaintChartBackground(Canvas& canvas, const PlotFrame& frame, Color background);
// Centred at the top of the chart; nothing for an empty title.
void PaintChartTitle(Canvas& canvas, const PlotFrame& frame, std::string_view cp1252Title);
// The visible series: capacity first as an area from its curve down to the plot's bottom edge,
// in colors' capacity entry, then voltage, current, temperature and the three limit lines as
// lines. The line to point i is drawn in point i's colour. The picture is that of drawing every
// point; the canvas is handed a few lines per pixel column instead.
void PaintChartSeries(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                      const SeriesColors& colors, ChartSeriesCache& cache);
void PaintChartAxes(Canvas& canvas, const PlotFrame& frame);
// A line series given by its column spans, each run of one colour in that colour, as
// PaintChartSeries draws voltage or current (the run comparison draws its runs so). path is
// reused from call to call.
void PaintSpanLines(Canvas& canvas, const PlotFrame& frame, std::span<const ColumnSpan> spans,
                    std::vector<Point>& path);

// Every layer above, in order: the backdrop (background and title), then the plot (series and
// axes), which draws only inside the plot's edges, where the backdrop is bare background.
void PaintChart(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                const ChartLook& look, ChartSeriesCache& cache);
void PaintChartBackdrop(Canvas& canvas, const PlotFrame& frame, const ChartLook& look);
void PaintChartPlot(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                    const ChartLook& look, ChartSeriesCache& cache);

}  // namespace volt
