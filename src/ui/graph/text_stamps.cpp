/*
 * Renders each text once into a transparent premultiplied ARGB image and keeps that image per
 * thread. The cache is keyed by font, resolution and render hints, and within that by the text's
 * bytes followed by its colour. DrawTextStamp then blends the cached image in at the text's
 * corner. StampAllowed limits this path by the painter's state, and MakeStamp sizes the image from
 * the font metrics so the whole ink fits.
 */
#include "ui/graph/text_stamps.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

#include "ui/common/qt_text.h"
#include "ui/graph/per_font_cache.h"

namespace volt {

namespace {

constexpr int kPad = 2;  // room for glyphs that reach past their advance or their ascent

struct Stamp {
    QImage Image;
    QPoint Offset;  // from the text's top-left corner to the image's
};

// Requires the raster engine at pixel ratio 1, SourceOver at full opacity and a translation by
// whole pixels only. Under those conditions the blended stamp lands on the same pixel grid the
// text itself would.
bool StampAllowed(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    const QPaintDevice* device = painter.device();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || device == nullptr ||
        device->devicePixelRatio() != 1.0) {
        return false;
    }
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() < 1.0) {
        return false;
    }
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxTranslate &&
           transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

// Example: 96 dpi divided by 0.0254 metres per inch is 3779.53, which rounds to 3780 dots per
// metre.
int DotsPerMeter(int dpi) {
    return static_cast<int>(std::lround(dpi / 0.0254));
}

Stamp MakeStamp(const QPainter& painter, const QString& text, const QColor& color) {
    const QFontMetrics metrics = painter.fontMetrics();
    const QRect ink = metrics.boundingRect(text);  // around the baseline's origin
    const int ascent = metrics.ascent();
    // The box spans both the advance and the ink, widened by kPad on every side. Example: ascent
    // 10, descent 3, advance 20 and ink within those give left -2, right 22, top -12 and bottom 5,
    // so a 24 by 17 image.
    const int left = std::min(0, ink.left()) - kPad;
    const int right = std::max(metrics.horizontalAdvance(text), ink.right() + 1) + kPad;
    const int top = std::min(-ascent, ink.top()) - kPad;
    const int bottom = std::max(metrics.descent(), ink.bottom() + 1) + kPad;
    QImage image(right - left, bottom - top, QImage::Format_ARGB32_Premultiplied);
    // The font takes the same pixel size on the stamp as on the painted device.
    image.setDotsPerMeterX(DotsPerMeter(painter.device()->logicalDpiX()));
    image.setDotsPerMeterY(DotsPerMeter(painter.device()->logicalDpiY()));
    image.fill(Qt::transparent);
    QPainter stampPainter(&image);
    stampPainter.setRenderHints(painter.renderHints());
    stampPainter.setFont(painter.font());
    stampPainter.setPen(color);
    // The baseline origin sits at (-left, -top) inside the image, which is (2, 12) in the example.
    stampPainter.drawText(QPoint(-left, -top), text);
    // The offset runs from the text's top-left corner to the image's: ascent plus top, 10 - 12 =
    // -2, in the example, so (-2, -2).
    return {image, QPoint(left, ascent + top)};
}

}  // namespace

bool DrawTextStamp(QPainter& painter, QPoint topLeft, std::string_view cp1252,
                   const QColor& color) {
    if (!StampAllowed(painter)) {
        return false;
    }
    thread_local PerFontCache<Stamp> stamps;
    auto& texts = stamps.For(painter);
    QByteArray key(cp1252.data(), static_cast<qsizetype>(cp1252.size()));
    const QRgb rgba = color.rgba();
    // Appending the colour's bytes to the key gives the same text in two colours two separate
    // stamps.
    key.append(reinterpret_cast<const char*>(&rgba), sizeof rgba);  // a stamp has its colour
    const Stamp* stamp = texts.Find(key);
    if (stamp == nullptr) {
        stamp = &texts.Add(key, MakeStamp(painter, Cp1252ToQString(cp1252), color));
    }
    painter.drawImage(topLeft + stamp->Offset, stamp->Image);
    return true;
}

}  // namespace volt
