#pragma once
// The receive lamp inside the LINK lamp: a receive event sets the countdown to 52, the main
// window's 10-ms tick counts it down and recolours the lamp at three points of the count.

#include <cstdint>
#include <optional>

#include "common/color.h"

namespace volt {

inline constexpr Color kRxLedYellow{255, 255, 0};
inline constexpr Color kRxLedGreen{0, 128, 0};
inline constexpr Color kRxLedGrey{128, 128, 128};

// Value of the countdown when the main window is created: the lamp turns grey after 50 ms.
inline constexpr std::int32_t kRxLedInitialCountdown = 5;

// One 10-ms tick: counts RxLedCountdown down while it is above 0 and returns the lamp's new
// colour: yellow above 50, green at 20, grey at 0; nothing for every other value.
[[nodiscard]] std::optional<Color> RxLedTick(std::int32_t& RxLedCountdown) noexcept;

// The 10-ms ticks from this count to the next tick that matters: one that recolours the lamp, or
// the one that takes the count below the scanner's re-arm level. 0 once the count has run out.
// A timer may sleep that long and run the ticks in one go: until then the lamp keeps its colour,
// and the scanner's re-arm test and the count's sign read the same on the count as it stands.
[[nodiscard]] std::int32_t RxLedTicksToNextChange(std::int32_t RxLedCountdown) noexcept;

}  // namespace volt
