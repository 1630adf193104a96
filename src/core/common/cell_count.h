#pragma once
// The charger reports twelve cell voltages per channel; frames, channel states and samples all
// carry them in this count.

#include <array>
#include <cstddef>
#include <cstdint>

namespace volt {

inline constexpr std::size_t kCellCount = 12;

using CellVoltages = std::array<std::int16_t, kCellCount>;  // 1/100 V, cell 1 first

}  // namespace volt
