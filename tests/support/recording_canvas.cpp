/*
 * Records drawing calls as DrawCommand values and, for a picture of nonzero size, rasterises them
 * into a row-major vector of colours. The Drawn* builders make the expected commands a test passes
 * in. Matches compares a recorded and an expected command on the fields of its operation only.
 * Describe, Hex, PointsText and PenText turn commands into the text of failure messages. Each
 * drawing call of RecordingCanvas first appends its command, then sets pixels through Raster and
 * Set with the pen, brush and font set last. AssertDraws and AssertNoDrawingIn build gtest results
 * from Find, DrawsIn and Listing.
 */
#include "support/recording_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace volt::test {
namespace {

// TextWidth scales point sizes by these to get pixels.
constexpr int kDotsPerInch = 96;
constexpr int kPointsPerInch = 72;

// Lowercase #rrggbb: R 255, G 0, B 16 gives "#ff0010".
std::string Hex(Color c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text = "#";
    for (const std::uint8_t channel : {c.R, c.G, c.B}) {
        text += kDigits[channel >> 4];
        text += kDigits[channel & 0xF];
    }
    return text;
}

std::string PointsText(const std::vector<Point>& points) {
    std::ostringstream out;
    // Only the first twelve points are written; 20 points give twelve pairs and then " ... 20
    // points".
    constexpr std::size_t kShown = 12;
    for (std::size_t i = 0; i < points.size() && i < kShown; ++i) {
        out << (i == 0 ? "" : " ") << '(' << points[i].X << ',' << points[i].Y << ')';
    }
    if (points.size() > kShown) {
        out << " ... " << points.size() << " points";
    }
    return out.str();
}

// The width appears in the text though the picture ignores it; a style other than Dotted or None
// adds no word.
std::string PenText(const Pen& pen) {
    return "pen " + Hex(pen.Color) + " w" + std::to_string(pen.Width) +
           (pen.Style == PenStyle::Dotted ? " dotted" : "") +
           (pen.Style == PenStyle::None ? " none" : "") + (pen.Mode == PenMode::Xor ? " xor" : "");
}

}  // namespace

DrawCommand DrawnLine(Point from, Point to, const Pen& pen) {
    DrawCommand c;
    c.Op = DrawOp::Line;
    c.Points = {from, to};
    c.Pen = pen;
    return c;
}

DrawCommand DrawnPolyline(std::vector<Point> points, const Pen& pen) {
    DrawCommand c;
    c.Op = DrawOp::Polyline;
    c.Points = std::move(points);
    c.Pen = pen;
    return c;
}

DrawCommand DrawnLines(std::vector<Point> ends, const Pen& pen) {
    DrawCommand c;
    c.Op = DrawOp::Lines;
    c.Points = std::move(ends);
    c.Pen = pen;
    return c;
}

DrawCommand DrawnPolygon(std::vector<Point> points, const Pen& pen, const Brush& brush) {
    DrawCommand c;
    c.Op = DrawOp::Polygon;
    c.Points = std::move(points);
    c.Pen = pen;
    c.Brush = brush;
    return c;
}

DrawCommand DrawnText(Point topLeft, std::string text, const Font& font) {
    DrawCommand c;
    c.Op = DrawOp::Text;
    c.Points = {topLeft};
    c.Text = std::move(text);
    c.Font = font;
    return c;
}

DrawCommand DrawnFill(const Rect& area, Color color) {
    DrawCommand c;
    c.Op = DrawOp::FillRect;
    c.Area = area;
    c.Color = color;
    return c;
}

bool Matches(const DrawCommand& recorded, const DrawCommand& expected) {
    if (recorded.Op != expected.Op) {
        return false;
    }
    // Fields the operation does not use, such as a FillRect's pen, are not compared.
    switch (expected.Op) {
        case DrawOp::Line:
        case DrawOp::Polyline:
        case DrawOp::Lines:
            return recorded.Points == expected.Points && recorded.Pen == expected.Pen;
        case DrawOp::Polygon:
            return recorded.Points == expected.Points && recorded.Pen == expected.Pen &&
                   recorded.Brush == expected.Brush;
        case DrawOp::Text:
            return recorded.Points == expected.Points && recorded.Text == expected.Text &&
                   recorded.Font == expected.Font;
        case DrawOp::FillRect:
            return recorded.Area == expected.Area && recorded.Color == expected.Color;
    }
    // Reached only for a value outside the listed operations.
    return false;
}

