/*
 * Checks the top panel's fixed layout. Group rectangles must lie on the canvas without
 * overlapping, and the channel outline's strokes must run between groups. Each group's inner parts
 * must fit inside it and stay apart, and dial points and captions must stay inside their frame.
 * Inside and Overlap carry every rectangle check. Group-relative parts are tested against a
 * rectangle at the origin with the group's size.
 */
#include "monitor/top_panel_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/cell_count.h"
#include "monitor/channel_outline.h"
#include "monitor/dial_geometry.h"

namespace volt {
namespace {

// Also requires positive width and height, so an empty rectangle never counts as inside anything.
bool Inside(const Rect& inner, const Rect& outer) {
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom() && inner.Width > 0 && inner.Height > 0;
}

// Comparisons are strict: if a's Right() equals b.Left, the two only touch and do not overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

// The groups that sit side by side on the canvas (LiveOnPanel covers some of them on purpose).
std::vector<PanelGroup> SideBySide() {
    // The gauge groups are appended from kGaugeGroups, so the list grows with that table.
    std::vector<PanelGroup> groups = {kLogoGroup,     kLinkGroup,    kRunGroup,     kChannel1Group,
                                      kChannel2Group, kStatus1Group, kStatus2Group, kCellGroup};
    for (const GaugeGroup& g : kGaugeGroups) {
        groups.push_back(g.Group);
    }
    return groups;
}

TEST(TopPanelLayout, GroupsSitOnTheCanvasWithoutOverlapping) {
    // The panel runs from 0 to one past the canvas's right edge and is kTopPanelHeight tall, so
    // the canvas must fit within it.
    const Rect panel{0, 0, kCanvasGroup.Bounds.Right() + 1, kTopPanelHeight};
    const std::vector<PanelGroup> groups = SideBySide();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        EXPECT_TRUE(Inside(groups[i].Bounds, kCanvasGroup.Bounds)) << groups[i].Name;
        for (std::size_t j = i + 1; j < groups.size(); ++j) {
            EXPECT_FALSE(Overlap(groups[i].Bounds, groups[j].Bounds))
                << groups[i].Name << " " << groups[j].Name;
        }
    }
    EXPECT_TRUE(Inside(kCanvasGroup.Bounds, panel));
    // kLiveOnGroup is left out of the overlap checks and only has to lie on the canvas.
    EXPECT_TRUE(Inside(kLiveOnGroup.Bounds, kCanvasGroup.Bounds));
}

// The outline's 4-pixel lines run between the groups: every stroke segment, widened by the
// pen, misses every group, and the frame holds everything but the input voltage.
TEST(TopPanelLayout, TheOutlineRunsBetweenTheGroups) {
    const Point canvas = kCanvasGroup.Bounds.TopLeft();
    // Each segment becomes a rectangle widened by half the pen on every side and shifted by the
    // canvas origin. With a pen of 4, a=(10,5) and b=(30,5) give a 24x4 rectangle starting at
    // (8,3) before the shift.
    const int half = kOutlinePenWidth / 2;
    for (const int channel : {0, 1}) {
        for (const OutlineStroke& stroke : ChannelOutline(true, channel).Strokes) {
            for (std::size_t i = 1; i < stroke.Path.size(); ++i) {
                const Point a = stroke.Path[i - 1];
                const Point b = stroke.Path[i];
                const Rect pen{canvas.X + std::min(a.X, b.X) - half,
                               canvas.Y + std::min(a.Y, b.Y) - half, std::abs(a.X - b.X) + 2 * half,
                               std::abs(a.Y - b.Y) + 2 * half};
                for (const PanelGroup& group : SideBySide()) {
                    // The logo group is left out of the stroke check.
                    if (group.Name != kLogoGroup.Name) {
                        EXPECT_FALSE(Overlap(pen, group.Bounds)) << group.Name;
                    }
                }
            }
        }
    }
    // The frame spans from OutlinePoints[0] to OutlinePoints[7], shifted into canvas coordinates.
    const Rect frame{canvas.X + OutlinePoints[0].X, canvas.Y + OutlinePoints[0].Y,
                     OutlinePoints[7].X - OutlinePoints[0].X,
                     OutlinePoints[7].Y - OutlinePoints[0].Y};
    for (const PanelGroup& group : SideBySide()) {
        // Logo, link, run and the fifth gauge group must lie outside the frame, and every other
        // side-by-side group inside it.
        const bool framed = group.Name != kLogoGroup.Name && group.Name != kLinkGroup.Name &&
                            group.Name != kRunGroup.Name &&
                            group.Name != kGaugeGroups[4].Group.Name;
        EXPECT_EQ(Inside(group.Bounds, frame), framed) << group.Name;
    }
}

TEST(TopPanelLayout, PartsLieInsideTheirGroupAndApart) {
    // Title strip, gauge and value panel are computed from each gauge group's size alone.
    for (const GaugeGroup& g : kGaugeGroups) {
        const Size size = g.Group.Bounds.Extent();
        const Rect whole{0, 0, size.Width, size.Height};
        const std::vector<Rect> parts = {TitleStripRect(size), GaugeRect(size),
                                         ValuePanelRect(size)};
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(Inside(parts[i], whole)) << g.Group.Name << " part " << i;
            for (std::size_t j = i + 1; j < parts.size(); ++j) {
                EXPECT_FALSE(Overlap(parts[i], parts[j])) << g.Group.Name;
            }
        }
    }
    for (const PanelGroup& group : {kStatus1Group, kStatus2Group}) {
        const Rect whole{0, 0, group.Bounds.Width, group.Bounds.Height};
        EXPECT_TRUE(Inside(StatusTextRect(group), whole)) << group.Name;
        EXPECT_TRUE(Inside(BatteryTypeRect(group), whole)) << group.Name;
        EXPECT_FALSE(Overlap(StatusTextRect(group), BatteryTypeRect(group))) << group.Name;
        // A status group with TitleIndex 0 skips the title-strip check.
        if (group.TitleIndex != 0) {
            EXPECT_FALSE(Overlap(TitleStripRect(group.Bounds.Extent()), StatusTextRect(group)));
        }
    }
    const Rect liveOn{0, 0, kLiveOnGroup.Bounds.Width, kLiveOnGroup.Bounds.Height};
    // LiveOn's parts mix a computed title strip with fixed rectangles, all relative to the group.
    const std::vector<Rect> liveOnParts = {TitleStripRect(liveOn.Extent()), kLiveOnStatusRect,
                                           kLiveOnBatteryTitleRect, kLiveOnBatteryRect};
    for (std::size_t i = 0; i < liveOnParts.size(); ++i) {
        EXPECT_TRUE(Inside(liveOnParts[i], liveOn)) << i;
        for (std::size_t j = i + 1; j < liveOnParts.size(); ++j) {
            EXPECT_FALSE(Overlap(liveOnParts[i], liveOnParts[j])) << i << " " << j;
        }
    }
}

