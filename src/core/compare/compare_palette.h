#pragma once
// The colours of compared runs: fixed, whatever the user's colour scheme, so that a comparison
// reads the same on screen, on paper and in a saved picture. Twelve colours of Green-Armytage's
// colour alphabet (2010), a palette made for telling many lines apart: those that stand out on
// the comparison's light background, picked so that no two lie close (navy beside blue, or
// maroon beside brown and red, read as one run). The first ones differ the most, for the usual
// comparison of a few runs; run k takes entry k.

#include <array>
#include <cstddef>

#include "common/color.h"

namespace volt {

inline constexpr std::array<Color, 12> kComparePalette = {{
    {0, 117, 220},    // blue
    {255, 80, 5},     // zinnia
    {43, 206, 72},    // green
    {25, 25, 25},     // ebony
    {116, 10, 255},   // violet
    {143, 124, 0},    // khaki
    {153, 0, 0},      // wine
    {0, 92, 49},      // forest
    {76, 0, 92},      // damson
    {128, 128, 128},  // iron
    {255, 164, 5},    // orpiment
    {240, 163, 255},  // amethyst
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
