#include "ui/monitor/lamp.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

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
    // The lamp shows one of a few looks, each blink one of them again: each is drawn once.
    const QColor panel = parentWidget() != nullptr
                             ? parentWidget()->palette().color(parentWidget()->backgroundRole())
                             : QColor(Qt::transparent);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (looksSize_ != pixels) {
        looks_.clear();
        looksSize_ = pixels;
    }
    const std::array<QRgb, 3> key{lamp_.rgba(), rx_.rgba(), panel.rgba()};
    auto look = std::find_if(looks_.begin(), looks_.end(),
                             [&key](const Look& cached) { return cached.Key == key; });
    if (look == looks_.end()) {
        if (looks_.size() == kLooksKept) {
            looks_.erase(looks_.begin());
        }
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QPainter painter(&image);
        painter.fillRect(QRectF(QPointF(), QSizeF(size())), panel);
        PaintLook(painter);
        painter.end();
        looks_.push_back({key, std::move(image)});
        look = looks_.end() - 1;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(), look->Image);
}

void Lamp::PaintLook(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(width() / kFrameWidth, height() / kFrameHeight);
    painter.setPen(QPen(kRim, 1));
    painter.setBrush(lamp_);
    painter.drawRoundedRect(QRectF(0.5, 0.5, kFrameWidth - 1, kFrameHeight - 1), 4, 4);
    painter.setBrush(rx_);
    painter.drawEllipse(kRxLed);
}

}  // namespace volt
