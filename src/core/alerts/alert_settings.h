#pragma once
// What the user wants to be told: each kind on or off, the thresholds, the sound. Defaults: every
// kind on, sound off, 45 °C, 30 mV.

#include <cstdint>

namespace volt {

inline constexpr std::int32_t kDefaultAlertTemperatureC = 45;
inline constexpr std::int32_t kDefaultCellSpreadMv = 30;  // lithium types; 0 turns it off

struct AlertSettings {
    bool RunEnded = true;
    bool LinkLost = true;  // and the link-back that follows one
    bool Temperature = true;
    bool Cells = true;  // above full charge, below the floor, the spread
    bool Status3 = true;
    bool Sound = false;  // a short sound with critical alerts
    // The user's threshold, used where the charger reports no temperature limit of its own.
    std::int32_t TemperatureC = kDefaultAlertTemperatureC;
    std::int32_t CellSpreadMv = kDefaultCellSpreadMv;

    friend bool operator==(const AlertSettings&, const AlertSettings&) = default;
};

}  // namespace volt
