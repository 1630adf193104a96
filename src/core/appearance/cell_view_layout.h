#pragma once
// Where the cell view's elements sit, in pixels of its client area. Two column panels side by
// side, each the full height: p2 "Cursor" on the left, p1 "Last" on the right (it reaches 3
// pixels past the client width, as it was drawn). Inside each column, at the same places: the
// title panel across the top, the "CELL" heading, and twelve rows of a cell number, right-aligned
// at x 67, and a value panel.

#include "common/geometry.h"

namespace volt {

inline constexpr int kCellViewClientWidth = 328;
// The window is 314 pixels high outside; a dialog frame with its title bar takes 28 of them.
inline constexpr int kCellViewClientHeight = 286;

inline constexpr int kCellViewRows = 12;
inline constexpr int kCellRowFirstTop = 30;
inline constexpr int kCellRowPitch = 20;
inline constexpr int kCellViewFontPixels = 13;

inline constexpr Rect kCursorColumn{0, 0, 164, kCellViewClientHeight};  // p2
inline constexpr Rect kLastColumn{164, 0, 167, kCellViewClientHeight};  // p1
inline constexpr int kCellTitleHeight = 20;                             // tp1, tp2
inline constexpr Point kCellHeadingPlace{16, 31};                       // t1, t2 "CELL"

// Row 1..12: tops at 30, 50, ..., 250.
[[nodiscard]] constexpr int CellRowTop(int row) noexcept {
    return kCellRowFirstTop + kCellRowPitch * (row - 1);
}

// The cell number's label: "1" to "9" are 7 pixels wide at x 60, "10" to "12" 14 at x 53.
[[nodiscard]] constexpr Rect CellNumberRect(int row) noexcept {
    return row < 10 ? Rect{60, CellRowTop(row), 7, 16} : Rect{53, CellRowTop(row), 14, 16};
}

// The value panel, 77 x 18 at x 76.
[[nodiscard]] constexpr Rect CellValueRect(int row) noexcept {
    return {76, CellRowTop(row), 77, 18};
}

}  // namespace volt
