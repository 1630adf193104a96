/*
 * Rounds doubles to integers with ties going to the even neighbour, and formats fixed-point text
 * through std::to_chars, which ignores the process locale.
 */
#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace volt {

std::int64_t RoundHalfEven(double value) noexcept {
    constexpr double kLimit = 4611686018427387904.0;  // 2^62
    if (std::isnan(value)) {
        return 0;
    }
    value = std::clamp(value, -kLimit, kLimit);
    double rounded = std::round(value);  // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5) {
        // For an exact half, halving and then rounding picks the even neighbour: 12.5 gives
        // round(6.25)=6, so 12; 13.5 gives round(6.75)=7, so 14.
        rounded = 2.0 * std::round(value / 2.0);
    }
    return static_cast<std::int64_t>(rounded);
}

std::string FixedText(double value, int decimals, char decimalSeparator) {
    std::array<char, 400> buffer{};  // room for the widest double in fixed notation
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string text(buffer.data(), result.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSeparator);
    return text;
}

}  // namespace volt
