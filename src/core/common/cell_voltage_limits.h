#pragma once
// What a battery type's cells may read, in 1/100 V: the full-charge level (where the cell bars
// turn red) and the floor a discharge must not go below. Types are the charger's codes 0..6
// ("", LiPo, LiFe(A123), LiIo, NiMh, NiCd, Pb).

#include <cstdint>

namespace volt {

// 420, 360 and 410 for types 1 to 3, 490 for every other type.
[[nodiscard]] int FullChargeVoltage(std::uint8_t batteryType) noexcept;

// The lowest voltage a cell of the type is discharged to; 0 for a type without one (type 0, or
// a code outside the table).
[[nodiscard]] int CellFloorVoltage(std::uint8_t batteryType) noexcept;

// LiPo, LiFe(A123) and LiIo: packs whose cells are balanced and watched one by one.
[[nodiscard]] constexpr bool IsLithiumType(std::uint8_t batteryType) noexcept {
    return batteryType >= 1 && batteryType <= 3;
}

}  // namespace volt
