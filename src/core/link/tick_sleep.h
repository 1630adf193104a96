#pragma once
// A periodic tick that sleeps through the ticks known to do nothing. Its timer is set for the next
// tick that does something; the ticks slept over are handed back to be counted at once when the
// timer fires, or, up to the present, before anything else touches what the ticks count. The
// ticks stay on their grid: a catch-up moves the grid's origin by whole ticks. Times are
// milliseconds of one monotonic clock.

#include <cstdint>

namespace volt {

class TickSleep {
  public:
    // The first tick falls one tick after nowMs; no sleep is longer than longestTicks.
    TickSleep(std::int32_t tickMs, std::int32_t longestTicks, std::int64_t nowMs) noexcept
        : tickMs_(tickMs), longestTicks_(longestTicks), fromMs_(nowMs) {}

    // Sleeps through quietTicks ticks to the one after them; the milliseconds to wait from nowMs.
    [[nodiscard]] std::int64_t Plan(std::int64_t nowMs, std::int32_t quietTicks) noexcept;
    // The timer fired: the quiet ticks slept over, to count before the tick itself runs. The grid
    // starts afresh at nowMs (a late timer does not make the next tick early).
    [[nodiscard]] std::int32_t Fire(std::int64_t nowMs) noexcept;
    // The quiet ticks that have passed by nowMs, to count before anything else happens; never
    // the planned tick itself, which is the timer's. The planned wake stays where it was.
    [[nodiscard]] std::int32_t CatchUp(std::int64_t nowMs) noexcept;

  private:
    std::int32_t tickMs_;
    std::int32_t longestTicks_;
    std::int64_t fromMs_;          // the grid's origin: the last tick run or caught up
    std::int32_t sleepTicks_ = 1;  // from the origin to the planned wake; the last one runs
};

}  // namespace volt