std::string Describe(const DrawCommand& c) {
    switch (c.Op) {
        case DrawOp::Line:
            return "Line " + PointsText(c.Points) + ", " + PenText(c.Pen);
        case DrawOp::Polyline:
            return "Polyline " + PointsText(c.Points) + ", " + PenText(c.Pen);
        case DrawOp::Lines:
            return "Lines " + PointsText(c.Points) + ", " + PenText(c.Pen);
        case DrawOp::Polygon:
            return "Polygon " + PointsText(c.Points) + ", " + PenText(c.Pen) + ", brush " +
                   (c.Brush.Style == BrushStyle::Solid ? Hex(c.Brush.Color) : "none");
        case DrawOp::Text:
            return "Text \"" + c.Text + "\" at " + PointsText(c.Points) + ", font " +
                   std::to_string(c.Font.Size) + (c.Font.Unit == FontUnit::Pixel ? "px" : "pt") +
                   (c.Font.Bold ? " bold " : " ") + Hex(c.Font.Color);
        case DrawOp::FillRect:
            return "FillRect (" + std::to_string(c.Area.Left) + ',' + std::to_string(c.Area.Top) +
                   ' ' + std::to_string(c.Area.Width) + 'x' + std::to_string(c.Area.Height) + ") " +
                   Hex(c.Color);
    }
    return {};
}

// A negative width or height is taken as zero, giving an empty picture in which Set refuses every
// pixel.
RecordingCanvas::RecordingCanvas(Size picture, Color background)
    : size_(picture),
      pixels_(static_cast<std::size_t>(std::max(picture.Width, 0)) *
                  static_cast<std::size_t>(std::max(picture.Height, 0)),
              background) {}

void RecordingCanvas::Set(int x, int y, Color color, PenMode mode) {
    // Pixels outside the picture are dropped, so shapes may reach past its edges.
    if (x < 0 || y < 0 || x >= size_.Width || y >= size_.Height) {
        return;
    }
    Color& pixel = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.Width) +
                           static_cast<std::size_t>(x)];
    // Xor applied twice restores the pixel, which is why polylines leave out repeated joints.
    if (mode == PenMode::Xor) {
        pixel = {static_cast<std::uint8_t>(pixel.R ^ color.R),
                 static_cast<std::uint8_t>(pixel.G ^ color.G),
                 static_cast<std::uint8_t>(pixel.B ^ color.B)};
    } else {
        pixel = color;
    }
}

void RecordingCanvas::Raster(Point a, Point b, bool skipFirst) {
    if (pen_.Style == PenStyle::None) {
        return;
    }
    // dy is negative so that error = dx + dy balances both steps. The line from (0,0) to (3,1)
    // starts with error 2 and sets (0,0), (1,0), (2,1) and (3,1).
    const int dx = std::abs(b.X - a.X);
    const int dy = -std::abs(b.Y - a.Y);
    const int sx = a.X < b.X ? 1 : -1;
    const int sy = a.Y < b.Y ? 1 : -1;
    int error = dx + dy;
    Point p = a;
    for (bool first = true;; first = false) {
        if (!(first && skipFirst)) {
            Set(p.X, p.Y, pen_.Color, pen_.Mode);
        }
        // Tested after Set so that b itself is drawn; every step moves p toward b, so the loop
        // ends.
        if (p == b) {
            break;
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.X += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.Y += sy;
        }
    }
}

void RecordingCanvas::Line(Point from, Point to) {
    commands_.push_back(DrawnLine(from, to, pen_));
    Raster(from, to, false);
}

void RecordingCanvas::Polyline(std::span<const Point> points) {
    commands_.push_back(DrawnPolyline({points.begin(), points.end()}, pen_));
    // One point draws a single pixel; no points draw nothing, though the call is still recorded.
    if (points.size() == 1) {
        Raster(points[0], points[0], false);
    }
    for (std::size_t i = 1; i < points.size(); ++i) {
        // Each segment after the first leaves out its start, already set as the end of the one
        // before.
        Raster(points[i - 1], points[i], i > 1);
    }
}

void RecordingCanvas::Lines(std::span<const Point> ends) {
    commands_.push_back(DrawnLines({ends.begin(), ends.end()}, pen_));
    // With an odd count the last end is recorded but not drawn.
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        Raster(ends[i], ends[i + 1], false);
    }
}

void RecordingCanvas::Polygon(std::span<const Point> points) {
    commands_.push_back(DrawnPolygon({points.begin(), points.end()}, pen_, brush_));
    if (points.empty()) {
        return;
    }
    if (brush_.Style == BrushStyle::Solid) {
        // Rows are sampled through pixel centres, which lie on the vertices' integer grid: an
        // edge counts for the rows from its upper end up to, not including, its lower end.
        std::vector<std::vector<double>> crossings(static_cast<std::size_t>(size_.Height));
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point a = points[i];
            const Point b = points[(i + 1) % points.size()];
            // Horizontal edges add no crossings; their pixels come from the outline.
            if (a.Y == b.Y) {
                continue;
            }
            const Point upper = a.Y < b.Y ? a : b;
            const Point lower = a.Y < b.Y ? b : a;
            // Rows are clipped to the picture; an edge from y 2 to y 6 crosses rows 2 to 5.
            for (int y = std::max(upper.Y, 0); y < std::min(lower.Y, size_.Height); ++y) {
                const double x = upper.X + static_cast<double>(y - upper.Y) * (lower.X - upper.X) /
                                               (lower.Y - upper.Y);
                crossings[static_cast<std::size_t>(y)].push_back(x);
            }
        }
        for (int y = 0; y < size_.Height; ++y) {
            auto& row = crossings[static_cast<std::size_t>(y)];
            // Sorted crossings are taken in pairs, even-odd: the span from the first to the second
            // is inside, the span from the second to the third is outside, and an odd leftover is
            // ignored.
            std::sort(row.begin(), row.end());
            for (std::size_t k = 0; k + 1 < row.size(); k += 2) {
                // Runs from the ceiling of the left crossing to below the right one: crossings 2.0
                // and 5.0 fill x 2, 3 and 4. The fill uses the pen's mode.
                for (int x = static_cast<int>(std::ceil(row[k])); x < row[k + 1]; ++x) {
                    Set(x, y, brush_.Color, pen_.Mode);
                }
            }
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The outline comes after the fill and closes back to the first point; each edge after the
        // first leaves out its start.
        Raster(points[i], points[(i + 1) % points.size()], i > 0);
    }
}

