/*
 * Maps the charger's battery type codes to per-cell voltage limits in 1/100 V through two switch
 * tables.
 */
#include "common/cell_voltage_limits.h"

namespace volt {

int FullChargeVoltage(std::uint8_t batteryType) noexcept {
    switch (batteryType) {
        case 1:
            return 420;
        case 2:
            return 360;
        case 3:
            return 410;
        // Types 0 and 4 to 6 and any unknown code fall here; for example, NiMh gets 490 (4.90 V).
        default:
            return 490;
    }
}

int CellFloorVoltage(std::uint8_t batteryType) noexcept {
    switch (batteryType) {
        case 1:  // LiPo
            return 300;
        case 2:  // LiFe(A123)
            return 200;
        case 3:  // LiIo
            return 250;
        case 4:  // NiMh
        case 5:  // NiCd
            return 90;
        case 6:  // Pb
            return 175;
        default:
            return 0;
    }
}

}  // namespace volt
