#pragma once
// Round numbers for the scales of the comparison and the pack history: a step of 1, 2 or 5
// times a power of ten (seconds step in minutes and hours instead), and the range widened to
// whole steps, so that every gridline carries a short number.

#include <cstdint>

namespace volt {

struct TickRange {
    double Min = 0.0;
    double Max = 1.0;
    double Step = 1.0;  // Max - Min is a whole number of steps, at least one
};

// The range of whole steps that holds lo..hi with about `ticks` steps. lo > hi is taken as
// hi..lo; an empty range (lo == hi) is widened by one step each way.
[[nodiscard]] TickRange NiceRange(double lo, double hi, int ticks) noexcept;

// A round step for an axis of whole units running 0..span with about `ticks` steps; at least 1.
[[nodiscard]] std::int64_t NiceStep(std::int64_t span, int ticks) noexcept;
// The same for seconds: 1, 2, 5, 10, 15, 30 s, 1, 2, 5, 10, 15, 30 min, 1, 2, 3, 6, 12 h, then
// whole days.
[[nodiscard]] std::int64_t NiceTimeStep(std::int64_t spanSeconds, int ticks) noexcept;

}  // namespace volt
