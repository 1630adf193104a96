/*
 * Places values on a dial and writes the numbers at its main ticks, both from the scale alone.
 */
#include "monitor/gauge_look.h"

#include <algorithm>
#include <cmath>

namespace volt {

double DialFraction(double value, std::int32_t scale) noexcept {
    if (scale <= 0 || std::isnan(value)) {
        return 0;
    }
    return std::clamp(value / scale, 0.0, 1.0);
}

std::vector<std::string> TickNumbers(std::int32_t scale, int mainTicks) {
    std::vector<std::string> numbers;
    if (mainTicks <= 0) {
        return numbers;
    }
    numbers.reserve(static_cast<std::size_t>(mainTicks) + 1);
    for (int i = 0; i <= mainTicks; ++i) {
        // This is twice the exact quotient, truncated. For scale 1000 over 3 ticks at i = 1, twice
        // is 666 and (666 + 1) / 2 gives 333.
        const std::int64_t twice = 2 * static_cast<std::int64_t>(scale) * i / mainTicks;
        // Halves round away from zero.
        numbers.push_back(std::to_string(twice >= 0 ? (twice + 1) / 2 : (twice - 1) / 2));
    }
    return numbers;
}

}  // namespace volt
