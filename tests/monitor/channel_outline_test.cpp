/*
 * Tests ChannelOutline, which gives the pen width and the strokes that outline the channel status
 * boxes and gauge area on SCanvas. When RUN is on and a channel exists, it also gives a closed
 * highlight joining that channel's box to the readout. The fixed frame is compared stroke by
 * stroke. The highlight is checked only by which probe points its path encloses, so its exact
 * vertices can change without breaking these tests.
 */
#include "monitor/channel_outline.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace volt {
namespace {

// Even-odd rule: whether a closed path encloses the point.
bool Encloses(const std::vector<Point>& path, Point p) {
    bool inside = false;
    // j starts at the last vertex, so each edge (path[j], path[i]) is visited once, including the
    // edge that closes the path. A ray cast to the right of p toggles inside at each crossing.
    for (std::size_t i = 0, j = path.size() - 1; i < path.size(); j = i++) {
        const Point a = path[i];
        const Point b = path[j];
        // The strict comparisons on both ends count a vertex lying on the ray's height for only
        // one of its two edges, so it does not toggle twice.
        if ((a.Y > p.Y) != (b.Y > p.Y) &&
            p.X < (b.X - a.X) * (p.Y - a.Y) / static_cast<double>(b.Y - a.Y) + a.X) {
            inside = !inside;
        }
    }
    return inside;
}

// Points in SCanvas: in channel 1's status box, in channel 2's, in the gauges, beyond the cells.
constexpr Point kUpperBox{190, 40};
constexpr Point kLowerBox{190, 110};
constexpr Point kReadout{500, 70};
constexpr Point kInputVoltage{950, 70};

TEST(ChannelOutline, FrameAndDividersInTheGaugeBackground) {
    const ChannelOutlineLook look = ChannelOutline(false, 0);
    EXPECT_EQ(look.PenWidth, 4);
    const std::vector<OutlineStroke> expected = {
        {kGuageBackground, {{123, 3}, {900, 3}, {900, 142}, {123, 142}, {123, 3}}},
        {kGuageBackground, {{262, 3}, {262, 142}}},
        {kGuageBackground, {{123, 80}, {262, 80}}},
    };
    EXPECT_EQ(look.Strokes, expected);
    // Nothing more for either channel while RUN is off.
    EXPECT_EQ(ChannelOutline(false, 1), look);
}

TEST(ChannelOutline, HighlightJoinsTheSelectedChannelsBoxToTheReadout) {
    struct Case {
        int Channel;
        Point Selected;
        Point Other;
    };
    for (const Case& c : {Case{0, kUpperBox, kLowerBox}, Case{1, kLowerBox, kUpperBox}}) {
        const ChannelOutlineLook look = ChannelOutline(true, c.Channel);
        ASSERT_EQ(look.Strokes.size(), 4U);
        // The highlight is appended after the three frame strokes, which stay exactly as they are
        // with RUN off.
        EXPECT_EQ(ChannelOutline(false, c.Channel).Strokes,
                  std::vector<OutlineStroke>(look.Strokes.begin(), look.Strokes.begin() + 3));
        const OutlineStroke& highlight = look.Strokes.back();
        EXPECT_EQ(highlight.ColorEntry, kSelectChannel);
        ASSERT_EQ(highlight.Path.size(), 7U);
        EXPECT_EQ(highlight.Path.front(), highlight.Path.back()) << "closed";
        EXPECT_TRUE(Encloses(highlight.Path, c.Selected)) << c.Channel;
        EXPECT_TRUE(Encloses(highlight.Path, kReadout)) << c.Channel;
        EXPECT_FALSE(Encloses(highlight.Path, c.Other)) << c.Channel;
        EXPECT_FALSE(Encloses(highlight.Path, kInputVoltage)) << c.Channel;
    }
}

TEST(ChannelOutline, NoHighlightForAChannelThatDoesNotExist) {
    // Channel 2 is past the two channels, so RUN on gives just the plain frame, the same as RUN
    // off.
    EXPECT_EQ(ChannelOutline(true, 2), ChannelOutline(false, 0));
}

}  // namespace
}  // namespace volt
