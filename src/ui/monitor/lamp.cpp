#include "ui/monitor/lamp.h"

#include <QPainter>

namespace volt {

namespace {

constexpr double kFrameWidth = 49;  // logical frame: the lamp's design size
constexpr double kFrameHeight = 30;
const QRectF kRxLed{17, 7, 15, 16};
const QColor kRim{0x40, 0x40, 0x40};

}  // namespace

Lamp::Lamp(QWidget* parent) : QWidget(parent) {}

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
    update();
}

QSize Lamp::sizeHint() const {
    return {static_cast<int>(kFrameWidth), static_cast<int>(kFrameHeight)};
}

void Lamp::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / kFrameWidth, height() / kFrameHeight);
    painter.setPen(QPen(kRim, 1));
    painter.setBrush(lamp_);
    painter.drawRoundedRect(QRectF(0.5, 0.5, kFrameWidth - 1, kFrameHeight - 1), 4, 4);
    painter.setBrush(rx_);
    painter.drawEllipse(kRxLed);
}

}  // namespace volt
