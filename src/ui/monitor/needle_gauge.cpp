/*
 * Paints a round gauge in the dial's logical frame: coloured bands, ticks, numbers, a caption and
 * a needle, with sizes taken from DialGeometryOf. paintEvent scales that frame to fit the widget.
 * The face, which is everything but the needle, is painted into a cached image. That image is
 * rebuilt only when the widget's pixel size, the device pixel ratio, the look apart from its
 * needle, or the face colour changes. The needle is then drawn over it on every paint. SetLook and
 * SetFaceColor ask for a repaint only when the value really changes.
 */
#include "ui/monitor/needle_gauge.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "appearance/contrast.h"
#include "monitor/dial_geometry.h"
#include "ui/common/qt_color.h"

namespace volt {

namespace {

// The pen is centred at the radius less half this width, so the band's outer edge lies on the
// dial's radius.
constexpr double kBandWidth = 4;        // coloured arcs, logical px
constexpr double kMainTickLength = 8;   // from the outer edge inwards
constexpr double kMinorTickLength = 4;  //
constexpr double kNumberRoom = 20;      // widest tick number before the font shrinks
constexpr double kNumberPixels = 9;
constexpr double kCaptionPixels = 10;
const QColor kNeedle{0xB0, 0x00, 0x00};

QPointF ToQPoint(DialPoint p) {
    return {p.X, p.Y};
}

void PaintBand(QPainter& painter, const DialGeometry& dial, double from, double to,
               const QColor& color) {
    // An empty or reversed range draws nothing, as when the lower indicator sits at or below the
    // start of the scale.
    if (to <= from) {
        return;
    }
    const double r = dial.Radius - kBandWidth / 2;
    const QRectF box(dial.Centre.X - r, dial.Centre.Y - r, 2 * r, 2 * r);
    painter.setPen(QPen(color, kBandWidth, Qt::SolidLine, Qt::FlatCap));
    const double start = DialDegrees(dial, from);
    const double span = DialDegrees(dial, to) - start;
    // Qt's drawArc takes sixteenths of a degree, so a start of 135° is passed as 2160.
    painter.drawArc(box, static_cast<int>(std::lround(start * 16)),
                    static_cast<int>(std::lround(span * 16)));
}

void PaintTicks(QPainter& painter, const DialGeometry& dial, const GaugeLook& look,
                const QColor& ink) {
    if (look.MainTicks <= 0) {
        return;
    }
    const int steps = look.MainTicks * (look.MinorTicks + 1);
    for (int i = 0; i <= steps; ++i) {
        const bool main = i % (look.MinorTicks + 1) == 0;
        const double fraction = static_cast<double>(i) / steps;
        const double length = main ? kMainTickLength : kMinorTickLength;
        painter.setPen(QPen(ink, main ? 1.2 : 0.7, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(ToQPoint(PointOnDial(dial, fraction, dial.Radius)),
                         ToQPoint(PointOnDial(dial, fraction, dial.Radius - length)));
    }
}

void PaintNumbers(QPainter& painter, const DialGeometry& dial, const GaugeLook& look,
                  const QColor& ink) {
    // At least two numbers are needed, because below, the fraction divides by the count less one.
    if (!look.ShowNumbers || look.Numbers.size() < 2) {
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kNumberPixels));
    font.setStretch(QFont::Condensed);
    QList<QString> texts;
    texts.reserve(static_cast<qsizetype>(look.Numbers.size()));
    for (const std::string& number : look.Numbers) {
        texts.push_back(QString::fromStdString(number));
    }
    // Each text is measured once in the font it is drawn in; a scale too wide for the dial is
    // measured again in the smaller font.
    const auto measure = [&texts](const QFont& in) {
        const QFontMetricsF metrics(in);
        QList<QSizeF> sizes;
        sizes.reserve(texts.size());
        for (const QString& text : texts) {
            sizes.push_back({metrics.horizontalAdvance(text), metrics.capHeight()});
        }
        return sizes;
    };
    QList<QSizeF> sizes = measure(font);
    const double widest =
        std::max_element(sizes.begin(), sizes.end(), [](const QSizeF& a, const QSizeF& b) {
            return a.width() < b.width();
        })->width();
    if (widest > kNumberRoom) {
        // The font shrinks in proportion to the overflow but never below 5 px: a widest number of
        // 30 px at 9 px becomes 9·20/30 = 6 px.
        font.setPixelSize(std::max(5, static_cast<int>(kNumberPixels * kNumberRoom / widest)));
        sizes = measure(font);
    }
    painter.setFont(font);
    painter.setPen(ink);
    // The numbers are spread evenly over the scale; six of them sit at fractions 0, 0.2, …, 1.
    const double last = static_cast<double>(texts.size() - 1);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QSizeF size = sizes[i];
        // The text's box touches the number circle from inside, whatever its direction.
        const double fraction = static_cast<double>(i) / last;
        const double radians = DialDegrees(dial, fraction) * std::numbers::pi / 180.0;
        // This is half of the text's extent along the radial direction: half its width where the
        // radius is horizontal, half its cap height where it is vertical. Pulling the centre in by
        // that much keeps the text inside NumberRadius.
        const double reach = std::abs(std::cos(radians)) * size.width() / 2 +
                             std::abs(std::sin(radians)) * size.height() / 2;
        const QPointF at = ToQPoint(PointOnDial(dial, fraction, dial.NumberRadius - reach));
        const QRectF box(at.x() - 20, at.y() - 6, 40, 12);
        painter.drawText(box, Qt::AlignCenter, texts[i]);
    }
}

void PaintCaption(QPainter& painter, const DialGeometry& dial, const GaugeLook& look,
                  const QColor& ink) {
    if (look.Caption.empty()) {
        return;
    }
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(kCaptionPixels));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    const QRectF box(dial.Caption.X - 20, dial.Caption.Y - 7, 40, 14);
    painter.drawText(box, Qt::AlignCenter, QString::fromStdString(look.Caption));
}

void PaintNeedle(QPainter& painter, const DialGeometry& dial, const GaugeLook& look,
                 const QColor& ink) {
    // The reading becomes a position on the scale through DialFraction. The line stops 2 px short
    // of the rim, and the hub dot is drawn last so it covers the needle's base.
    const double fraction = DialFraction(look.Needle, look.Scale);
    painter.setPen(QPen(kNeedle, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(ToQPoint(dial.Centre), ToQPoint(PointOnDial(dial, fraction, dial.Radius - 2)));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(ToQPoint(dial.Centre), 3.0, 3.0);
}

}  // namespace

NeedleGauge::NeedleGauge(QWidget* parent) : QWidget(parent) {}

void NeedleGauge::SetLook(GaugeLook look) {
    // An unchanged look costs no repaint.
    if (look == look_) {
        return;
    }
    look_ = std::move(look);
    update();
}

void NeedleGauge::SetFaceColor(const QColor& color) {
    if (color == face_) {
        return;
    }
    face_ = color;
    // The ink is worked out only here, from the face colour, and the face painting uses it for
    // ticks, numbers and caption.
    ink_ = ToQColor(ReadableInkOn(FromQColor(color)));
    update();
}

QSize NeedleGauge::sizeHint() const {
    const DialGeometry dial = DialGeometryOf(look_.Dial);
    // This is the dial's logical frame at scale 1.
    return {static_cast<int>(dial.FrameWidth), static_cast<int>(dial.FrameHeight)};
}

void NeedleGauge::paintEvent(QPaintEvent* /*event*/) {
    const DialGeometry dial = DialGeometryOf(look_.Dial);
    // The whole frame fits, centred, at one scale for both axes so the dial stays round.
    const double scale = std::min(width() / dial.FrameWidth, height() / dial.FrameHeight);
    const auto placeDial = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate((width() - dial.FrameWidth * scale) / 2,
                          (height() - dial.FrameHeight * scale) / 2);
        painter.scale(scale, scale);
    };
    // The needle moves with every reading while the rest of the face stays: the face is painted
    // once into a picture of its own and copied under the needle.
    faceLook_.Needle = look_.Needle;  // the face is all of the look but the needle
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The image is rebuilt when its pixel size or ratio no longer matches the widget, or when what
    // it shows differs from the current look or face colour.
    if (facePicture_.size() != pixels || facePicture_.devicePixelRatio() != ratio ||
        faceLook_ != look_ || pictureFace_ != face_) {
        // The format is opaque, and the face fill covers the whole image. rect() is in logical
        // pixels, which the image's device pixel ratio maps onto every device pixel.
        facePicture_ = QImage(pixels, QImage::Format_RGB32);
        facePicture_.setDevicePixelRatio(ratio);
        QPainter painter(&facePicture_);
        painter.fillRect(rect(), face_);
        placeDial(painter);
        const double lower = DialFraction(look_.LowerIndicator, look_.Scale);
        const double upper = DialFraction(look_.UpperIndicator, look_.Scale);
        PaintBand(painter, dial, 0, lower, ToQColor(look_.MinimumColor));
        PaintBand(painter, dial, lower, upper, ToQColor(look_.MiddleColor));
        PaintBand(painter, dial, upper, 1, ToQColor(look_.MaximumColor));
        PaintTicks(painter, dial, look_, ink_);
        PaintNumbers(painter, dial, look_, ink_);
        PaintCaption(painter, dial, look_, ink_);
        // These record what the image now shows, for the comparison on the next paint.
        faceLook_ = look_;
        pictureFace_ = face_;
    }
    QPainter painter(this);
    // The image is drawn before placeDial so it is copied unscaled; only the needle uses the
    // dial's transform.
    painter.drawImage(0, 0, facePicture_);
    placeDial(painter);
    PaintNeedle(painter, dial, look_, ink_);
}

}  // namespace volt
