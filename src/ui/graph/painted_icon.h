#pragma once
// Pictures drawn in code rather than loaded from files: one paint function in a logical frame,
// rendered once per device pixel ratio so the picture is drawn, not scaled, on a 2x screen.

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

// An icon from renderings, one per ratio in kIconRatios.
[[nodiscard]] QIcon IconFromRenderings(const std::function<QImage(qreal ratio)>& render);

// An icon with the painter's picture at every ratio in kIconRatios.
[[nodiscard]] QIcon PaintedIcon(QSize logical, const PicturePainter& paint);

}  // namespace volt
