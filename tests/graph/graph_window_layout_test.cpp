/*
 * Checks the graph window's fixed pixel layout. The value bar's caption and label rectangles must
 * run left to right within the bar's height, and the twelve cell bars and three limit buttons
 * follow them. The title editor must be centred across the chart, a fixed distance below the plot
 * top.
 */
#include <gtest/gtest.h>

#include "graph/graph_window_layout.h"

namespace volt {
namespace {

TEST(GraphWindowLayout, ValueBarPartsSitSideBySideInsideTheBar) {
    int right = 0;
    // Running right edge: each field's caption must start at or after the previous field's label
    // end, so any two fields that overlap fail here.
    for (const ValueBarField& field : ValueBarFields()) {
        EXPECT_GE(field.CaptionRect.Left, right) << field.Caption;
        EXPECT_GE(field.LabelRect.Left, field.CaptionRect.Right()) << field.Caption;
        EXPECT_LE(field.LabelRect.Bottom(), kValueBarHeight) << field.Caption;
        right = field.LabelRect.Right();
    }
    EXPECT_EQ(ValueBarFields()[3].LabelRect.Width, 85);  // ccCapacity is the wide one
    EXPECT_LE(right, ValueBarCellBar(0).Left);
    EXPECT_EQ(ValueBarCellBar(0), (Rect{582, 4, 7, 21}));
    // Cell bars step 8 px while each is 7 px wide, leaving a 1 px gap; cell 11 runs from 670 to
    // 677, left of the first limit button at 684, and the buttons then step 20 px.
    EXPECT_EQ(ValueBarCellBar(11).Left, 582 + 11 * 8);
    EXPECT_LE(ValueBarCellBar(11).Right(), LimitButtonRect(0).Left);
    EXPECT_EQ(LimitButtonRect(0).Left, 684);
    EXPECT_EQ(LimitButtonRect(1).Left, 704);
    EXPECT_EQ(LimitButtonRect(2), (Rect{724, 6, 16, 17}));
}

TEST(GraphWindowLayout, TitleEditorIsCentredAcrossTheChartBelowThePlotTop) {
    // Expected X is (Width - 273) / 2 with integer division and Y is PlotTop + 20; for example 798
    // gives 525 / 2 = 262 and 40 gives 60.
    const struct {
        int Width;
        int PlotTop;
        Point Expected;
    } cases[] = {
        {798, 40, {262, 60}},
        {799, 40, {263, 60}},  // (799 - 273) / 2 = 263, truncated
        {200, 36, {-36, 56}},  // narrower than the editor: truncated toward zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TitleEditorPlace(c.Width, c.PlotTop), c.Expected) << c.Width;
    }
}

}  // namespace
}  // namespace volt
