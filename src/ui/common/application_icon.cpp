/*
 * Builds the application icon by rendering one SVG resource into transparent square images at
 * seven sizes. It then sets that icon as every window's default and registers the desktop entry's
 * id.
 */
#include "ui/common/application_icon.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <QSvgRenderer>

namespace volt {
namespace {

constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};  // pixels
constexpr const char* kIconResource = ":/icon/org.voltaris.Voltaris.svg";

}  // namespace

QIcon ApplicationIcon() {
    // Drawn here rather than by Qt's SVG icon plug-in, which a package need not carry.
    QSvgRenderer renderer(QString::fromLatin1(kIconResource));
    QIcon icon;
    for (const int side : kIconSizes) {
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are uninitialised, so it is filled first to keep the area around
        // the drawing transparent.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        // The painter is ended before the image is converted, so the pixmap gets the finished
        // drawing.
        painter.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

void SetApplicationIdentity() {
    QGuiApplication::setWindowIcon(ApplicationIcon());
    QGuiApplication::setDesktopFileName(QString::fromLatin1(
        kDesktopEntryId.data(), static_cast<qsizetype>(kDesktopEntryId.size())));
}

}  // namespace volt
