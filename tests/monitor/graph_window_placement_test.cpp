// Where new graph windows go in the document area and how Cascade lays them out: always inside
// the area where the area is large enough, never below the minimum size.

#include "monitor/graph_window_placement.h"

#include <gtest/gtest.h>

#include <vector>

namespace volt {
namespace {

constexpr WindowSizes kSizes{{800, 500}, {580, 320}};

bool Inside(const Rect& r, Size area) {
    return r.Left >= 0 && r.Top >= 0 && r.Right() <= area.Width && r.Bottom() <= area.Height;
}

TEST(PlaceNewWindow, WindowsOpenedInARowStayInsideAndTakeFreeRoomFirst) {
    struct Case {
        const char* Name;
        Size Area;
        int Windows;
        std::vector<Point> Corners;  // where each one opens
        Size Extent;
    };
    const Case cases[] = {
        // room for one: the rest cascade from the corner, along the edge once the bottom is near
        {"main window size", {1019, 540}, 4, {{0, 0}, {24, 24}, {48, 40}, {72, 40}}, {800, 500}},
        // a maximised window on a large screen takes two side by side before cascading
        {"large screen", {1900, 860}, 3, {{0, 0}, {816, 0}, {24, 24}}, {800, 500}},
        // a short area: the windows shrink to it
        {"short area", {1019, 400}, 2, {{0, 0}, {24, 0}}, {800, 400}},
        // an area below the minimum: the minimum, from the corner (the area scrolls)
        {"tiny area", {400, 200}, 2, {{0, 0}, {0, 0}}, {580, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<Rect> open;
        for (int i = 0; i < c.Windows; ++i) {
            const Rect placed = PlaceNewWindow(c.Area, kSizes, open);
            EXPECT_EQ(placed.TopLeft(), c.Corners[static_cast<std::size_t>(i)]) << "window " << i;
            EXPECT_EQ(placed.Extent(), c.Extent);
            if (c.Area.Width >= kSizes.Minimum.Width && c.Area.Height >= kSizes.Minimum.Height) {
                EXPECT_TRUE(Inside(placed, c.Area)) << "window " << i;
            }
            open.push_back(placed);
        }
    }
}

TEST(PlaceNewWindow, AFullAreaCascadesWithinIt) {
    const Size area{1019, 540};
    std::vector<Rect> open;
    for (int i = 0; i < 30; ++i) {
        const Rect placed = PlaceNewWindow(area, kSizes, open);
        EXPECT_TRUE(Inside(placed, area)) << "window " << i;
        EXPECT_EQ(placed.Extent(), kSizes.Preferred);
        open.push_back(placed);
    }
    // A window moved away frees its corner, and the next one takes it.
    open[0].Left = 200;
    open[0].Top = 10;
    EXPECT_EQ(PlaceNewWindow(area, kSizes, open).TopLeft(), (Point{0, 0}));
}

TEST(CascadeWindows, EveryWindowKeepsAUsableSizeInsideTheArea) {
    const Size area{1019, 540};
    for (const std::size_t count : {1U, 2U, 3U, 12U}) {
        SCOPED_TRACE(count);
        const std::vector<Rect> frames = CascadeWindows(area, kSizes, count);
        ASSERT_EQ(frames.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_GE(frames[i].Width, kSizes.Minimum.Width);
            EXPECT_GE(frames[i].Height, kSizes.Minimum.Height);
            EXPECT_TRUE(Inside(frames[i], area)) << i;
        }
        EXPECT_EQ(frames.front().TopLeft(), (Point{0, 0}));
    }
    const std::vector<Rect> three = CascadeWindows(area, kSizes, 3);
    EXPECT_EQ(three[2].TopLeft(), (Point{48, 48}));
    EXPECT_EQ(three[0].Extent(), (Size{800, 492}));
    EXPECT_TRUE(CascadeWindows(area, kSizes, 0).empty());
}

}  // namespace
}  // namespace volt
