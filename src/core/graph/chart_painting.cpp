#include "graph/chart_painting.h"

#include <optional>

#include "appearance/color_scheme.h"
#include "appearance/graph_colors.h"
#include "graph/graph_model.h"

namespace volt {
namespace {

[[nodiscard]] bool Between(int middle, int a, int b) noexcept {
    return (a <= middle && middle <= b) || (b <= middle && middle <= a);
}

// Adds the line from a to b to a list of separate lines, or lengthens the last line instead when
// this one carries it on: in the same horizontal or vertical direction from its end or from the
// pixel beside its end (a flat stretch of a curve is one line, not one per column), or from a
// last line that is a single pixel at a.
void PushLine(std::vector<Point>& ends, Point a, Point b) {
    if (ends.size() >= 2) {
        const Point p = ends[ends.size() - 2];
        Point& q = ends.back();
        const bool rightward = p.Y == q.Y && a.Y == q.Y && b.Y == q.Y && p.X <= q.X &&
                               (a.X == q.X || a.X == q.X + 1) && a.X <= b.X;
        if (rightward ||
            (q == a && (p == q || (p.X == q.X && b.X == q.X && Between(q.Y, p.Y, b.Y))))) {
            q = b;
            return;
        }
    }
    ends.push_back(a);
    ends.push_back(b);
}

// One column's pixels: its first and last row and its lowest to highest.
struct ColumnPixels {
    int X;
    int First;
    int Top;
    int Bottom;
    int Last;
};

[[nodiscard]] ColumnPixels PixelsOf(const PlotFrame& frame, const ColumnSpan& span) noexcept {
    return {frame.Plot.Left + span.Column, frame.YPixel(span.First), frame.YPixel(span.Max),
            frame.YPixel(span.Min), frame.YPixel(span.Last)};
}

// The lines of a run of one colour, as lines through every point would draw them: per column a
// vertical line over its highest to lowest pixel (within a column every line is vertical), and
// the line from the last pixel of the column before to the first of this one (between two
// columns there is only that line). A joining line between neighbouring columns is left out
// when both its ends lie within the vertical lines of both: its pixels are theirs already. The line
// into the run's first column starts at joinFrom, the last pixel of the run before, when there is
// one.
void ColumnLines(const PlotFrame& frame, std::span<const ColumnSpan> run, const Point* joinFrom,
                 std::vector<Point>& ends) {
    ColumnPixels previous{};
    bool started = false;
    for (const ColumnSpan& span : run) {
        const ColumnPixels c = PixelsOf(frame, span);
        bool joined = false;
        if (!started && joinFrom != nullptr) {
            PushLine(ends, *joinFrom, {c.X, c.First});
            joined = true;
        } else if (started && !(c.X == previous.X + 1 && Between(previous.Last, c.Top, c.Bottom) &&
                                Between(c.First, previous.Top, previous.Bottom))) {
            PushLine(ends, {previous.X, previous.Last}, {c.X, c.First});
            joined = true;
        }
        if (c.Top != c.Bottom || !joined) {
            PushLine(ends, {c.X, c.Top}, {c.X, c.Bottom});
        }
        previous = c;
        started = true;
    }
}

// The area of a run down to the plot's bottom edge: filled without a pen through each column's
// first and last pixel (the vertical edges within a column enclose nothing), then outlined by
// its column lines and its bottom and side edges, as a polygon through every point with its
// pen would be.
void FillAreaRun(Canvas& canvas, const PlotFrame& frame, std::span<const ColumnSpan> run,
                 const Point* joinFrom, Color color, std::vector<Point>& path) {
    const int bottom = frame.Plot.Bottom();
    const ColumnPixels first = PixelsOf(frame, run.front());
    const Point start = joinFrom != nullptr ? *joinFrom : Point{first.X, first.First};
    path.clear();
    const auto corner = [&](Point p) {
        if (path.empty() || (path.back() != p && path.front() != p)) {
            path.push_back(p);
        }
    };
    corner({start.X, bottom});
    corner(start);
    for (const ColumnSpan& span : run) {
        const ColumnPixels c = PixelsOf(frame, span);
        corner({c.X, c.First});
        corner({c.X, c.Last});
    }
    const Point end = path.back();
    corner({end.X, bottom});  // a polygon closes itself
    canvas.SetPen({color, 1, PenStyle::None});
    canvas.SetBrush({color, BrushStyle::Solid});
    canvas.Polygon(path);

    path.clear();
    PushLine(path, {start.X, bottom}, start);
    ColumnLines(frame, run, &start, path);
    PushLine(path, end, {end.X, bottom});
    PushLine(path, {start.X, bottom}, {end.X, bottom});
    canvas.SetPen({color});
    canvas.Lines(path);
}

// A dotted line's dots run on from one point to the next, so a limit line is one polyline
// through each column's first, extreme and last pixels: the same pixels as its column lines,
// with a pattern that does not start again in every column.
void DottedRun(const PlotFrame& frame, std::span<const ColumnSpan> run, const Point* joinFrom,
               std::vector<Point>& path) {
    path.clear();
    const auto add = [&path](Point p) {
        if (path.empty() || path.back() != p) {
            path.push_back(p);
        }
    };
    if (joinFrom != nullptr) {
        add(*joinFrom);
    }
    for (const ColumnSpan& span : run) {
        const ColumnPixels c = PixelsOf(frame, span);
        add({c.X, c.First});
        const bool topFirst = c.First - c.Top <= c.Bottom - c.First;
        add({c.X, topFirst ? c.Top : c.Bottom});
        add({c.X, topFirst ? c.Bottom : c.Top});
        add({c.X, c.Last});
    }
}

void LineRun(Canvas& canvas, const PlotFrame& frame, std::span<const ColumnSpan> run,
             const Point* joinFrom, Color color, std::vector<Point>& path) {
    path.clear();
    ColumnLines(frame, run, joinFrom, path);
    canvas.SetPen({color});
    canvas.Lines(path);
}

// Runs of spans of one colour, in order, each with the last pixel of the run before it.
template <typename DrawRun>
void ForEachColourRun(const PlotFrame& frame, std::span<const ColumnSpan> spans,
                      DrawRun&& drawRun) {
    Point joint;
    for (std::size_t from = 0; from < spans.size();) {
        std::size_t to = from + 1;
        while (to < spans.size() && spans[to].Color == spans[from].Color) {
            ++to;
        }
        drawRun(spans.subspan(from, to - from), from > 0 ? &joint : nullptr, spans[from].Color);
        const ColumnPixels last = PixelsOf(frame, spans[to - 1]);
        joint = {last.X, last.Last};
        from = to;
    }
}

constexpr std::array<SeriesKind, kSeriesKindCount> kDrawingOrder = {
    SeriesKind::Capacity,    SeriesKind::Voltage,        SeriesKind::Current,
    SeriesKind::Temperature, SeriesKind::MaxLineVoltage, SeriesKind::MaxLineCapacity,
    SeriesKind::MaxLineTemp};

}  // namespace

SeriesColors SeriesColorsOf(const ColorScheme& scheme) {
    SeriesColors colors{};
    for (const ColorAssignment& step : kGraphColorAssignments) {
        if (step.Property != ColorProperty::SeriesColor) {
            continue;
        }
        if (const std::optional<SeriesKind> kind = SeriesKindTitled(step.Element)) {
            colors[SeriesIndex(*kind)] = scheme.Get(step.Entry);
        }
    }
    return colors;
}

void PaintChartBackground(Canvas& canvas, const PlotFrame& frame, Color background) {
    canvas.FillRect({0, 0, frame.Chart.Width, frame.Chart.Height}, background);
}

void PaintChartTitle(Canvas& canvas, const PlotFrame& frame, std::string_view cp1252Title) {
    if (cp1252Title.empty()) {
        return;
    }
    canvas.SetFont(kTitleFont);
    const int width = canvas.TextWidth(cp1252Title);
    canvas.Text({(frame.Chart.Width - width) / 2, kTitleTop}, cp1252Title);
}

void PaintChartSeries(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                      const SeriesColors& colors, ChartSeriesCache& cache) {
    for (const SeriesKind kind : kDrawingOrder) {
        const ChartSeries& series = model.Series(kind);
        if (!series.Visible()) {
            continue;
        }
        cache.Spans.clear();
        cache.Envelopes[SeriesIndex(kind)].ReadSpans(series, frame, cache.Spans);
        if (kind == SeriesKind::Capacity) {
            // The area's points take the series' colour, whatever colour they were added in.
            for (ColumnSpan& span : cache.Spans) {
                span.Color = colors[SeriesIndex(kind)];
            }
        }
        ForEachColourRun(frame, cache.Spans,
                         [&](std::span<const ColumnSpan> run, const Point* joinFrom, Color color) {
                             if (kind == SeriesKind::Capacity) {
                                 FillAreaRun(canvas, frame, run, joinFrom, color, cache.Path);
                                 return;
                             }
                             if (IsLimitLine(kind)) {
                                 DottedRun(frame, run, joinFrom, cache.Path);
                                 canvas.SetPen({color, 1, PenStyle::Dotted});
                                 canvas.Polyline(cache.Path);
                                 return;
                             }
                             LineRun(canvas, frame, run, joinFrom, color, cache.Path);
                         });
    }
}

void PaintSpanLines(Canvas& canvas, const PlotFrame& frame, std::span<const ColumnSpan> spans,
                    std::vector<Point>& path) {
    ForEachColourRun(frame, spans,
                     [&](std::span<const ColumnSpan> run, const Point* joinFrom, Color color) {
                         LineRun(canvas, frame, run, joinFrom, color, path);
                     });
}

void PaintChartAxes(Canvas& canvas, const PlotFrame& frame) {
    const Rect& plot = frame.Plot;
    canvas.SetPen({kAxisLineColor});
    canvas.Line({plot.Left, plot.Top}, {plot.Left, plot.Bottom()});
    canvas.Line({plot.Left, plot.Bottom()}, {plot.Right(), plot.Bottom()});
}

void PaintChartBackdrop(Canvas& canvas, const PlotFrame& frame, const ChartLook& look) {
    PaintChartBackground(canvas, frame, look.Background);
    PaintChartTitle(canvas, frame, look.Title);
}

void PaintChartPlot(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                    const ChartLook& look, ChartSeriesCache& cache) {
    PaintChartSeries(canvas, frame, model, look.Series, cache);
    PaintChartAxes(canvas, frame);
}

void PaintChart(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                const ChartLook& look, ChartSeriesCache& cache) {
    PaintChartBackdrop(canvas, frame, look);
    PaintChartPlot(canvas, frame, model, look, cache);
}

}  // namespace volt
