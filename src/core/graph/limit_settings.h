#pragma once
// The starting scale ranges of new graph windows: what recording widens a new window's scales
// from. "Values.ini" holds them.

#include <cstdint>

namespace volt {

// Zero until the file has been read.
struct LimitSettings {
    std::int32_t VoltageMax = 0;  // 1/100 V
    std::int32_t VoltageMin = 0;
    std::int32_t CurrentMax = 0;  // mA
    std::int32_t CurrentMin = 0;
    std::int32_t CapacityMax = 0;  // mAh
    std::int32_t CapacityMin = 0;
    std::int32_t TemperatureMax = 0;  // degrees Celsius
    std::int32_t TemperatureMin = 0;

    friend bool operator==(const LimitSettings&, const LimitSettings&) = default;
};

inline constexpr LimitSettings kDefaultLimitSettings{1000, 600, 1000, 0, 100, 0, 100, 0};

}  // namespace volt
