#pragma once
// A comparison chart painted in layers on a Canvas from one CompareLayout:
//   1. the background and the title;
//   2. the gridlines of both scales;
//   3. each run's curve in its own colour, first run first, drawn per pixel column from its
//      envelope exactly as a graph window draws a line series;
//   4. the plot's edges, the numbers and units of both scales;
//   5. the legend.
// Fixed colours of its own (compare/compare_palette.h), whatever the user's scheme.

#include <vector>

#include "common/canvas.h"
#include "graph/series_envelope.h"

namespace volt {

class CompareChart;
struct CompareLayout;

// The lists a painting reuses, so that repaintings allocate nothing once they have grown.
struct CompareSpanCache {
    std::vector<ColumnSpan> Spans;
    std::vector<Point> Path;
};

void PaintCompareChart(Canvas& canvas, const CompareChart& chart, const CompareLayout& layout,
                       char decimalSeparator, CompareSpanCache& cache);

// The texts under the horizontal axis: seconds as elapsed time ("05:00", "1:30:00"), capacity
// as "1500".
[[nodiscard]] std::string CompareXLabel(const CompareChart& chart, std::int64_t position);

}  // namespace volt
