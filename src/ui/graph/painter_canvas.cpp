/*
 * Carries the chart's Canvas calls onto a QPainter and keeps the last Pen in pen_, so Line,
 * Polyline and Lines can choose a route on each call. Solid lines and dotted polylines are written
 * straight into the QImage's memory when DirectImage accepts the painter's state and InsideImage
 * accepts every point. A single horizontal or vertical line of a thin solid pen on the raster
 * engine becomes a fillRect. Everything else goes through QPainter. Text first tries a cached
 * stamp, and TextWidth keeps widths per font and thread, so SetFont must come before either;
 * points_ and lines_ are scratch buffers reused between calls.
 */
#include "ui/graph/painter_canvas.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QTransform>
#include <algorithm>
#include <vector>

#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/graph/image_lines.h"
#include "ui/graph/per_font_cache.h"
#include "ui/graph/text_stamps.h"

namespace volt {

// Xor support is read once, from the engine present at construction. A painter without an engine
// counts as having no Xor support, so SetPen then falls back to SourceOver.
PainterCanvas::PainterCanvas(QPainter& painter) : painter_(painter) {
    const QPaintEngine* engine = painter_.paintEngine();
    xorSupported_ = engine != nullptr && engine->hasFeature(QPaintEngine::RasterOpModes);
    painter_.setRenderHint(QPainter::Antialiasing, false);
}

// Keeps the whole Pen as well as the QPen, because the direct image paths in Polyline and Lines
// read pen_'s Style, Width and Color rather than the painter's pen.
void PainterCanvas::SetPen(const Pen& pen) {
    pen_ = pen;
    QPen qpen(ToQColor(pen.Color));
    qpen.setWidth(pen.Width);
    qpen.setStyle(pen.Style == PenStyle::Dotted ? Qt::DotLine
                  : pen.Style == PenStyle::None ? Qt::NoPen
                                                : Qt::SolidLine);
    painter_.setPen(qpen);
    // Xor is asked for only when the engine has raster operations; otherwise the pen copies with
    // SourceOver, which is one of the two modes DirectImage accepts.
    painter_.setCompositionMode(pen.Mode == PenMode::Xor && xorSupported_
                                    ? QPainter::RasterOp_SourceXorDestination
                                    : QPainter::CompositionMode_SourceOver);
}

// Any brush style other than Solid fills nothing.
void PainterCanvas::SetBrush(const Brush& brush) {
    if (brush.Style == BrushStyle::Solid) {
        painter_.setBrush(ToQColor(brush.Color));
    } else {
        painter_.setBrush(Qt::NoBrush);
    }
}

// Starts from the painter's current font, so only the size, its unit and the weight change. The
// colour is kept apart in fontColor_ because QPainter writes text with its pen, which Text swaps
// in only while it draws.
void PainterCanvas::SetFont(const Font& font) {
    QFont qfont = painter_.font();
    if (font.Unit == FontUnit::Pixel) {
        qfont.setPixelSize(font.Size);
    } else {
        qfont.setPointSize(font.Size);
    }
    qfont.setBold(font.Bold);
    painter_.setFont(qfont);
    fontColor_ = ToQColor(font.Color);
}

void PainterCanvas::Line(Point from, Point to) {
    // Example: a line from (3,5) to (9,5) drawn with a solid pen one pixel wide on the raster
    // engine fills QRect((3,5),(9,5)), seven pixels wide and one high.
    if ((from.X == to.X || from.Y == to.Y) && FillsAxisLines()) {
        // The pixels QPainter's line sets, both ends included, without its path rasterizer,
        // which Xor mode would send through worker threads: the cross-hair moves at every
        // pointer move.
        painter_.fillRect(QRect(QPoint(std::min(from.X, to.X), std::min(from.Y, to.Y)),
                                QPoint(std::max(from.X, to.X), std::max(from.Y, to.Y))),
                          painter_.pen().color());
        return;
    }
    // Equal ends get this far only when FillsAxisLines is false; such a line is drawn as a point
    // so that it still sets its pixel.
    if (from == to) {
        painter_.drawPoint(from.X, from.Y);
    } else {
        painter_.drawLine(from.X, from.Y, to.X, to.Y);
    }
}

// Copies the points into the reused points_ buffer. The returned pointer is good only until the
// next call that resizes or clears points_.
const QPoint* PainterCanvas::ToQPoints(std::span<const Point> points) {
    points_.resize(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        points_[i] = QPoint(points[i].X, points[i].Y);
    }
    return points_.data();
}

void PainterCanvas::Polyline(std::span<const Point> points) {
    if (points.size() > 1 && pen_.Style == PenStyle::Dotted) {
        // The limit lines: QPainter's dash stroker costs more than the rest of a chart's lines.
        QPoint offset;
        QImage* image = DirectImage(offset);
        // The direct path is taken only while the painter copies rather than xors and every point
        // lies inside the image; otherwise the dotted line falls through to drawPolyline below.
        if (image != nullptr &&
            painter_.compositionMode() == QPainter::CompositionMode_SourceOver &&
            InsideImage(*image, offset, points)) {
            DrawImageDottedPolyline(*image, offset, points, ToQColor(pen_.Color).rgb());
            return;
        }
    }
    // A single point is drawn as one pixel, and an empty span draws nothing.
    if (points.size() == 1) {
        painter_.drawPoint(points[0].X, points[0].Y);
    } else if (points.size() > 1) {
        painter_.drawPolyline(ToQPoints(points), static_cast<int>(points.size()));
    }
}

// True only for a solid pen at most one pixel wide, on the raster engine, with at most a
// translation and with antialiasing off. Under those conditions a rectangle one pixel thick covers
// exactly the line's pixels.
bool PainterCanvas::FillsAxisLines() const {
    const QPaintEngine* engine = painter_.paintEngine();
    return pen_.Style == PenStyle::Solid && pen_.Width <= 1 && engine != nullptr &&
           engine->type() == QPaintEngine::Raster &&
           painter_.deviceTransform().type() <= QTransform::TxTranslate &&
           !painter_.testRenderHint(QPainter::Antialiasing);
}

// Checks, in turn, the pen, the painter's state, the kind of device, the image's format and pixel
// ratio, the transform, the blend mode and whether the shift is whole. Each check is a case in
// which writing the pixels directly would not match QPainter.
QImage* PainterCanvas::DirectImage(QPoint& offset) const {
    if (pen_.Style == PenStyle::None || pen_.Width > 1 || !painter_.isActive() ||
        painter_.hasClipping() || painter_.opacity() < 1.0) {
        return nullptr;
    }
    QPaintDevice* device = painter_.device();
    if (device == nullptr || device->devType() != QInternal::Image) {
        return nullptr;
    }
    auto* image = static_cast<QImage*>(device);
    const QTransform transform = painter_.deviceTransform();
    if (!HasDirectLineFormat(*image) || image->devicePixelRatio() != 1.0 ||
        transform.type() > QTransform::TxTranslate) {
        return nullptr;
    }
    const QPainter::CompositionMode mode = painter_.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver &&
        mode != QPainter::RasterOp_SourceXorDestination) {
        return nullptr;
    }
    // Example: a translation of (10, 20) gives an offset of (10, 20). A translation of (10.5, 20)
    // truncates to 10, no longer equals dx, and the function returns nullptr.
    offset = QPoint(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    if (offset.x() != transform.dx() || offset.y() != transform.dy()) {
        return nullptr;
    }
    return image;
}

// ends holds pairs: points 0 and 1 make the first line, points 2 and 3 the next. An odd last point
// is ignored.
void PainterCanvas::Lines(std::span<const Point> ends) {
    if (pen_.Style == PenStyle::None) {
        return;
    }
    QPoint offset;
    // Only solid pens can take the direct path here; a dotted pen always goes through QPainter.
    QImage* image = pen_.Style == PenStyle::Solid ? DirectImage(offset) : nullptr;
    if (image != nullptr && InsideImage(*image, offset, ends)) {
        // The last argument tells DrawImageLines to xor the colour into the pixels instead of
        // setting it.
        DrawImageLines(*image, offset, ends, ToQColor(pen_.Color).rgb(),
                       painter_.compositionMode() == QPainter::RasterOp_SourceXorDestination);
        return;
    }
    // drawLines hands each line to the raster engine's line stroker directly; a line of no
    // length is a pixel of its own.
    lines_.clear();
    points_.clear();
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        const Point a = ends[i];
        const Point b = ends[i + 1];
        if (a == b) {
            points_.emplace_back(a.X, a.Y);
        } else {
            lines_.emplace_back(a.X, a.Y, b.X, b.Y);
        }
    }
    painter_.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    painter_.drawPoints(points_.data(), static_cast<int>(points_.size()));
}

