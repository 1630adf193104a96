#include "ui/graph/image_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace volt {
namespace {

constexpr int kMaxDirectPixels = 32767;  // a coordinate in 16.16 fixed point stays in an int

struct Target {
    uchar* Bits;
    qsizetype Stride;
    int Width;
    int Height;
    QRgb Rgb;
    bool Xor;

    [[nodiscard]] QRgb* At(int x, int y) const noexcept {
        return reinterpret_cast<QRgb*>(Bits + y * Stride) + x;
    }
    void Set(QRgb* pixel) const noexcept { *pixel = Xor ? (*pixel ^ Rgb) : Rgb; }
};

void Vertical(const Target& t, int x, int y0, int y1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
        t.Set(t.At(x, y));
    }
}

void Horizontal(const Target& t, int y, int x0, int x1) {
    QRgb* pixel = t.At(std::min(x0, x1), y);
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x, ++pixel) {
        t.Set(pixel);
    }
}

// x / y in 16.16 fixed point, truncated toward zero.
int FixedDiv(int x, int y) noexcept {
    return static_cast<int>((static_cast<std::int64_t>(x) << 16) / y);
}

// The start of the minor coordinate in 16.16 for a line from minor coordinate `from` with slope
// `step`, placed so that taking its integer part row by row gives the pixels of QPainter's
// aliased one-pixel lines (half a step in, rounded towards the line's direction).
int MinorStart(int from, int step) noexcept {
    return (from << 16) - (step >> 1) + (((step > 0 ? 64 : 32) * step) >> 6);
}

// One pixel per row for a steep line, per column otherwise (45 degrees counts as flat); both
// end pixels are set.
void Sloped(const Target& t, QPoint a, QPoint b) {
    if (std::abs(b.x() - a.x()) < std::abs(b.y() - a.y())) {
        if (a.y() > b.y()) {
            std::swap(a, b);
        }
        const int step = FixedDiv(b.x() - a.x(), b.y() - a.y());
        int x = MinorStart(a.x(), step);
        for (int y = a.y(); y <= b.y(); ++y, x += step) {
            t.Set(t.At(x >> 16, y));
        }
    } else {
        if (a.x() > b.x()) {
            std::swap(a, b);
        }
        const int step = FixedDiv(b.y() - a.y(), b.x() - a.x());
        int y = MinorStart(a.y(), step);
        for (int x = a.x(); x <= b.x(); ++x, y += step) {
            t.Set(t.At(x, y >> 16));
        }
    }
}

}  // namespace

bool HasDirectLineFormat(const QImage& image) noexcept {
    switch (image.format()) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return true;
        default:
            return false;
    }
}

bool InsideImage(const QImage& image, QPoint offset, std::span<const Point> ends) noexcept {
    if (image.width() > kMaxDirectPixels || image.height() > kMaxDirectPixels) {
        return false;
    }
    return std::all_of(ends.begin(), ends.end(), [&](Point p) {
        const int x = p.X + offset.x();
        const int y = p.Y + offset.y();
        return x >= 0 && y >= 0 && x < image.width() && y < image.height();
    });
}

void DrawImageLines(QImage& image, QPoint offset, std::span<const Point> ends, QRgb rgb,
                    bool xorMode) {
    const Target t{image.bits(),
                   image.bytesPerLine(),
                   image.width(),
                   image.height(),
                   xorMode ? (rgb & RGB_MASK) : (rgb | ~RGB_MASK),
                   xorMode};
    for (std::size_t i = 0; i + 1 < ends.size(); i += 2) {
        const QPoint a = QPoint(ends[i].X, ends[i].Y) + offset;
        const QPoint b = QPoint(ends[i + 1].X, ends[i + 1].Y) + offset;
        if (a.x() == b.x()) {
            Vertical(t, a.x(), a.y(), b.y());
        } else if (a.y() == b.y()) {
            Horizontal(t, a.y(), a.x(), b.x());
        } else {
            Sloped(t, a, b);
        }
    }
}

}  // namespace volt
