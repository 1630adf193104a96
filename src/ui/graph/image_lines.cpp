#include "ui/graph/image_lines.h"

#include <algorithm>
#include <array>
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

// The dotted polyline, in 26.6 fixed point (64 to a pixel) as the raster engine's stroker takes
// it. The pattern's ends are cumulative: a dot up to 64, a gap up to 192; a segment walked
// backwards reads it reversed.
constexpr int kPixel = 64;
constexpr int kDotPatternLength = 192;
constexpr std::array<int, 2> kDotPattern = {64, 192};
constexpr std::array<int, 2> kDotPatternReversed = {128, 192};

enum Direction : int {
    kNoDirection = 0,
    kTopToBottom = 1,
    kBottomToTop = 2,
    kLeftToRight = 4,
    kRightToLeft = 8,
    kVerticalMask = 3,
    kHorizontalMask = 12,
};
constexpr int kCapBegin = 1;
constexpr int kCapEnd = 2;

[[nodiscard]] int SwapCaps(int caps) noexcept {
    return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1);
}

class DottedStroke {
  public:
    explicit DottedStroke(const Target& target) : t_(target) {}

    // One segment between pixel centres a and b; returns without any effect for a == b.
    void Segment(QPoint a, QPoint b, int caps) {
        int x1 = a.x() * kPixel;
        int y1 = a.y() * kPixel;
        int x2 = b.x() * kPixel;
        int y2 = b.y() * kPixel;
        if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
            Walk<true>(y1, x1, y2, x2, caps);
        } else if (x1 != x2) {
            Walk<false>(x1, y1, x2, y2, caps);
        }
    }

    // A closed polyline starts as if its last segment had just been drawn: the first segment
    // then joins it as any other joint.
    void EndOf(QPoint a, QPoint b) {
        const int x1 = a.x() * kPixel;
        const int y1 = a.y() * kPixel;
        const int x2 = b.x() * kPixel;
        const int y2 = b.y() * kPixel;
        if (std::abs(x2 - x1) < std::abs(y2 - y1)) {
            LastPixelOf<true>(y1, x1, y2, x2);
        } else if (x1 != x2) {
            LastPixelOf<false>(x1, y1, x2, y2);
        }
    }

  private:
    template <bool Steep>
    void LastPixelOf(int major1, int minor1, int major2, int minor2) {
        const bool swapped = major1 > major2;
        if (swapped) {
            std::swap(major1, major2);
            std::swap(minor1, minor2);
        }
        const int inc = FixedDiv(minor2 - minor1, major2 - major1);
        int minor = minor1 * 1024;
        const int major = (major1 + 32) >> 6;
        const int end = (major2 + 32) >> 6;
        if (major == end) {
            return;
        }
        minor += (((major << 6) + (inc > 0 ? 32 : 0) - major1) * inc) >> 6;
        const int lastMajor = swapped ? major : end - 1;
        const int lastMinor = (swapped ? minor : minor + (end - major - 1) * inc) >> 16;
        lastPixel_ = Steep ? QPoint(lastMinor, lastMajor) : QPoint(lastMajor, lastMinor);
        lastDir_ = Steep ? (swapped ? kBottomToTop : kTopToBottom)
                         : (swapped ? kRightToLeft : kLeftToRight);
        lastAxisAligned_ = std::abs(inc) < (1 << 14);
    }

    // Steps along the major axis (y for a steep segment), the minor one in 16.16 fixed point.
    template <bool Steep>
    void Walk(int major1, int minor1, int major2, int minor2, int caps) {
        Direction dir = Steep ? kTopToBottom : kLeftToRight;
        const int mask = Steep ? kVerticalMask : kHorizontalMask;
        const bool swapped = major1 > major2;
        if (swapped) {
            std::swap(major1, major2);
            std::swap(minor1, minor2);
            caps = SwapCaps(caps);
            dir = Steep ? kBottomToTop : kRightToLeft;
        }
        const int inc = FixedDiv(minor2 - minor1, major2 - major1);
        int minor = minor1 * 1024;
        // Turning back along the same axis gives the joint a cap.
        if ((lastDir_ ^ mask) == dir) {
            caps |= swapped ? kCapEnd : kCapBegin;
        }
        if ((caps & kCapBegin) != 0) {
            major1 -= kPixel / 2;
            minor -= inc >> 1;
        }
        if ((caps & kCapEnd) != 0) {
            major2 += kPixel / 2;
        }
        int major = (major1 + 32) >> 6;
        int end = (major2 + 32) >> 6;
        // A cap that rounded the start back past the last segment's end pixel is taken back.
        if ((caps & kCapBegin) != 0 && (Steep ? lastPixel_.y() : lastPixel_.x()) == major + 1) {
            ++major;
        }
        if (major == end) {
            return;
        }
        minor += (((major << 6) + (inc > 0 ? 32 : 0) - major1) * inc) >> 6;
        const auto pixelAt = [](int majorAt, int minorFixed) {
            return Steep ? QPoint(minorFixed >> 16, majorAt) : QPoint(majorAt, minorFixed >> 16);
        };
        QPoint first = pixelAt(major, minor);
        QPoint last = pixelAt(end - 1, minor + (end - major - 1) * inc);
        if (swapped) {
            std::swap(first, last);
        }
        const bool axisAligned = std::abs(inc) < (1 << 14);
        if (lastPixel_.x() >= 0) {
            if (first == lastPixel_) {
                // The joint's pixel is the last segment's: not again.
                if (swapped) {
                    --end;
                } else {
                    ++major;
                    minor += inc;
                }
            } else if (lastDir_ != dir &&
                       ((axisAligned && lastAxisAligned_ && lastPixel_.x() != first.x() &&
                         lastPixel_.y() != first.y()) ||
                        std::abs(lastPixel_.x() - first.x()) > 1 ||
                        std::abs(lastPixel_.y() - first.y()) > 1)) {
                // A turn that would leave a gap at the joint gets a pixel more.
                if (swapped) {
                    ++end;
                } else {
                    --major;
                    minor -= inc;
                }
            }
        }
        lastDir_ = dir;
        lastAxisAligned_ = axisAligned;
        Dots dots(*this, swapped, major << 6, end << 6);
        do {
            if (dots.On()) {
                const QPoint p = pixelAt(major, minor);
                Set(p.x(), p.y());
            }
            dots.Next();
            minor += inc;
        } while (++major < end);
        lastPixel_ = last;
    }

    void Set(int x, int y) const noexcept {
        if (x >= 0 && y >= 0 && x < t_.Width && y < t_.Height) {
            t_.Set(t_.At(x, y));
        }
    }

    class Dots {
      public:
        Dots(DottedStroke& stroke, bool reverse, int start, int stop) {
            const int length = stop - start;
            if (reverse) {
                pattern_ = &kDotPatternReversed;
                offset_ = kDotPatternLength - stroke.patternOffset_ - length - ((start & 63) - 32);
                on_ = 0;
            } else {
                pattern_ = &kDotPattern;
                offset_ = stroke.patternOffset_ - ((start & 63) - 32);
                on_ = 1;
            }
            offset_ %= kDotPatternLength;
            if (offset_ < 0) {
                offset_ += kDotPatternLength;
            }
            while (offset_ >= (*pattern_)[index_]) {
                ++index_;
            }
            stroke.patternOffset_ = (stroke.patternOffset_ + length) % kDotPatternLength;
        }
        [[nodiscard]] bool On() const noexcept { return ((index_ + on_) & 1) != 0; }
        void Next() noexcept {
            offset_ += kPixel;
            if (offset_ >= (*pattern_)[index_]) {
                index_ = (index_ + 1) % 2;
            }
            offset_ %= kDotPatternLength;
        }

      private:
        const std::array<int, 2>* pattern_ = nullptr;
        int offset_ = 0;
        std::size_t index_ = 0;
        int on_ = 0;
    };

    const Target& t_;
    int patternOffset_ = 0;  // 26.6, into the pattern, carried from segment to segment
    Direction lastDir_ = kNoDirection;
    bool lastAxisAligned_ = false;
    QPoint lastPixel_{-1, -1};  // the last segment's last pixel; x < 0: none
};

