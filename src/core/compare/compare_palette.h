#pragma once
// The colours of compared runs: fixed, whatever the user's colour scheme, so that a comparison
// reads the same on screen, on paper and in a saved picture. Twelve colours that stand out on
// the comparison's light background and from each other; run k takes entry k.

#include <array>
#include <cstddef>

#include "common/color.h"

namespace volt {

inline constexpr std::array<Color, 12> kComparePalette = {{
    {31, 119, 180},   // blue
    {214, 39, 40},    // red
    {44, 160, 44},    // green
    {255, 127, 14},   // orange
    {148, 103, 189},  // violet
    {140, 86, 75},    // brown
    {227, 119, 194},  // pink
    {23, 190, 207},   // cyan
    {140, 140, 140},  // grey
    {150, 150, 0},    // olive
    {0, 0, 128},      // navy
    {128, 0, 64},     // wine
}};

// The comparison's own look: a light background and dark texts.
inline constexpr Color kCompareBackground{255, 255, 255};
inline constexpr Color kCompareText{32, 32, 32};
inline constexpr Color kCompareMutedText{96, 96, 96};
inline constexpr Color kCompareGrid{226, 226, 226};
inline constexpr Color kCompareAxis{64, 64, 64};

[[nodiscard]] constexpr Color CompareColor(std::size_t run) noexcept {
    return kComparePalette[run % kComparePalette.size()];
}

}  // namespace volt
