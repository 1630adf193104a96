#include "ui/monitor/lamp.h"

#include <QPainter>

namespace volt {

namespace {

constexpr double kFrameWidth = 49;  // logical frame: the lamp's design size
constexpr double kFrameHeight = 30;
const QRectF kRxLed{17, 7, 15, 16};
const QColor kRim{0x40, 0x40, 0x40};

}  // namespace

Lamp::Lamp(QWidget* parent) : QWidget(parent) {
    // It paints its corners in its panel's colour itself, so that a blink repaints the lamp
    // alone, not the panel under it too.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Lamp::SetLampColor(const QColor& color) {
    if (color == lamp_) {
        return;
    }
    lamp_ = color;
    update();
}

void Lamp::SetRxColor(const QColor& color) {
    if (color == rx_) {
        return;
    }
    rx_ = color;
    // Only the receive lamp changes; it blinks with every frame.
    const double sx = width() / kFrameWidth;
    const double sy = height() / kFrameHeight;
    update(QRectF(kRxLed.x() * sx, kRxLed.y() * sy, kRxLed.width() * sx, kRxLed.height() * sy)
               .toAlignedRect()
               .adjusted(-1, -1, 1, 1));
}

QSize Lamp::sizeHint() const {
    return {static_cast<int>(kFrameWidth), static_cast<int>(kFrameHeight)};
}

void Lamp::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (const QWidget* panel = parentWidget()) {
        painter.fillRect(rect(), panel->palette().color(panel->backgroundRole()));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / kFrameWidth, height() / kFrameHeight);
    painter.setPen(QPen(kRim, 1));
    painter.setBrush(lamp_);
    painter.drawRoundedRect(QRectF(0.5, 0.5, kFrameWidth - 1, kFrameHeight - 1), 4, 4);
    painter.setBrush(rx_);
    painter.drawEllipse(kRxLed);
}

}  // namespace volt
