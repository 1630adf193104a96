#pragma once
// The drawing surface the chart's layers (series, scales, time labels, cross-hair) are computed
// against. The screen, a bitmap and the printer draw through QPainter, the metafile through a
// writer of its own, and the tests through a recorder; each converts point sizes for its device.
//
// Coordinates are whole pixels of the chart, y growing downwards. The pen's mode applies to
// everything drawn while it is set (lines, polygon outlines and fills, text); FillRect always
// copies.

#include <cstdint>
#include <span>
#include <string_view>

#include "common/color.h"
#include "common/geometry.h"

namespace volt {

// None draws no line: a polygon is then only filled.
enum class PenStyle : std::uint8_t { Solid, Dotted, None };
// Xor draws source ^ destination per colour channel, so drawing the same thing twice in Xor
// mode restores what was there.
enum class PenMode : std::uint8_t { Copy, Xor };

struct Pen {
    volt::Color Color;
    int Width = 1;  // pixels
    PenStyle Style = PenStyle::Solid;
    PenMode Mode = PenMode::Copy;

    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : std::uint8_t { None, Solid };

struct Brush {
    volt::Color Color;
    BrushStyle Style = BrushStyle::None;

    friend bool operator==(const Brush&, const Brush&) = default;
};

// Points scale with the device's resolution; pixels are chart pixels (the chart title's size).
enum class FontUnit : std::uint8_t { Point, Pixel };

struct Font {
    int Size = 8;
    FontUnit Unit = FontUnit::Point;
    bool Bold = false;
    volt::Color Color;

    friend bool operator==(const Font&, const Font&) = default;
};

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void SetFont(const Font& font) = 0;

    // Both end pixels are drawn; a line whose ends coincide sets that one pixel.
    virtual void Line(Point from, Point to) = 0;
    // Joined lines through the points; a single point sets that one pixel.
    virtual void Polyline(std::span<const Point> points) = 0;
    // Separate lines, line k from ends[2k] to ends[2k + 1], as Line draws each: many short
    // lines in one call (a chart's pixel columns). Where they overlap, Xor mode xors twice.
    virtual void Lines(std::span<const Point> ends) = 0;
    // Closed: filled with the brush, outlined with the pen.
    virtual void Polygon(std::span<const Point> points) = 0;
    // Windows-1252 text in the font's colour, its top-left corner at topLeft.
    virtual void Text(Point topLeft, std::string_view cp1252) = 0;
    [[nodiscard]] virtual int TextWidth(std::string_view cp1252) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;

  protected:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    Canvas& operator=(const Canvas&) = default;
};

}  // namespace volt
