/*
 * Checks the plot geometry built from a chart size and a point count. It covers the plot rectangle
 * inset from the chart, the span that sets the x axis, and the conversions both ways between point
 * index or axis value (0..1000) and pixels. A seeded random test compares FirstIndexOfColumn with
 * a plain scan of XPixel. ChartFrame is checked to take its span from the longest visible series
 * of a GraphModel.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "appearance/color_scheme.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/plot_frame.h"

namespace volt {
namespace {

// The plot lies 70 px in from the left and right, 30 px above the bottom and 20 px below the
// 16-pixel title, which starts 4 px down: its top edge is at 40.
TEST(PlotFrame, PlotRectangleAndAxesFollowTheChartSizeAndThePointCount) {
    struct Case {
        Size Chart;
        std::size_t Points;
        Rect Plot;
        std::int64_t Span;
    };
    // Span is Points - 1 but never below 1, so 0, 1 and 2 points all give one x step; the plot is
    // Chart.Width - 140 by Chart.Height - 70, held at 0, so 141 x 71 gives 1 x 1.
    const std::vector<Case> cases = {
        {{800, 470}, 0, {70, 40, 660, 400}, 1},
        {{800, 470}, 1, {70, 40, 660, 400}, 1},
        {{800, 470}, 2, {70, 40, 660, 400}, 1},
        {{800, 470}, 3, {70, 40, 660, 400}, 2},
        {{1920, 1000}, 28800, {70, 40, 1780, 930}, 28799},
        {{141, 71}, 10, {70, 40, 1, 1}, 9},
        {{100, 50}, 10, {70, 40, 0, 0}, 9},  // too small: an empty plot, not a negative one
    };
    for (const Case& c : cases) {
        const PlotFrame f = MakePlotFrame(c.Chart, c.Points, true);
        EXPECT_EQ(f.Plot, c.Plot) << c.Chart.Width << "x" << c.Chart.Height;
        EXPECT_EQ(f.Span, c.Span) << c.Points << " points";
        EXPECT_EQ(f.XPixel(0), f.Plot.Left);
        EXPECT_EQ(f.XPixel(f.Span), f.Plot.Right());
        EXPECT_EQ(f.YPixel(0.0), f.Plot.Bottom());
        EXPECT_EQ(f.YPixel(1000.0), f.Plot.Top);
        EXPECT_EQ(f.YPixel(-250.0), f.Plot.Bottom()) << "below the range: on the bottom edge";
        EXPECT_EQ(f.YPixel(1700.0), f.Plot.Top) << "above the range: on the top edge";
        // NaN is put on the bottom edge, the same row as values at or below 0.
        EXPECT_EQ(f.YPixel(std::numeric_limits<double>::quiet_NaN()), f.Plot.Bottom());
        // The inverse mappings are only checked when the plot has at least one pixel each way.
        if (f.Plot.Width > 0 && f.Plot.Height > 0) {
            EXPECT_DOUBLE_EQ(f.XValue(f.Plot.Right()), static_cast<double>(f.Span));
            EXPECT_DOUBLE_EQ(f.XValue(f.Plot.Left), 0.0);
            EXPECT_DOUBLE_EQ(f.AxisValue(f.Plot.Top), 1000.0);
            EXPECT_DOUBLE_EQ(f.AxisValue(f.Plot.Bottom()), 0.0);
        }
    }
    // 400 px for 1000 axis units: 250 is 100 px up, 1.25 rounds to the nearer pixel row.
    const PlotFrame f = MakePlotFrame({800, 470}, 2, true);
    EXPECT_EQ(f.YPixel(250.0), 340);
    EXPECT_EQ(f.YPixel(1.25), 439);
    // 1.0 is only 0.4 px up, so it stays on Bottom 440, while 1.25 is exactly 0.5 px up and moves
    // to row 439.
    EXPECT_EQ(f.YPixel(1.0), 440);
}

TEST(PlotFrame, ColumnsSplitThePointsWhereTheirRoundedPixelChanges) {
    // Seed 5 makes the 300 random frames the same on every run; adding 140 to the width gives plot
    // widths from 0 to 2000.
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> width(0, 2000);
    std::uniform_int_distribution<std::int64_t> points(0, 40000);
    for (int round = 0; round < 300; ++round) {
        const PlotFrame f =
            MakePlotFrame({width(rng) + 140, 300}, static_cast<std::size_t>(points(rng)), true);
        // Reference scan: i only moves forward, so for column c it ends as the first index whose
        // pixel is at or right of Left + c, or Span + 1 when no index reaches that column.
        std::int64_t i = 0;
        for (int c = 0; c <= f.Plot.Width; ++c) {
            while (i <= f.Span && f.XPixel(i) < f.Plot.Left + c) {
                ++i;
            }
            // ASSERT stops the round at the first wrong column instead of reporting every later
            // column too.
            ASSERT_EQ(f.FirstIndexOfColumn(c), i)
                << "column " << c << " of " << f.Plot.Width << ", span " << f.Span;
        }
    }
}

TEST(PlotFrame, ChartFrameSpansTheLongestVisibleSeries) {
    ColorScheme colors;
    const LimitSettings limits = kDefaultLimitSettings;
    GraphModel model(colors, limits);
    const auto fill = [&](SeriesKind kind, int count, bool visible) {
        for (int i = 0; i < count; ++i) {
            model.Series(kind).Append(i, Color{});
        }
        model.Series(kind).SetVisible(visible);
    };
    // Every series is hidden first, so only the ones fill marks visible can count toward the span.
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        model.Series(static_cast<SeriesKind>(k)).SetVisible(false);
    }
    // With no series visible, SeriesShown is false and the span falls back to 1.
    EXPECT_FALSE(ChartFrame({800, 470}, model).SeriesShown);
    EXPECT_EQ(ChartFrame({800, 470}, model).Span, 1);

    fill(SeriesKind::Voltage, 10, true);
    // Current has the most points but stays hidden, so it must not set the span: the 20-point
    // MaxLineTemp does, giving Span 19.
    fill(SeriesKind::Current, 30, false);
    fill(SeriesKind::MaxLineTemp, 20, true);
    const PlotFrame f = ChartFrame({800, 470}, model);
    EXPECT_TRUE(f.SeriesShown);
    EXPECT_EQ(f.Span, 19);
}

}  // namespace
}  // namespace volt
