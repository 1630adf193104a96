#pragma once
// What a needle gauge of the readout panel paints: its scale with the two indicator limits that
// divide the dial into coloured arcs, the ticks, the needle and a caption. The readout decides
// all of it; the gauge widget draws exactly this.

#include <cstdint>
#include <string>
#include <vector>

#include "common/color.h"

namespace volt {

enum class DialShape {
    QuarterArc,       // 90 degrees, centre at the right edge, values rising upwards
    ThreeQuarterArc,  // 270 degrees around a centre in the middle, open at the bottom
};

inline constexpr Color kGaugeMinimumColor{255, 255, 0};  // yellow: 0 .. lower indicator
inline constexpr Color kGaugeMiddleColor{0, 255, 0};     // lime: lower .. upper indicator
inline constexpr Color kGaugeMaximumColor{255, 0, 0};    // red: upper indicator .. scale

struct GaugeLook {
    std::int32_t Scale = 1;  // full-scale value; the dial runs from 0
    std::int32_t LowerIndicator = 0;
    std::int32_t UpperIndicator = 0;
    int MainTicks = 1;   // numbered intervals across the dial
    int MinorTicks = 0;  // unnumbered ticks inside each interval
    double Needle = 0;
    DialShape Dial = DialShape::ThreeQuarterArc;
    std::string Caption;
    bool ShowNumbers = true;
    std::vector<std::string> Numbers;  // MainTicks + 1 texts from 0 to Scale; empty when hidden
    Color MinimumColor = kGaugeMinimumColor;
    Color MiddleColor = kGaugeMiddleColor;
    Color MaximumColor = kGaugeMaximumColor;

    friend bool operator==(const GaugeLook&, const GaugeLook&) = default;
};

// The place of a value along the dial, 0 at its start and 1 at full scale. Values beyond either
// end stay at that end, so a needle never leaves the dial.
[[nodiscard]] double DialFraction(double value, std::int32_t scale) noexcept;

// The numbers written at the main ticks: scale x i / mainTicks, rounded to whole units.
[[nodiscard]] std::vector<std::string> TickNumbers(std::int32_t scale, int mainTicks);

}  // namespace volt
