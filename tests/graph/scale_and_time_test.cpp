/*
 * Checks the linear mapping between a value range and the 0..1000 axis in both directions, and the
 * text helpers for elapsed seconds and zero-padded numbers.
 */
#include <gtest/gtest.h>

#include "common/time_text.h"
#include "graph/scale_mapping.h"

namespace volt {
namespace {

TEST(ScaleMapping, MapsRangeOntoFixedAxisAndBack) {
    struct Case {
        double value, min, max, axis;
    };
    // axis = (value - min) / (max - min) * 1000, not clipped; for example (1200 - 1100) / 500 *
    // 1000 = 200.
    const Case cases[] = {
        {1200, 1100, 1600, 200},  // a charge run's first voltage sample
        {5, 3, 3, 2},             // equal bounds: factor 1
        {1100, 1100, 1600, 0},
        {1600, 1100, 1600, 1000},
        {1700, 1100, 1600, 1200},  // above the maximum: not clipped
        {1000, 1100, 1600, -200},  // below the minimum: negative
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(ScaleToAxis(c.value, c.min, c.max), c.axis) << c.value;
        // Equal bounds have no inverse to check.
        if (c.min != c.max) {
            EXPECT_DOUBLE_EQ(AxisToValue(c.axis, c.min, c.max), c.value) << c.axis;
        }
    }
}

TEST(TimeText, FormatsElapsedSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Under an hour prints MM:SS; from an hour it prints H:MM:SS with hours unbounded; a negative
    // count prints as its magnitude.
    const Case cases[] = {
        {0, "00:00"},      {59, "00:59"},         {309, "05:09"},
        {3600, "1:00:00"}, {3909, "1:05:09"},     {28800, "8:00:00"},
        {-61, "01:01"},    {360000, "100:00:00"}, {-3661, "1:01:01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeText(c.seconds), c.text) << c.seconds;
    }
}

TEST(PadNumber, CutsThenPads) {
    // A number too long is cut to its leading digits (123 gives 12) before any zero padding.
    EXPECT_EQ(PadNumber(5, 2), "05");
    EXPECT_EQ(PadNumber(7, 2), "07");
    EXPECT_EQ(PadNumber(123, 2), "12");
    EXPECT_EQ(PadNumber(0, 3), "000");
}

}  // namespace
}  // namespace volt