void RecordingCanvas::Text(Point topLeft, std::string_view cp1252) {
    commands_.push_back(DrawnText(topLeft, std::string(cp1252), font_));
}

int RecordingCanvas::TextWidth(std::string_view cp1252) {
    // Points become pixels as size times 96 over 72 in integers, then halved per character: 12 pt
    // gives 16 px and 8 px per character, so "abc" is 24 px wide; a 9 px font gives 4.
    const int pixels =
        font_.Unit == FontUnit::Pixel ? font_.Size : font_.Size * kDotsPerInch / kPointsPerInch;
    return static_cast<int>(cp1252.size()) * (pixels / 2);
}

void RecordingCanvas::FillRect(const Rect& rect, Color color) {
    commands_.push_back(DrawnFill(rect, color));
    // Fills from Top and Left up to but not including Bottom() and Right(), always in Copy mode
    // whatever the pen's mode.
    for (int y = rect.Top; y < rect.Bottom(); ++y) {
        for (int x = rect.Left; x < rect.Right(); ++x) {
            Set(x, y, color, PenMode::Copy);
        }
    }
}

std::size_t RecordingCanvas::Find(const DrawCommand& expected) const {
    const auto it = std::find_if(commands_.begin(), commands_.end(),
                                 [&](const DrawCommand& c) { return Matches(c, expected); });
    // No match leaves it at the end, giving commands_.size().
    return static_cast<std::size_t>(it - commands_.begin());
}

bool RecordingCanvas::DrawsIn(Color color) const {
    return std::any_of(commands_.begin(), commands_.end(), [&](const DrawCommand& c) {
        switch (c.Op) {
            case DrawOp::Line:
            case DrawOp::Polyline:
            case DrawOp::Lines:
                // A pen of style None does not count; text counts its font colour although it sets
                // no pixel.
                return c.Pen.Style != PenStyle::None && c.Pen.Color == color;
            case DrawOp::Polygon:
                return (c.Pen.Style != PenStyle::None && c.Pen.Color == color) ||
                       (c.Brush.Style == BrushStyle::Solid && c.Brush.Color == color);
            case DrawOp::Text:
                return c.Font.Color == color;
            case DrawOp::FillRect:
                return c.Color == color;
        }
        return false;
    });
}

std::string RecordingCanvas::Listing() const {
    std::string text;
    for (const DrawCommand& c : commands_) {
        text += "  " + Describe(c) + "\n";
    }
    return text;
}

Color RecordingCanvas::Pixel(int x, int y) const {
    // at() throws std::out_of_range when the row-major index lies past the picture.
    return pixels_.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.Width) +
                      static_cast<std::size_t>(x));
}

std::size_t DifferingPixels(const RecordingCanvas& a, const RecordingCanvas& b) {
    const auto& pa = a.Picture();
    const auto& pb = b.Picture();
    // A difference in size counts each extra pixel: 100 against 90 pixels starts at 10 before the
    // first 90 are compared.
    std::size_t differing = pa.size() > pb.size() ? pa.size() - pb.size() : pb.size() - pa.size();
    for (std::size_t i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        differing += pa[i] == pb[i] ? 0 : 1;
    }
    return differing;
}

::testing::AssertionResult AssertDraws(const char* canvasText, const char*,
                                       const RecordingCanvas& canvas, const DrawCommand& expected) {
    if (canvas.Find(expected) < canvas.Commands().size()) {
        return ::testing::AssertionSuccess();
    }
    // The message names the canvas by its source text and lists every recorded call.
    return ::testing::AssertionFailure()
           << canvasText << " does not draw\n  " << Describe(expected) << "\nit draws:\n"
           << canvas.Listing();
}

::testing::AssertionResult AssertNoDrawingIn(const char* canvasText, const char*,
                                             const RecordingCanvas& canvas, Color color) {
    if (!canvas.DrawsIn(color)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << canvasText << " draws in " << Hex(color) << ":\n"
                                         << canvas.Listing();
}

}  // namespace volt::test
