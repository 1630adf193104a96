/*
 * Keeps a tick grid for a sleeping timer: Plan sets how far ahead the wake lies, and Fire and
 * CatchUp hand back the quiet ticks passed and move the grid's origin.
 */
#include "link/tick_sleep.h"

#include <algorithm>

namespace volt {

std::int64_t TickSleep::Plan(std::int64_t nowMs, std::int32_t quietTicks) noexcept {
    // Adds the tick that runs, then clamps to 1..longestTicks; with tickMs 100 and quietTicks 4
    // the wake lies 500 ms past the origin.
    sleepTicks_ = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{quietTicks} + 1, 1, longestTicks_));
    const std::int64_t wake = fromMs_ + std::int64_t{sleepTicks_} * tickMs_;
    return std::max<std::int64_t>(0, wake - nowMs);
}

std::int32_t TickSleep::Fire(std::int64_t nowMs) noexcept {
    // The last planned tick is the one the caller runs itself, so it is not counted as slept.
    const std::int32_t slept = sleepTicks_ - 1;
    fromMs_ = nowMs;
    sleepTicks_ = 1;
    return slept;
}

std::int32_t TickSleep::CatchUp(std::int64_t nowMs) noexcept {
    const std::int64_t passed = std::max<std::int64_t>(0, (nowMs - fromMs_) / tickMs_);
    // Capped one short of the plan, so the planned tick stays the timer's.
    const auto ticks = static_cast<std::int32_t>(std::min<std::int64_t>(passed, sleepTicks_ - 1));
    fromMs_ += std::int64_t{ticks} * tickMs_;
    sleepTicks_ -= ticks;
    return ticks;
}

}  // namespace volt
