#include "ui/graph/limit_icons.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "ui/graph/painted_icon.h"

namespace volt {
namespace {

struct LimitLook {
    QColor strong;
    bool on;
};

LimitLook LookOf(LimitPicture picture) {
    switch (picture) {
        case LimitPicture::VoltageOff:
            return {QColor(0xd3, 0x2f, 0x2f), false};
        case LimitPicture::VoltageOn:
            return {QColor(0xd3, 0x2f, 0x2f), true};
        case LimitPicture::CapacityOff:
            return {QColor(0x2e, 0x9d, 0x3a), false};
        case LimitPicture::CapacityOn:
            return {QColor(0x2e, 0x9d, 0x3a), true};
        case LimitPicture::TemperatureOff:
            return {QColor(0x8e, 0x3f, 0xb5), false};
        case LimitPicture::TemperatureOn:
            return {QColor(0x8e, 0x3f, 0xb5), true};
    }
    return {Qt::black, false};
}

// The colour mixed toward white; amount 0 keeps it, 1 is white.
QColor Paler(const QColor& colour, double amount) {
    const auto mix = [amount](int channel) {
        return static_cast<int>(channel + (255 - channel) * amount + 0.5);
    };
    return {mix(colour.red()), mix(colour.green()), mix(colour.blue())};
}

// A trace climbing toward the limit line drawn across the top, on a plate.
void PaintLimit(QPainter& painter, const LimitLook& look) {
    const QRectF plate(0.5, 0.5, 15.0, 16.0);
    if (look.on) {
        painter.setPen(QPen(look.strong.darker(130), 1.0));
        painter.setBrush(Paler(look.strong, 0.75));
    } else {
        painter.setPen(QPen(Paler(look.strong, 0.55), 1.0));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(plate, 2.5, 2.5);

    QPainterPath trace;
    trace.moveTo(2.5, 14.0);
    trace.cubicTo(6.0, 13.5, 9.0, 12.0, 13.5, 8.5);
    const QColor traceColour = look.on ? QColor(0x55, 0x5f, 0x68) : QColor(0xb4, 0xbb, 0xc2);
    painter.setPen(QPen(traceColour, 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(trace);

    // Dashes on whole pixels, so the line stays sharp at 1x; the last is cut short by the
    // plate's edge, as a line running on would be.
    const QColor ink = look.on ? look.strong : Paler(look.strong, 0.35);
    const double thickness = look.on ? 3.0 : 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRect(QRectF(2.0, 4.0, 3.0, thickness));
    painter.drawRect(QRectF(7.0, 4.0, 3.0, thickness));
    painter.drawRect(QRectF(12.0, 4.0, 2.0, thickness));
}

}  // namespace

QIcon LimitIcon(LimitPicture picture) {
    const LimitLook look = LookOf(picture);
    return PaintedIcon(kLimitPictureSize, [look](QPainter& painter) { PaintLimit(painter, look); });
}

}  // namespace volt
