#pragma once
// How well one colour reads on another, in the terms of the web's accessibility guidelines:
// relative luminance of the sRGB colour and the contrast ratio (L1 + 0.05) / (L2 + 0.05), from
// 1 (none) to 21 (black on white). Texts want 4.5 or more, lines 3 or more.

#include "common/color.h"

namespace volt {

inline constexpr double kTextContrast = 4.5;
inline constexpr double kLineContrast = 3.0;

// The instruments draw their ticks and numbers in black on a light face and in white on a dark
// one, whichever reads better; one of the two always reaches 4.5 on any face.

[[nodiscard]] double RelativeLuminance(Color color) noexcept;
[[nodiscard]] double ContrastRatio(Color a, Color b) noexcept;
// Black or white, whichever contrasts more with the face.
[[nodiscard]] Color ReadableInkOn(Color face) noexcept;

}  // namespace volt
