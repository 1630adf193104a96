#pragma once
// ApplyGraphColors: which scheme entry paints which element of one graph window, in the order
// the colours are applied. The curves' points carry entries 14 to 17 themselves (recording and
// refills read the table), so the series colours below matter for the capacity area, which is
// filled in its series' own colour.

#include <array>

#include "appearance/color_assignment.h"
#include "appearance/color_scheme.h"

namespace volt {

inline constexpr auto kGraphColorAssignments = std::to_array<ColorAssignment>({
    // 1: readout labels
    {"ccTime", ColorProperty::Background, kGuageValueBackground},
    {"ccVoltage", ColorProperty::Background, kGuageValueBackground},
    {"ccCurrent", ColorProperty::Background, kGuageValueBackground},
    {"ccCapacity", ColorProperty::Background, kGuageValueBackground},
    {"ccTemperature", ColorProperty::Background, kGuageValueBackground},
    // 2: their texts, each in its quantity's colour
    {"ccTime", ColorProperty::TextColor, kDurationColor},
    {"ccVoltage", ColorProperty::TextColor, kVoltageColor},
    {"ccCurrent", ColorProperty::TextColor, kCurrentColor},
    {"ccCapacity", ColorProperty::TextColor, kCapacityColor},
    {"ccTemperature", ColorProperty::TextColor, kTemperatureColor},
    // 3: bold
    {"ccTime", ColorProperty::BoldFont, kNoColorEntry},
    {"ccVoltage", ColorProperty::BoldFont, kNoColorEntry},
    {"ccCurrent", ColorProperty::BoldFont, kNoColorEntry},
    {"ccCapacity", ColorProperty::BoldFont, kNoColorEntry},
    {"ccTemperature", ColorProperty::BoldFont, kNoColorEntry},
    // 4: the readout bar and its right-end panel
    {"ValueP", ColorProperty::Background, kGuageArea},
    {"smailp", ColorProperty::Background, kGuageArea},
    // 5: the chart
    {"ct", ColorProperty::Background, kGraphBackground},
    // 6: the series, by their titles in the chart's order
    {"Capacity", ColorProperty::SeriesColor, kCapacityArea},
    {"Voltage", ColorProperty::SeriesColor, kVoltageColor},
    {"Current", ColorProperty::SeriesColor, kCurrentColor},
    {"Temperature", ColorProperty::SeriesColor, kTemperatureColor},
    {"MaxLineVoltage", ColorProperty::SeriesColor, kVoltageColor},
    {"MaxLineCapacity", ColorProperty::SeriesColor, kCapacityColor},
    {"MaxLineTemp", ColorProperty::SeriesColor, kTemperatureColor},
});

}  // namespace volt
