/*
 * Checks the readout helpers. Each reading pairs a needle value with a label built using the given
 * decimal separator. Table cases cover truncation, rounding, sign, wide values and temperature
 * unit choice.
 */
#include "monitor/readout_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace volt {
namespace {

TEST(ReadoutValues, NeedleAndLabelOfEachQuantity) {
    struct Case {
        const char* Name;
        ValueReading Actual;
        ValueReading Expected;
    };
    // Volts come in hundredths and the needle truncates toward zero: 1199 gives 11, and -150 gives
    // -1. A current of 250 gives a needle of 2500, so the largest int32 current needs the int64
    // needle 21474836470. Temperatures from 1000 up read as Fahrenheit, so 1077 and 2077 both show
    // 77 F.
    const Case cases[] = {
        {"12.60 V", VoltageReading(1260, "."), {12, "12.60 V"}},
        {"volts truncate", VoltageReading(1199, "."), {11, "11.99 V"}},
        {"comma separator", VoltageReading(1260, ","), {12, "12,60 V"}},
        {"multi-byte separator", VoltageReading(5, "\u066B"), {0, "0\u066B05 V"}},
        {"negative volts truncate toward zero", VoltageReading(-150, "."), {-1, "-1.50 V"}},
        {"current in 1/100 A", CurrentReading(250, "."), {2500, "2.50 A"}},
        {"current beyond 32-bit mA",
         CurrentReading(std::numeric_limits<std::int32_t>::max(), "."),
         {std::int64_t{21474836470}, "21474836.47 A"}},
        {"cursor current in mA", CursorCurrentReading(2500, ","), {2500, "2,50 A"}},
        // %.2f rounds the double: 1.235 is stored a little above, 1.125 exactly (to even).
        {"cursor current rounds up", CursorCurrentReading(1235, "."), {1235, "1.24 A"}},
        {"cursor current tie", CursorCurrentReading(1125, "."), {1125, "1.12 A"}},
        {"cursor current carries", CursorCurrentReading(999, "."), {999, "1.00 A"}},
        {"capacity", CapacityReading(1200), {1200, "1200 mAh"}},
        {"Celsius", TemperatureReading(25), {25, "25 C"}},
        {"largest Celsius", TemperatureReading(999), {999, "999 C"}},
        {"Fahrenheit", TemperatureReading(1077), {77, "77 F"}},
        {"zero Fahrenheit", TemperatureReading(1000), {0, "0 F"}},
        {"Fahrenheit beyond 2000", TemperatureReading(2077), {77, "77 F"}},
    };
    // The case name is attached to each failure, so the failing row can be found.
    for (const Case& c : cases) {
        EXPECT_EQ(c.Actual, c.Expected) << c.Name;
    }
}

// Hundredths of a volt with two decimals and the given separator. The sign is kept even when the
// whole part is zero, as in -0.01.
TEST(ReadoutValues, CellTooltipHasNoUnit) {
    EXPECT_EQ(CellVoltageText(420, "."), "4.20");
    EXPECT_EQ(CellVoltageText(7, ","), "0,07");
    EXPECT_EQ(CellVoltageText(-1, "."), "-0.01");
}

}  // namespace
}  // namespace volt
