#include "ui/graph/painted_icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <array>
#include <memory>
#include <utility>

namespace volt {
namespace {

// Draws a rendering the first time its ratio is asked for and keeps it: a picture that is never
// shown, or never on a 2x screen, is never drawn at that ratio. Otherwise it answers as an icon of
// the added renderings does: the rendering of the ratio asked for, made smaller to fit the size,
// never larger, and the style's look of a mode other than Normal.
class PaintedIconEngine final : public QIconEngine {
  public:
    PaintedIconEngine(QSize logical, std::function<QImage(qreal ratio)> render)
        : logical_(logical),
          render_(std::make_shared<const std::function<QImage(qreal)>>(std::move(render))) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QPaintDevice* device = painter->device();
        const qreal ratio =
            device != nullptr ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * ratio, mode, state, ratio));
    }

    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        return Fitted(logical_, size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/,
                         qreal scale) override {
        QPixmap pixmap = Rendering(RatioIndex(scale));
        const QSize fitted = Fitted(pixmap.size(), size);
        if (fitted != pixmap.size()) {
            pixmap = pixmap.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const qreal ratio : kIconRatios) {
                sizes.push_back(logical_ * ratio);
            }
        }
        return sizes;
    }

    bool isNull() override { return false; }

    QIconEngine* clone() const override { return new PaintedIconEngine(*this); }

  private:
    [[nodiscard]] static QSize Fitted(QSize picture, const QSize& room) {
        if (picture.width() > room.width() || picture.height() > room.height()) {
            picture.scale(room, Qt::KeepAspectRatio);
        }
        return picture;
    }

    // The largest ratio not above the scale: a 1.5x screen gets the 1x rendering, enlarged where
    // it is drawn.
    [[nodiscard]] static std::size_t RatioIndex(qreal scale) {
        std::size_t index = 0;
        while (index + 1 < std::size(kIconRatios) && kIconRatios[index + 1] <= scale) {
            ++index;
        }
        return index;
    }

    const QPixmap& Rendering(std::size_t index) {
        QPixmap& rendering = renderings_[index];
        if (rendering.isNull()) {
            rendering = QPixmap::fromImage((*render_)(kIconRatios[index]));
        }
        return rendering;
    }

    QSize logical_;
    std::shared_ptr<const std::function<QImage(qreal)>> render_;
    std::array<QPixmap, std::size(kIconRatios)> renderings_;
};

}  // namespace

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

QIcon IconFromRenderings(QSize logical, std::function<QImage(qreal ratio)> render) {
    return QIcon(new PaintedIconEngine(logical, std::move(render)));
}

QIcon PaintedIcon(QSize logical, PicturePainter paint) {
    return IconFromRenderings(logical, [logical, paint = std::move(paint)](qreal ratio) {
        return RenderPicture(logical, ratio, paint);
    });
}

}  // namespace volt
