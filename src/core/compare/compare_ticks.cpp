/*
 * Picks round tick ranges and steps. NiceRange widens a value range to multiples of a 1-2-5 step.
 * NiceStep gives such a step for a whole-number span. NiceTimeStep picks from steps that read well
 * as clock time, or from whole days. Each function treats a zero or negative tick count as 1 and
 * guards against empty or non-finite spans.
 */
#include "compare/compare_ticks.h"

#include <array>
#include <cmath>
#include <utility>

namespace volt {
namespace {

[[nodiscard]] double NiceStepOf(double rough) noexcept {
    // NaN fails rough > 0.0 and returns 1.
    if (!(rough > 0.0) || !std::isfinite(rough)) {
        return 1.0;
    }
    // For rough 340, power is 100 and fraction 3.4, so the step is 500.
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    // The nearest of 1, 2, 5 and 10: the count of steps stays near the one asked for.
    if (fraction < 1.5) {
        return power;
    }
    if (fraction < 3.0) {
        return 2.0 * power;
    }
    if (fraction < 7.0) {
        return 5.0 * power;
    }
    return 10.0 * power;
}

}  // namespace

TickRange NiceRange(double lo, double hi, int ticks) noexcept {
    if (!std::isfinite(lo) || !std::isfinite(hi)) {
        return {};
    }
    if (lo > hi) {
        std::swap(lo, hi);
    }
    const int wanted = ticks > 0 ? ticks : 1;
    const double width = hi - lo;
    // When all values are equal, the step comes from their size. For lo = hi = 12 and 5 ticks, 2.4
    // gives a step of 2. Then min and max are both 12, so the range widens below to 10..14. For
    // 0..0, the step is 1 and the range becomes -1..1.
    double step = width > 0.0 ? NiceStepOf(width / wanted) : NiceStepOf(std::fabs(lo) / wanted);
    if (!(step > 0.0) || !std::isfinite(step)) {
        step = 1.0;
    }
    double min = std::floor(lo / step) * step;
    double max = std::ceil(hi / step) * step;
    if (max <= min) {
        min -= step;
        max += step;
    }
    return {min, max, step};
}

std::int64_t NiceStep(std::int64_t span, int ticks) noexcept {
    if (span <= 0) {
        return 1;
    }
    const double rough = static_cast<double>(span) / (ticks > 0 ? ticks : 1);
    if (rough <= 1.0) {
        return 1;
    }
    // rough > 1 makes NiceStepOf return a whole number of at least 1, so the cast loses nothing.
    return static_cast<std::int64_t>(NiceStepOf(rough));
}

std::int64_t NiceTimeStep(std::int64_t spanSeconds, int ticks) noexcept {
    constexpr std::array<std::int64_t, 17> kSteps = {
        1, 2, 5, 10, 15, 30, 60, 120, 300, 600, 900, 1800, 3600, 7200, 10800, 21600, 43200};
    constexpr std::int64_t kDay = 86400;
    // Integer division: 3599 seconds over 4 ticks gives 899, so the step is 900.
    const std::int64_t rough = spanSeconds / (ticks > 0 ? ticks : 1);
    for (const std::int64_t step : kSteps) {
        if (step >= rough) {
            return step;
        }
    }
    // Past half a day, the step rounds up to whole days. rough 100000 gives 172800, two days.
    return (rough + kDay - 1) / kDay * kDay;
}

}  // namespace volt
