#include "graph/chart_painting.h"

#include <cstdlib>

#include "graph/graph_model.h"

namespace volt {
namespace {

[[nodiscard]] bool Between(int middle, int a, int b) noexcept {
    return (a <= middle && middle <= b) || (b <= middle && middle <= a);
}

// Adds p to a path of pixels, leaving out what adds no pixel: a repeated point, and a point in
// the middle of a horizontal or vertical run (its neighbours' line covers it).
void PushPixel(std::vector<Point>& path, Point p) {
    if (!path.empty() && path.back() == p) {
        return;
    }
    if (path.size() >= 2) {
        const Point a = path[path.size() - 2];
        Point& b = path.back();
        if ((a.X == b.X && b.X == p.X && Between(b.Y, a.Y, p.Y)) ||
            (a.Y == b.Y && b.Y == p.Y && Between(b.X, a.X, p.X))) {
            b = p;
            return;
        }
    }
    path.push_back(p);
}

// First, the extreme farther from the last point, the nearer one, last: the vertical lines
// between them cover the column's lowest to highest pixel.
void PushSpan(std::vector<Point>& path, const PlotFrame& frame, const ColumnSpan& span) {
    const int x = frame.Plot.Left + span.Column;
    const int first = frame.YPixel(span.First);
    const int top = frame.YPixel(span.Max);
    const int bottom = frame.YPixel(span.Min);
    const int last = frame.YPixel(span.Last);
    PushPixel(path, {x, first});
    if (std::abs(last - bottom) <= std::abs(last - top)) {
        PushPixel(path, {x, top});
        PushPixel(path, {x, bottom});
    } else {
        PushPixel(path, {x, bottom});
        PushPixel(path, {x, top});
    }
    PushPixel(path, {x, last});
}

// Strokes the spans as lines, one polyline per run of one colour. A run after the first starts
// at the last pixel of the run before, so the line into its first point has its colour.
void StrokeLines(Canvas& canvas, const PlotFrame& frame, std::span<const ColumnSpan> spans,
                 std::vector<Point>& path) {
    path.clear();
    Color color;
    const auto flush = [&] {
        canvas.SetPen({color});
        canvas.Polyline(path);
    };
    for (const ColumnSpan& span : spans) {
        if (!path.empty() && span.Color != color) {
            flush();
            const Point joint = path.back();
            path.clear();
            path.push_back(joint);
        }
        color = span.Color;
        PushSpan(path, frame, span);
    }
    if (!path.empty()) {
        flush();
    }
}

// Fills the spans down to the plot's bottom edge, one polygon per run of one colour, outlined
// in the same colour; runs join as the lines do.
void FillArea(Canvas& canvas, const PlotFrame& frame, std::span<const ColumnSpan> spans,
              std::vector<Point>& path) {
    const int bottom = frame.Plot.Bottom();
    path.clear();
    Color color;
    const auto flush = [&] {
        PushPixel(path, {path.back().X, bottom});
        if (path.size() > 1 && path.back() == path.front()) {
            path.pop_back();  // the polygon closes itself
        }
        canvas.SetPen({color});
        canvas.SetBrush({color, BrushStyle::Solid});
        canvas.Polygon(path);
    };
    Point joint;
    for (const ColumnSpan& span : spans) {
        if (!path.empty() && span.Color != color) {
            joint = path[path.size() - 1];
            flush();
            path.clear();
            PushPixel(path, {joint.X, bottom});
            PushPixel(path, joint);
        }
        if (path.empty()) {
            PushPixel(path, {frame.Plot.Left + span.Column, bottom});
        }
        color = span.Color;
        PushSpan(path, frame, span);
    }
    if (!path.empty()) {
        flush();
    }
}

constexpr std::array<SeriesKind, kSeriesKindCount> kDrawingOrder = {
    SeriesKind::Capacity,    SeriesKind::Voltage,        SeriesKind::Current,
    SeriesKind::Temperature, SeriesKind::MaxLineVoltage, SeriesKind::MaxLineCapacity,
    SeriesKind::MaxLineTemp};

}  // namespace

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
            FillArea(canvas, frame, cache.Spans, cache.Path);
        } else {
            StrokeLines(canvas, frame, cache.Spans, cache.Path);
        }
    }
}

void PaintChartAxes(Canvas& canvas, const PlotFrame& frame) {
    const Rect& plot = frame.Plot;
    canvas.SetPen({kAxisLineColor});
    canvas.Line({plot.Left, plot.Top}, {plot.Left, plot.Bottom()});
    canvas.Line({plot.Left, plot.Bottom()}, {plot.Right(), plot.Bottom()});
}

void PaintChart(Canvas& canvas, const PlotFrame& frame, const GraphModel& model,
                const ChartLook& look, ChartSeriesCache& cache) {
    PaintChartBackground(canvas, frame, look.Background);
    PaintChartTitle(canvas, frame, look.Title);
    PaintChartSeries(canvas, frame, model, look.Series, cache);
    PaintChartAxes(canvas, frame);
}

}  // namespace volt
