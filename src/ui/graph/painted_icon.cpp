#include "ui/graph/painted_icon.h"

#include <QPainter>
#include <QPixmap>

namespace volt {

QImage RenderPicture(QSize logical, qreal ratio, const PicturePainter& paint) {
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // The painter works in logical pixels; the ratio scales it onto the device pixels.
    image.setDevicePixelRatio(ratio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

QIcon IconFromRenderings(const std::function<QImage(qreal ratio)>& render) {
    QIcon icon;
    for (const qreal ratio : kIconRatios) {
        icon.addPixmap(QPixmap::fromImage(render(ratio)));
    }
    return icon;
}

QIcon PaintedIcon(QSize logical, const PicturePainter& paint) {
    return IconFromRenderings([&](qreal ratio) { return RenderPicture(logical, ratio, paint); });
}

}  // namespace volt
