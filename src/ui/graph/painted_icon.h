#pragma once
// Pictures drawn in code rather than loaded from files: one paint function in a logical frame,
// rendered once per device pixel ratio so the picture is drawn, not scaled, on a 2x screen. A
// rendering is drawn the first time the icon is shown at its ratio, not when the icon is made.

#include <QIcon>
#include <QImage>
#include <QSize>
#include <functional>

class QPainter;

namespace volt {

// Paints one picture into a frame of the picture's logical size; the painter is antialiased.
using PicturePainter = std::function<void(QPainter&)>;

// The ratios an icon carries a rendering for.
inline constexpr qreal kIconRatios[] = {1.0, 2.0};

// One rendering: an image of logical * ratio pixels that carries the ratio.
[[nodiscard]] QImage RenderPicture(QSize logical, qreal ratio, const PicturePainter& paint);

// An icon of a picture of the logical size with a rendering per ratio in kIconRatios; render
// makes the one of a ratio when it is first needed, so it must keep what it draws from.
[[nodiscard]] QIcon IconFromRenderings(QSize logical, std::function<QImage(qreal ratio)> render);

// An icon with the painter's picture at every ratio in kIconRatios. The painter is kept.
[[nodiscard]] QIcon PaintedIcon(QSize logical, PicturePainter paint);

}  // namespace volt
