// The comparison chart's layers on the recording canvas: each run in its palette colour in the
// plot, its legend entry beside it, and the scales' numbers and units.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/compare_chart.h"
#include "compare/compare_layout.h"
#include "compare/compare_painting.h"
#include "compare/compare_palette.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

using test::DrawnFill;
using test::DrawnText;
using test::RecordingCanvas;

// Voltage falls one hundredth every four samples and capacity is t / 2, so 3000, 2600 and 2800
// samples end at 1499, 1299 and 1399 mAh.
CompareRun Discharge(std::string title, std::string pack, std::int32_t v0, std::size_t n) {
    CompareRun run;
    run.Title = std::move(title);
    run.Pack = std::move(pack);
    run.Mode = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto t = static_cast<std::int32_t>(i);
        run.Voltage.push_back(v0 - t / 4);
        run.Current.push_back(2000);
        run.Capacity.push_back(t / 2);
        run.Temperature.push_back(22);
    }
    return run;
}

class ComparePainting : public ::testing::Test {
  protected:
    // The same size is given to the canvas and to the layout, so layout rectangles match canvas
    // pixels.
    static constexpr Size kSize{800, 420};
    CompareChart chart_{
        {Discharge("Ch1 LiPo 3S", "Red", 1260, 3000), Discharge("Ch1 LiPo 3S", "Blue", 1240, 2600),
         Discharge("Ch2 LiPo 3S", "", 1250, 2800)},
        {CompareQuantity::Voltage, CompareAxis::Capacity}};
    RecordingCanvas canvas_{kSize};
    CompareSpanCache cache_;

    CompareLayout Paint() {
        // The layout measures text on the canvas that is then painted, so legend positions agree
        // with the drawn text.
        const CompareLayout layout = LayoutCompareChart(chart_, kSize, canvas_);
        PaintCompareChart(canvas_, chart_, layout, ',', cache_);
        return layout;
    }
    // Pixels of colour c inside r.
    [[nodiscard]] int PixelsIn(const Rect& r, Color c) const {
        int count = 0;
        for (int y = r.Top; y < r.Bottom(); ++y) {
            for (int x = r.Left; x < r.Right(); ++x) {
                count += canvas_.Pixel(x, y) == c ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(ComparePainting, EachRunInItsColourInThePlotWithItsLegendEntry) {
    const CompareLayout layout = Paint();
    const Rect& plot = layout.Frame.Plot;
    // Starts one pixel in from the plot's left and top edges so the frame line there is not
    // counted.
    const Rect inside{plot.Left + 1, plot.Top + 1, plot.Width - 1, plot.Height - 1};
    for (std::size_t k = 0; k < 3; ++k) {
        // A curve over most of the plot's width (each run reaches 1300 to 1500 mAh of 1499).
        EXPECT_GT(PixelsIn(inside, CompareColor(k)), plot.Width / 2) << "run " << k;
        // Each swatch gives exactly 48 pixels of its run's colour in the legend, so no legend text
        // or other entry uses that colour.
        EXPECT_EQ(PixelsIn(layout.Legend, CompareColor(k)), 16 * 3) << "swatch of run " << k;
    }
    // With three runs the fourth palette colour must not appear in the plot.
    EXPECT_EQ(PixelsIn(inside, CompareColor(3)), 0);
    const int textLeft = layout.Legend.Left + kCompareLegendSwatch;
    // One legend entry is a title line, a detail line and a gap; entry k's detail line is at Top +
    // k * entry + kCompareLegendLine.
    const int entry = 2 * kCompareLegendLine + kCompareLegendGap;
    EXPECT_DRAWS(canvas_,
                 DrawnText({textLeft, layout.Legend.Top}, "Ch1 LiPo 3S", kCompareLegendFont));
    EXPECT_DRAWS(canvas_, DrawnText({textLeft, layout.Legend.Top + kCompareLegendLine},
                                    "Red, 1499 mAh", kCompareLegendDetailFont));
    EXPECT_DRAWS(canvas_, DrawnText({textLeft, layout.Legend.Top + entry + kCompareLegendLine},
                                    "Blue, 1299 mAh", kCompareLegendDetailFont));
    // The third run has no pack, so its detail is the capacity alone.
    EXPECT_DRAWS(canvas_, DrawnText({textLeft, layout.Legend.Top + 2 * entry + kCompareLegendLine},
                                    "1399 mAh", kCompareLegendDetailFont));
}

TEST_F(ComparePainting, ScalesCarryUnitsAndRoundNumbers) {
    const CompareLayout layout = Paint();
    // Collects the text of every recorded text command, in drawing order.
    const std::vector<std::string> texts = [&] {
        std::vector<std::string> all;
        for (const test::DrawCommand& c : canvas_.Commands()) {
            if (c.Op == test::DrawOp::Text) {
                all.push_back(c.Text);
            }
        }
        return all;
    }();
    const auto has = [&](const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("Voltage against capacity"));
    EXPECT_TRUE(has("V"));
    EXPECT_TRUE(has("mAh"));
    EXPECT_TRUE(has("0"));  // the capacity axis starts at 0 mAh
    // The vertical numbers are whole steps with the user's separator.
    EXPECT_TRUE(has("12,00") || has("12,50") || has("12,60")) << canvas_.Listing();
    EXPECT_EQ(canvas_.Find(DrawnFill({0, 0, kSize.Width, kSize.Height}, kCompareBackground)), 0U);
    // The capacity axis runs to 1499 mAh, the Red run's final capacity.
    EXPECT_EQ(layout.Frame.Span, 1499);
}

// An empty chart still lays out and paints, but gets a zero-width legend and no palette colour
// anywhere.
TEST_F(ComparePainting, NoRunsPaintsTheEmptyFrameOnly) {
    const CompareChart empty({});
    const CompareLayout layout = LayoutCompareChart(empty, kSize, canvas_);
    PaintCompareChart(canvas_, empty, layout, '.', cache_);
    EXPECT_EQ(layout.Legend.Width, 0);
    for (const Color c : kComparePalette) {
        EXPECT_NO_DRAWING_IN(canvas_, c);
    }
}

}  // namespace
}  // namespace volt