// An empty span draws nothing. Otherwise the brush set by SetBrush fills the polygon and the pen
// outlines it.
void PainterCanvas::Polygon(std::span<const Point> points) {
    if (!points.empty()) {
        painter_.drawPolygon(ToQPoints(points), static_cast<int>(points.size()));
    }
}

void PainterCanvas::Text(Point topLeft, std::string_view cp1252) {
    // DrawTextStamp returns false, having drawn nothing, when the painter's state rules out a
    // stamp; the text is then drawn directly below.
    if (DrawTextStamp(painter_, QPoint(topLeft.X, topLeft.Y), cp1252, fontColor_)) {
        return;
    }
    // QPainter writes text with its pen, placed by the baseline.
    const QPen pen = painter_.pen();
    // The pen is saved and put back, so lines drawn later keep the colour set by SetPen.
    painter_.setPen(fontColor_);
    // Adding the ascent turns the top-left corner into the baseline point that drawText expects.
    painter_.drawText(QPoint(topLeft.X, topLeft.Y + painter_.fontMetrics().ascent()),
                      Cp1252ToQString(cp1252));
    painter_.setPen(pen);
}

int PainterCanvas::TextWidth(std::string_view cp1252) {
    // The chart measures the same labels in the same few fonts at every painting, and shaping a
    // text anew is most of what measuring it costs.
    thread_local PerFontCache<int> widths;
    // The table is chosen by the painter's current font, resolution and render hints, so the font
    // being measured must already be set through SetFont.
    auto& texts = widths.For(painter_);
    // The raw Windows-1252 bytes form the key, so the text is converted to a QString only on a
    // miss.
    const QByteArray text(cp1252.data(), static_cast<qsizetype>(cp1252.size()));
    if (const int* known = texts.Find(text)) {
        return *known;
    }
    return texts.Add(text, painter_.fontMetrics().horizontalAdvance(Cp1252ToQString(cp1252)));
}

// Always fills by plain copying, even while an Xor pen is set, and then restores the pen's
// composition mode.
void PainterCanvas::FillRect(const Rect& rect, Color color) {
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_.fillRect(QRect(rect.Left, rect.Top, rect.Width, rect.Height), ToQColor(color));
    painter_.setCompositionMode(mode);
}

}  // namespace volt
