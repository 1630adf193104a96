/*
 * Checks how TimeGauge scales itself to a run's length. SetTimeGaugeRange turns seconds into whole
 * minutes and picks the 3h, 6h, 10h or 12h range. Look() then reports the caption, the scale, the
 * two indicator limits, the main tick count and the needle in minutes. Above twelve hours the
 * range stays 12h but the needle keeps its last value until a smaller time arrives.
 */
#include "monitor/time_gauge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace volt {
namespace {

TEST(TimeGauge, RangeFollowsTheElapsedMinutes) {
    struct Case {
        std::int32_t Seconds;
        std::string Caption;
        GaugeRange Range;  // scale, lower, upper
        int MainTicks;
        std::int32_t Needle;  // minutes
    };
    // Each pair brackets a boundary: 10799 s is 179 min and stays 3h, while 10800 s is 180 min and
    // switches to 6h. 43259 s truncates to 720 min, the last minute that moves the needle. -61 s
    // truncates toward zero to -1 min and stays in 3h.
    const Case cases[] = {
        {0, "3h", {180, 10, 170}, 3, 0},         {10799, "3h", {180, 10, 170}, 3, 179},
        {10800, "6h", {360, 20, 340}, 6, 180},   {21599, "6h", {360, 20, 340}, 6, 359},
        {21600, "10h", {600, 30, 570}, 10, 360}, {35999, "10h", {600, 30, 570}, 10, 599},
        {36000, "12h", {720, 60, 660}, 12, 600}, {43259, "12h", {720, 60, 660}, 12, 720},
        {-61, "3h", {180, 10, 170}, 3, -1},
    };
    for (const Case& c : cases) {
        TimeGauge gauge;
        gauge.SetTimeGaugeRange(c.Seconds);
        const GaugeLook look = gauge.Look();
        EXPECT_EQ(look.Caption, c.Caption) << c.Seconds;
        EXPECT_EQ((GaugeRange{look.Scale, look.LowerIndicator, look.UpperIndicator}), c.Range)
            << c.Seconds;
        EXPECT_EQ(look.MainTicks, c.MainTicks) << c.Seconds;
        EXPECT_EQ(look.Needle, c.Needle) << c.Seconds;
        EXPECT_FALSE(look.ShowNumbers) << c.Seconds;
    }
}

// 50000 s is 833 minutes, over 720, so only the caption changes; 721 minutes is already too many
// to move the needle.
TEST(TimeGauge, BeyondTwelveHoursTheNeedleStaysWhereItWas) {
    TimeGauge gauge;
    gauge.SetTimeGaugeRange(10000);  // 166 minutes
    gauge.SetTimeGaugeRange(50000);  // 833 minutes
    EXPECT_EQ(gauge.Look().Caption, "12h");
    EXPECT_EQ(gauge.Needle(), 166);
    gauge.SetTimeGaugeRange(43260);  // 721 minutes
    EXPECT_EQ(gauge.Needle(), 166);
    // A new run starts from 0 again, in the smallest range.
    gauge.SetTimeGaugeRange(0);
    EXPECT_EQ(gauge.Look().Caption, "3h");
    EXPECT_EQ(gauge.Range(), (GaugeRange{180, 10, 170}));
    EXPECT_EQ(gauge.Needle(), 0);
}

}  // namespace
}  // namespace volt
