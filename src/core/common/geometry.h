#pragma once
// Pixel geometry that windows and drawing code pass around: whole pixels, y growing downwards.

namespace volt {

struct Point {
    int X = 0;
    int Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Left and Top are inside; Right() and Bottom() are one past the last pixel.
struct Rect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    [[nodiscard]] constexpr int Right() const noexcept { return Left + Width; }
    [[nodiscard]] constexpr int Bottom() const noexcept { return Top + Height; }
    [[nodiscard]] constexpr Point TopLeft() const noexcept { return {Left, Top}; }
    [[nodiscard]] constexpr Size Extent() const noexcept { return {Width, Height}; }
    [[nodiscard]] constexpr bool Contains(Point p) const noexcept {
        return p.X >= Left && p.X < Right() && p.Y >= Top && p.Y < Bottom();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace volt
