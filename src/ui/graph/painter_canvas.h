#pragma once
// The drawing surface on a QPainter: the screen, bitmaps, the clipboard and the printer. Point
// sizes become pixels through the painted device's resolution (QFont does that for the device
// the painter is on); Xor mode needs the raster engine's raster operations and falls back to
// copying on a device without them (a PDF or a printer).
//
// Lines of a solid one-pixel pen, and polylines of a dotted one (copied, not xored), on a 32-bit
// QImage painted without transform (but a whole-pixel shift), clipping or opacity are set in the
// image's memory directly (ui/graph/image_lines.h);
// a single horizontal or vertical line of such a pen on any raster device is filled as a
// rectangle; everything else goes through QPainter.

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <span>
#include <string_view>
#include <vector>

#include "common/canvas.h"

class QPainter;

namespace volt {

class PainterCanvas final : public Canvas {
  public:
    // The painter must stay active for the canvas' life. Antialiasing is switched off: the
    // chart's lines are whole pixels.
    explicit PainterCanvas(QPainter& painter);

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

    [[nodiscard]] bool XorSupported() const noexcept { return xorSupported_; }

  private:
    const QPoint* ToQPoints(std::span<const Point> points);
    // A horizontal or vertical line of this pen is filled as a one-pixel rectangle: same pixels.
    [[nodiscard]] bool FillsAxisLines() const;
    // The image to set this one-pixel pen's lines in directly, and the shift to apply; nullptr
    // when the lines must go through QPainter.
    [[nodiscard]] QImage* DirectImage(QPoint& offset) const;

    QPainter& painter_;
    Pen pen_;
    bool xorSupported_ = false;
    QColor fontColor_;
    std::vector<QPoint> points_;  // reused from call to call
    std::vector<QLine> lines_;
};

}  // namespace volt
