/*
 * Computes the sRGB relative luminance and the contrast ratio of two colours, and picks black or
 * white ink for a face from those ratios.
 */
#include "appearance/contrast.h"

#include <algorithm>
#include <cmath>

namespace volt {

namespace {

double Linear(std::uint8_t channel) noexcept {
    const double c = channel / 255.0;
    // Below 0.04045 the sRGB curve is linear. For example, channel 128 gives c ≈ 0.502 and a
    // linear value of about 0.216.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(Color color) noexcept {
    return 0.2126 * Linear(color.R) + 0.7152 * Linear(color.G) + 0.0722 * Linear(color.B);
}

double ContrastRatio(Color a, Color b) noexcept {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Color ReadableInkOn(Color face) noexcept {
    // On a tie, black is chosen.
    return ContrastRatio(kBlack, face) >= ContrastRatio(kWhite, face) ? kBlack : kWhite;
}

}  // namespace volt