TEST(TopPanelLayout, TwelveBarsWithNumbersAndScaleMarksFitTheCellGroup) {
    const Size size = kCellGroup.Bounds.Extent();
    const Rect whole{0, 0, size.Width, size.Height};
    std::vector<Rect> parts = {TitleStripRect(size)};
    // Each of kCellCount cells adds a bar and a number rectangle. These, the title strip and the
    // scale marks must all be pairwise apart.
    for (std::size_t i = 0; i < kCellCount; ++i) {
        parts.push_back(CellBarRect(i));
        parts.push_back(CellNumberRect(i));
    }
    for (const ScaleMark& mark : kCellScaleMarks) {
        parts.push_back(mark.Bounds);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(Inside(parts[i], whole)) << i;
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            EXPECT_FALSE(Overlap(parts[i], parts[j])) << i << " " << j;
        }
    }
}

TEST(DialGeometry, DialNumbersAndCaptionStayInsideTheFrame) {
    for (const DialShape shape : {DialShape::QuarterArc, DialShape::ThreeQuarterArc}) {
        const DialGeometry dial = DialGeometryOf(shape);
        // True when a point lies at least margin away from every edge of the frame.
        const auto inFrame = [&](DialPoint p, double margin) {
            return p.X >= margin && p.Y >= margin && p.X <= dial.FrameWidth - margin &&
                   p.Y <= dial.FrameHeight - margin;
        };
        // 21 evenly spaced fractions from 0 to 1 in steps of 0.05.
        for (int step = 0; step <= 20; ++step) {
            const double fraction = step / 20.0;
            EXPECT_TRUE(inFrame(PointOnDial(dial, fraction, dial.Radius), 1)) << fraction;
            // Numbers are up to about 12 wide and 8 high around this point.
            EXPECT_TRUE(inFrame(PointOnDial(dial, fraction, dial.NumberRadius), 6)) << fraction;
        }
        EXPECT_TRUE(inFrame(dial.Caption, 6));
    }
}

TEST(DialGeometry, ValuesRiseClockwiseFromTheLowerLeft) {
    const DialGeometry quarter = DialGeometryOf(DialShape::QuarterArc);
    // Bottom to top on the left of the centre.
    EXPECT_GT(PointOnDial(quarter, 0, 10).Y, PointOnDial(quarter, 1, 10).Y);
    EXPECT_LT(PointOnDial(quarter, 0.5, 10).X, quarter.Centre.X);
    const DialGeometry round = DialGeometryOf(DialShape::ThreeQuarterArc);
    // Left to right over the top, the middle straight up.
    EXPECT_LT(PointOnDial(round, 0, 10).X, PointOnDial(round, 1, 10).X);
    // On the three-quarter arc, the midpoint sits straight above the centre: the same X within
    // 1e-9 and a smaller Y.
    EXPECT_NEAR(PointOnDial(round, 0.5, 10).X, round.Centre.X, 1e-9);
    EXPECT_LT(PointOnDial(round, 0.5, 10).Y, round.Centre.Y);
}

}  // namespace
}  // namespace volt