// Whether b to c goes on from a to b the same way along a row or a column.
[[nodiscard]] bool GoesOnStraight(Point a, Point b, Point c) noexcept {
    const auto sign = [](int d) { return (d > 0) - (d < 0); };
    if (a.Y == b.Y && b.Y == c.Y) {
        return a.X != b.X && sign(b.X - a.X) == sign(c.X - b.X);
    }
    if (a.X == b.X && b.X == c.X) {
        return a.Y != b.Y && sign(b.Y - a.Y) == sign(c.Y - b.Y);
    }
    return false;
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
    const int width = image.width();
    const int height = image.height();
    return std::all_of(ends.begin(), ends.end(), [&](Point p) {
        const int x = p.X + offset.x();
        const int y = p.Y + offset.y();
        return x >= 0 && y >= 0 && x < width && y < height;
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

namespace volt {

void DrawImageDottedPolyline(QImage& image, QPoint offset, std::span<const Point> points,
                             QRgb rgb) {
    if (points.size() < 2) {
        return;
    }
    const Target t{image.bits(),   image.bytesPerLine(), image.width(),
                   image.height(), rgb | ~RGB_MASK,      false};
    DottedStroke stroke(t);
    // A polyline that ends where it starts is closed: no caps at all.
    const bool closed = points.front() == points.back();
    int caps = closed ? 0 : kCapBegin;
    if (closed && points.size() > 2) {
        const Point a = points[points.size() - 2];
        const Point b = points.back();
        stroke.EndOf(QPoint(a.X, a.Y) + offset, QPoint(b.X, b.Y) + offset);
    }
    QPoint from = QPoint(points[0].X, points[0].Y) + offset;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A limit line is mostly steps of one column at one height: steps on along the same
        // horizontal or vertical way set the pixels and dots of one segment over them all.
        while (i + 1 < points.size() && GoesOnStraight(points[i - 1], points[i], points[i + 1])) {
            ++i;
        }
        const QPoint to = QPoint(points[i].X, points[i].Y) + offset;
        if (!closed && i + 1 == points.size()) {
            caps |= kCapEnd;
        }
        stroke.Segment(from, to, caps);
        from = to;
        caps = 0;
    }
}

}  // namespace volt
