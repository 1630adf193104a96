// Tile in the document area: strips one above the other across the area, never below a
// window's minimum; where the area is too short the strips run on below it and leave room for
// the scroll bar.

#include "monitor/graph_window_tile.h"

#include <gtest/gtest.h>

#include <vector>

namespace volt {
namespace {

constexpr WindowSizes kSizes{{798, 469}, {584, 320}};
constexpr int kScrollBar = 17;

TEST(TileWindows, StripsAcrossTheAreaNeverBelowTheMinimum) {
    struct Case {
        const char* Name;
        Size Area;
        std::size_t Windows;
        int Width;              // of every strip
        std::vector<int> Tops;  // of each strip, in order
        std::vector<int> Heights;
    };
    const Case cases[] = {
        {"one fills the area", {1019, 540}, 1, 1019, {0}, {540}},
        {"two share a tall area", {1019, 700}, 2, 1019, {0, 350}, {350, 350}},
        {"the last strip takes the odd pixels",
         {1019, 1000},
         3,
         1019,
         {0, 333, 666},
         {333, 333, 334}},
        // four in a maximised window on a laptop screen would be 130 pixels high
        {"too short: the minimum, beside the scroll bar",
         {1340, 520},
         4,
         1340 - kScrollBar,
         {0, 320, 640, 960},
         {320, 320, 320, 320}},
        {"narrower than a window: the minimum width", {400, 200}, 1, 584, {0}, {320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<Rect> frames = TileWindows(c.Area, kSizes, c.Windows, kScrollBar);
        ASSERT_EQ(frames.size(), c.Windows);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i], (Rect{0, c.Tops[i], c.Width, c.Heights[i]})) << "window " << i;
        }
    }
    EXPECT_TRUE(TileWindows({1019, 540}, kSizes, 0, kScrollBar).empty());
}

// Forty windows: each at least the minimum, in order, none over another's title bar.
TEST(TileWindows, ManyWindowsStackWithoutOverlapping) {
    const std::vector<Rect> frames = TileWindows({1894, 860}, kSizes, 40, kScrollBar);
    ASSERT_EQ(frames.size(), 40U);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_GE(frames[i].Width, kSizes.Minimum.Width);
        EXPECT_GE(frames[i].Height, kSizes.Minimum.Height);
        if (i > 0) {
            EXPECT_EQ(frames[i].Top, frames[i - 1].Bottom()) << "window " << i;
        }
    }
}

}  // namespace
}  // namespace volt
