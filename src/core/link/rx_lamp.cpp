/*
 * Steps the receive lamp's countdown once per 10-ms tick, and finds how many ticks a timer may
 * skip before the next one that recolours the lamp or crosses the scanner's re-arm level.
 */
#include "link/rx_lamp.h"

#include "link/frame_scanner.h"

namespace volt {
namespace {

constexpr std::int32_t kYellowAbove = 50;
constexpr std::int32_t kGreenAt = 20;

}  // namespace

std::optional<Color> RxLedTick(std::int32_t& RxLedCountdown) noexcept {
    if (RxLedCountdown <= 0) {
        return std::nullopt;
    }
    --RxLedCountdown;
    // Yellow comes on every tick that leaves the count above 50; from 52 that is only the first
    // tick.
    if (RxLedCountdown > kYellowAbove) {
        return kRxLedYellow;
    }
    if (RxLedCountdown == kGreenAt) {
        return kRxLedGreen;
    }
    if (RxLedCountdown == 0) {
        return kRxLedGrey;
    }
    return std::nullopt;
}

std::int32_t RxLedTicksToNextChange(std::int32_t RxLedCountdown) noexcept {
    // The count reaches 0 after RxLedCountdown ticks, so the loop ends there at the latest.
    for (std::int32_t ticks = 1; ticks <= RxLedCountdown; ++ticks) {
        const std::int32_t after = RxLedCountdown - ticks;
        if (after > kYellowAbove || after == kGreenAt ||
            after == FrameScanner::kRxLedBlinkBusy - 1 || after == 0) {
            return ticks;
        }
    }
    // Reached only when the count is 0 or negative.
    return 0;
}

}  // namespace volt
