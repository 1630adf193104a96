#pragma once
// A Canvas that records every drawing call and, given a size, also rasterises it into a picture
// of colours, so that tests check what the chart draws, down to the pixel, without a window.
//
// The picture's rules: a line sets the pixels of Bresenham's line, both ends included, 1 px
// whatever the pen's width or style; a polyline draws each joint once (which matters in Xor
// mode); a polygon fills the pixels whose centre lies inside (even-odd, left and top edges
// inside), then outlines itself with the pen; a pen of style None draws nothing; Xor mode xors
// each colour channel; text sets no pixel. TextWidth is half the font's pixel height per character
// (8 pt at 96 dpi: 5 px).
//
// EXPECT_DRAWS(canvas, DrawnLine(...)) passes when some recorded call matches; on failure it
// lists every call. EXPECT_NO_DRAWING_IN(canvas, color) passes when no call draws in color.

#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/canvas.h"

namespace volt::test {

enum class DrawOp { Line, Polyline, Lines, Polygon, Text, FillRect };

struct DrawCommand {
    DrawOp Op = DrawOp::Line;
    std::vector<Point> Points;  // Line: both ends; Lines: the ends in pairs; Text: top-left
    std::string Text;
    volt::Pen Pen;
    volt::Brush Brush;
    volt::Font Font;
    Rect Area;          // FillRect
    volt::Color Color;  // FillRect
};

// Expected calls: only the fields that matter for the operation are compared.
[[nodiscard]] DrawCommand DrawnLine(Point from, Point to, const Pen& pen);
[[nodiscard]] DrawCommand DrawnPolyline(std::vector<Point> points, const Pen& pen);
[[nodiscard]] DrawCommand DrawnLines(std::vector<Point> ends, const Pen& pen);
[[nodiscard]] DrawCommand DrawnPolygon(std::vector<Point> points, const Pen& pen,
                                       const Brush& brush);
[[nodiscard]] DrawCommand DrawnText(Point topLeft, std::string text, const Font& font);
[[nodiscard]] DrawCommand DrawnFill(const Rect& area, Color color);

[[nodiscard]] bool Matches(const DrawCommand& recorded, const DrawCommand& expected);
[[nodiscard]] std::string Describe(const DrawCommand& command);

class RecordingCanvas final : public Canvas {
  public:
    // An empty size records only.
    explicit RecordingCanvas(Size picture = {}, Color background = kWhite);

    void SetPen(const Pen& pen) override { pen_ = pen; }
    void SetBrush(const Brush& brush) override { brush_ = brush; }
    void SetFont(const Font& font) override { font_ = font; }
    void Line(Point from, Point to) override;
    void Polyline(std::span<const Point> points) override;
    void Lines(std::span<const Point> ends) override;
    void Polygon(std::span<const Point> points) override;
    void Text(Point topLeft, std::string_view cp1252) override;
    [[nodiscard]] int TextWidth(std::string_view cp1252) override;
    void FillRect(const Rect& rect, Color color) override;

    [[nodiscard]] const std::vector<DrawCommand>& Commands() const noexcept { return commands_; }
    // The index of the first call that matches, or Commands().size().
    [[nodiscard]] std::size_t Find(const DrawCommand& expected) const;
    [[nodiscard]] bool DrawsIn(Color color) const;
    [[nodiscard]] std::string Listing() const;

    [[nodiscard]] Size PictureSize() const noexcept { return size_; }
    [[nodiscard]] Color Pixel(int x, int y) const;
    [[nodiscard]] const std::vector<Color>& Picture() const noexcept { return pixels_; }

  private:
    void Set(int x, int y, Color color, PenMode mode);
    // Bresenham from a to b; the first pixel is left out when skipFirst.
    void Raster(Point a, Point b, bool skipFirst);

    Size size_;
    std::vector<Color> pixels_;
    Pen pen_;
    Brush brush_;
    Font font_;
    std::vector<DrawCommand> commands_;
};

// Pixels that differ between two pictures of the same size.
[[nodiscard]] std::size_t DifferingPixels(const RecordingCanvas& a, const RecordingCanvas& b);

[[nodiscard]] ::testing::AssertionResult AssertDraws(const char* canvasText, const char*,
                                                     const RecordingCanvas& canvas,
                                                     const DrawCommand& expected);
[[nodiscard]] ::testing::AssertionResult AssertNoDrawingIn(const char* canvasText, const char*,
                                                           const RecordingCanvas& canvas,
                                                           Color color);

}  // namespace volt::test

#define EXPECT_DRAWS(canvas, expected) \
    EXPECT_PRED_FORMAT2(::volt::test::AssertDraws, canvas, expected)
#define EXPECT_NO_DRAWING_IN(canvas, color) \
    EXPECT_PRED_FORMAT2(::volt::test::AssertNoDrawingIn, canvas, color)
