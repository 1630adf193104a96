#pragma once
// The needle value and the label text of each value gauge. Decimal texts take the separator of
// the user's locale as a parameter (UTF-8), so the same reading shows 12.60 V or 12,60 V.

#include <cstdint>
#include <string>
#include <string_view>

namespace volt {

struct ValueReading {
    std::int64_t Needle = 0;
    std::string Label;  // UTF-8

    friend bool operator==(const ValueReading&, const ValueReading&) = default;
};

// "%.2f" of value: two decimals, rounded as printf rounds the double, with `separator` in place
// of the point.
[[nodiscard]] std::string FixedTwo(double value, std::string_view separator);

// Voltage and input voltage in 1/100 V: needle at the whole volts (truncated), "12.60 V".
[[nodiscard]] ValueReading VoltageReading(std::int32_t hundredths, std::string_view separator);

// A channel's current in 1/100 A: needle in mA, "2.50 A".
[[nodiscard]] ValueReading CurrentReading(std::int32_t hundredths, std::string_view separator);

// A recorded sample's current in mA: needle in mA, amperes from mA / 1000.
[[nodiscard]] ValueReading CursorCurrentReading(std::int32_t milliamps, std::string_view separator);

// Capacity in mAh: "1200 mAh".
[[nodiscard]] ValueReading CapacityReading(std::int32_t capacity);

// Temperature with the charger's unit rule: 1000 and more are Fahrenheit, the reading is the
// value mod 1000 ("25 C", "77 F").
[[nodiscard]] ValueReading TemperatureReading(std::int32_t temperature);

// A cell bar's tooltip: the voltage of 1/100 V as "4.20", no unit.
[[nodiscard]] std::string CellVoltageText(std::int16_t hundredths, std::string_view separator);

}  // namespace volt
