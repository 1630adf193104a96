#pragma once
// A Canvas that keeps the calls made on it, to draw them again on another canvas later and to
// tell whether a layer draws the same as last time. A chart's scales and title change only with
// its size, its settings or its colours, while the chart is painted anew every second: the
// window keeps their pixels as long as their drawing list stays the same.
//
// Text widths are asked of the canvas the list stands in for, so that the layer places its
// texts as it would there; that canvas is given each font the layer sets.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/canvas.h"

namespace volt {

class DrawingList final : public Canvas {
  public:
    // measure answers TextWidth; it must outlive the list's recording. Without it, every text
    // measures 0.
    DrawingList() noexcept = default;
    explicit DrawingList(Canvas& measure) noexcept : measure_(&measure) {}

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void SetFont(const Font& font) override;
    void Line(Point from, Point to) override;
    void Polyline(std::span<const Point> points) override;
    void Lines(std::span<const Point> ends) override;
    void Polygon(std::span<const Point> points) override;
    void Text(Point topLeft, std::string_view cp1252) override;
    [[nodiscard]] int TextWidth(std::string_view cp1252) override;
    void FillRect(const Rect& rect, Color color) override;

    // Makes every call again on canvas, in order.
    void Replay(Canvas& canvas) const;
    // The calls, their order and their arguments are the same.
    [[nodiscard]] bool SameDrawing(const DrawingList& other) const noexcept {
        return calls_ == other.calls_;
    }
    void Clear() noexcept { calls_.clear(); }

  private:
    enum class Op : std::uint8_t { Pen, Brush, Font, Line, Polyline, Lines, Polygon, Text, Fill };
    struct Call {
        Op What = Op::Line;
        std::vector<Point> Points;  // Line: both ends; Text: the top-left corner
        std::string Text;
        volt::Pen Pen;
        volt::Brush Brush;
        volt::Font Font;
        Rect Area;
        volt::Color Color;

        friend bool operator==(const Call&, const Call&) = default;
    };

    Call& Add(Op what);

    Canvas* measure_ = nullptr;
    std::vector<Call> calls_;
};

}  // namespace volt
