/*
 * Checks the gauge scale rules. Each value gauge starts from a scale whose lower and upper
 * indicators are the scale times the gauge's own factors, rounded. AutoScale moves the scale to
 * the value plus 50 (plus 500 for capacity) once a value reaches the upper indicator, and
 * otherwise leaves it. SetIndicator accepts only a limit strictly inside the scale. The look
 * helpers turn a scale into tick labels, a clamped needle fraction and a dial description.
 */
#include "monitor/gauge_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "monitor/gauge_look.h"

namespace volt {
namespace {

// The int32 maximum: what a grown scale saturates to, and the widest scale the tick labels must
// handle without overflowing.
constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

TEST(GaugeScale, StartIndicatorsAreTheScaleTimesTheFactorsRounded) {
    struct Case {
        ValueGauge Gauge;
        GaugeRange Expected;  // scale, lower, upper
    };
    // Each gauge has factors of its own: voltage's 12 gives 1 and 11, capacity's 100 gives 10 and
    // 95, and temperature's 100 gives 5 and 85.
    const Case cases[] = {
        {ValueGauge::Voltage, {12, 1, 11}},      {ValueGauge::Current, {1000, 100, 900}},
        {ValueGauge::Capacity, {100, 10, 95}},   {ValueGauge::Temperature, {100, 5, 85}},
        {ValueGauge::InputVoltage, {48, 5, 43}},  // 43.2 and 4.8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartRange(SettingsOf(c.Gauge)), c.Expected) << static_cast<int>(c.Gauge);
    }
}

TEST(GaugeScale, AValueReachingTheUpperIndicatorMovesTheScaleAboveIt) {
    struct Case {
        const char* Name;
        ValueGauge Gauge;
        std::int64_t Value;
        GaugeRange Expected;  // scale, lower, upper
    };
    // The new scale is value + 50, or + 500 for capacity, and the indicators are recomputed from
    // it. Voltage 12 gives 62, with 6.2 → 6 and 55.8 → 56. A value of 900 against a scale of 1000
    // yields 950, so the move can shrink the scale. A negative value changes nothing. 3 000 000
    // 000 + 500 is clamped to the int32 maximum before its indicators are taken, and 0.95 of it
    // rounds to 2040109465.
    const Case cases[] = {
        {"voltage below the upper indicator", ValueGauge::Voltage, 10, {12, 1, 11}},
        {"voltage of 11 V", ValueGauge::Voltage, 11, {61, 6, 55}},
        {"voltage of 12 V", ValueGauge::Voltage, 12, {62, 6, 56}},
        {"current of 2.50 A", ValueGauge::Current, 2500, {2550, 255, 2295}},
        {"current lowers a large scale", ValueGauge::Current, 900, {950, 95, 855}},
        {"current just below", ValueGauge::Current, 899, {1000, 100, 900}},
        {"capacity grows by 500, halves round up", ValueGauge::Capacity, 95, {595, 60, 565}},
        {"temperature", ValueGauge::Temperature, 85, {135, 7, 115}},
        {"input voltage", ValueGauge::InputVoltage, 43, {93, 9, 84}},
        {"negative value", ValueGauge::Current, -5000, {1000, 100, 900}},
        {"beyond 32 bits saturates",
         ValueGauge::Capacity,
         std::int64_t{3'000'000'000},
         {kLargest, 214748365, 2040109465}},
    };
    for (const Case& c : cases) {
        const GaugeSettings& settings = SettingsOf(c.Gauge);
        // Every case starts from the gauge's start range, so only the one value decides the
        // result.
        EXPECT_EQ(AutoScale(StartRange(settings), settings, c.Value), c.Expected) << c.Name;
    }
}

TEST(GaugeScale, AFallingValueLeavesAGrownScale) {
    const GaugeSettings& settings = SettingsOf(ValueGauge::Voltage);
    GaugeRange range = StartRange(settings);
    std::vector<std::int32_t> scales;
    // Only 11 (against the start range's 11) and 55 (against the 61 range's 55) reach the upper
    // indicator, so the scale grows twice, 12 → 61 → 105. The values 3, 0, 54 and 20 stay below it
    // and leave the scale alone.
    for (const std::int64_t volts : {11, 3, 0, 54, 55, 20}) {
        range = AutoScale(range, settings, volts);
        scales.push_back(range.Scale);
    }
    EXPECT_EQ(scales, (std::vector<std::int32_t>{61, 61, 61, 61, 105, 105}));
}

TEST(GaugeScale, AnIndicatorOutsideTheScaleIsRefused) {
    struct Case {
        std::int64_t Value;
        std::int32_t Expected;  // the limit held 7 before
    };
    // With a scale of 100 only 1 to 99 are taken; 0, negatives, the scale itself and anything
    // above it leave the held 7.
    const Case cases[] = {{1, 1}, {99, 99}, {0, 7}, {-3, 7}, {100, 7}, {250, 7}};
    for (const Case& c : cases) {
        std::int32_t indicator = 7;
        SetIndicator(indicator, c.Value, 100);
        EXPECT_EQ(indicator, c.Expected) << c.Value;
    }
}

TEST(GaugeLook, TickNumbersDivideTheScaleIntoWholeUnits) {
    using Texts = std::vector<std::string>;
    // n intervals give n + 1 labels, each rounded to a whole unit: 61 / 3 gives 20, 40.67 → 41 and
    // 61, and 5 / 2 rounds 2.5 up to 3. Zero intervals give no labels.
    EXPECT_EQ(TickNumbers(12, 3), (Texts{"0", "4", "8", "12"}));
    EXPECT_EQ(TickNumbers(61, 3), (Texts{"0", "20", "41", "61"}));
    EXPECT_EQ(TickNumbers(5, 2), (Texts{"0", "3", "5"}));
    EXPECT_EQ(TickNumbers(kLargest, 1), (Texts{"0", std::to_string(kLargest)}));
    EXPECT_TRUE(TickNumbers(100, 0).empty());
}

TEST(GaugeLook, TheNeedleStaysOnTheDial) {
    // The fraction is the value over the scale, clamped to 0..1: 833 / 720 gives 1, a negative
    // value gives 0, and a zero scale gives 0 instead of dividing by it.
    EXPECT_DOUBLE_EQ(DialFraction(30, 120), 0.25);
    EXPECT_DOUBLE_EQ(DialFraction(-4, 120), 0.0);
    EXPECT_DOUBLE_EQ(DialFraction(833, 720), 1.0);
    EXPECT_DOUBLE_EQ(DialFraction(10, 0), 0.0);
}

TEST(GaugeLook, AValueGaugeShowsNumbersAtItsMainTicks) {
    const GaugeSettings& settings = SettingsOf(ValueGauge::Voltage);
    // The needle holds the value itself, 11, not a fraction; the numbers split the scale of 61
    // into three intervals.
    const GaugeLook look = ValueGaugeLook(settings, {61, 6, 55}, 11);
    EXPECT_EQ(look.Dial, DialShape::QuarterArc);
    EXPECT_TRUE(look.ShowNumbers);
    EXPECT_EQ(look.Numbers, (std::vector<std::string>{"0", "20", "41", "61"}));
    EXPECT_EQ(look.Needle, 11);
    EXPECT_EQ(look.Caption, "");
}

}  // namespace
}  // namespace volt
