#pragma once
// The five value gauges of the readout panel and the automatic growth of their scales: a value
// that reaches the upper indicator moves the scale to just above it and the indicators with it.
// Nothing else changes a scale, so a falling value, a new run or another channel leaves it
// where it grew to.

#include <array>
#include <cstddef>
#include <cstdint>

#include "monitor/gauge_look.h"

namespace volt {

enum class ValueGauge { Voltage, Current, Capacity, Temperature, InputVoltage };
inline constexpr std::size_t kValueGaugeCount = 5;

struct GaugeSettings {
    std::int32_t StartScale = 0;
    int UpperPerMille = 0;  // upper indicator = scale x UpperPerMille / 1000
    int LowerPerMille = 0;
    std::int32_t Headroom =
        0;  // a value reaching the upper indicator sets the scale to value + this
    DialShape Dial = DialShape::ThreeQuarterArc;
    int MainTicks = 0;
};

inline constexpr std::array<GaugeSettings, kValueGaugeCount> kValueGaugeSettings = {{
    {12, 900, 100, 50, DialShape::QuarterArc, 3},         // ggVoltage, whole volts
    {1000, 900, 100, 50, DialShape::ThreeQuarterArc, 5},  // ggCurrent, mA
    {100, 950, 100, 500, DialShape::ThreeQuarterArc, 5},  // ggCapacity, mAh
    {100, 850, 50, 50, DialShape::ThreeQuarterArc, 5},    // ggTemperature, degrees
    {48, 900, 100, 50, DialShape::QuarterArc, 3},         // ggInputVoltage, whole volts
}};

[[nodiscard]] constexpr const GaugeSettings& SettingsOf(ValueGauge gauge) noexcept {
    return kValueGaugeSettings[static_cast<std::size_t>(gauge)];
}

struct GaugeRange {
    std::int32_t Scale = 0;
    std::int32_t LowerIndicator = 0;
    std::int32_t UpperIndicator = 0;

    friend bool operator==(const GaugeRange&, const GaugeRange&) = default;
};

// A gauge takes an indicator limit only when it lies above 0 and below its scale; any other
// value leaves the limit it had.
void SetIndicator(std::int32_t& indicator, std::int64_t value, std::int32_t scale) noexcept;

// scale x perMille / 1000, rounded to the nearest whole unit (halves up).
[[nodiscard]] std::int64_t IndicatorOf(std::int32_t scale, int perMille) noexcept;

// The start scale with its indicators, as the main window sets them at creation.
[[nodiscard]] GaugeRange StartRange(const GaugeSettings& settings) noexcept;

// The range after the needle is set to `value`. Growing can also lower a large scale: the
// current gauge at 1000 takes 950 for a value of 900. A scale saturates at the largest 32-bit
// value instead of overflowing.
[[nodiscard]] GaugeRange AutoScale(const GaugeRange& range, const GaugeSettings& settings,
                                   std::int64_t value) noexcept;

// The look of a value gauge with its needle at `needle`.
[[nodiscard]] GaugeLook ValueGaugeLook(const GaugeSettings& settings, const GaugeRange& range,
                                       double needle);

}  // namespace volt
