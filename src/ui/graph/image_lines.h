#pragma once
// One-pixel lines set straight into the memory of a 32-bit QImage. QPainter's raster engine
// spends about a hundred instructions on each pixel of a vertical line and a few hundred on each
// line; a chart hands over thousands of short vertical lines per series. This sets the pixels
// QPainter's raster engine sets for a solid one-pixel pen without antialiasing: both end pixels,
// and between them one pixel per step along the longer axis, the other coordinate stepped in
// 16.16 fixed point from half a step in.

#include <QImage>
#include <QPoint>
#include <QRgb>
#include <span>

#include "common/geometry.h"

namespace volt {

// True for the formats DrawImageLines writes: RGB32, ARGB32 and ARGB32_Premultiplied.
[[nodiscard]] bool HasDirectLineFormat(const QImage& image) noexcept;

// Whether every end, shifted by offset, lies inside the image, and the image is at most 32767
// pixels across. QPainter clips a line that leaves the image in floating point first, which
// moves its pixels: such lines are left to it.
[[nodiscard]] bool InsideImage(const QImage& image, QPoint offset,
                               std::span<const Point> ends) noexcept;

// Line k from ends[2k] to ends[2k + 1], shifted by offset, in the opaque colour rgb, or xored
// with it (alpha kept). Every end must lie inside the image (InsideImage).
void DrawImageLines(QImage& image, QPoint offset, std::span<const Point> ends, QRgb rgb,
                    bool xorMode);

// A polyline of the one-pixel dotted pen (Qt::DotLine: one pixel on, two off, the pattern running
// on from segment to segment, square caps), shifted by offset, in the opaque colour rgb: the
// pixels QPainter's raster engine sets for it without antialiasing, where its thin-pen stroker
// walks each segment in 26.6 fixed point, leaves out a joint's pixel drawn twice and adds one
// where a turn would leave a gap. At least two points, each inside the image (InsideImage).
void DrawImageDottedPolyline(QImage& image, QPoint offset, std::span<const Point> points, QRgb rgb);

}  // namespace volt
