// The comparison's choices and texts: the palette, the scale's units and conversions, round
// scale steps, the legend's texts, and what the pointer reads of every run at one x.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "compare/compare_chart.h"
#include "compare/compare_layout.h"
#include "compare/compare_legend.h"
#include "compare/compare_palette.h"
#include "compare/compare_readout.h"
#include "compare/compare_ticks.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

// A run of n seconds: voltage falling by 1/100 V a second from v0, current 1500 mA,
// capacity rising by mahPerSecond a second.
CompareRun MakeRun(std::string title, std::size_t n, std::int32_t v0, std::int32_t mahPerSecond,
                   std::string pack = {}) {
    CompareRun run;
    run.Title = std::move(title);
    run.Pack = std::move(pack);
    // Every run made here gets the same Mode value; no test below changes it.
    run.Mode = 1;
    for (std::size_t i = 0; i < n; ++i) {
        const auto t = static_cast<std::int32_t>(i);
        run.Voltage.push_back(v0 - t);
        run.Current.push_back(1500);
        // Capacity grows linearly, so the last sample is (n - 1) * mahPerSecond: 100 samples at 2
        // mAh a second end at 198 mAh.
        run.Capacity.push_back(t * mahPerSecond);
        // Integer division raises the temperature by one degree every ten seconds: samples 0 to 9
        // read 20, sample 99 reads 29.
        run.Temperature.push_back(20 + t / 10);
    }
    return run;
}

// Relative luminance with the sRGB / Rec. 709 weights, applied to the gamma-encoded bytes without
// linearising them; the weights add up to 1, so white gives 1.0 and black 0.0.
[[nodiscard]] double Luminance(Color c) {
    return (0.2126 * c.R + 0.7152 * c.G + 0.0722 * c.B) / 255.0;
}

// One colour in CIE L*a*b*: lightness L from 0 (black) to 100 (white), and the two opponent axes A
// and B.
struct Lab {
    double L, A, B;
};

// CIE L*a*b* (D65) of an sRGB colour.
[[nodiscard]] Lab LabOf(Color c) {
    // Undoes the sRGB transfer curve to get linear light: a straight segment below 0.04045,
    // otherwise the 2.4 power; byte 128 gives s = 0.502 and about 0.216.
    const auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.R);
    const double g = linear(c.G);
    const double b = linear(c.B);
    // The L*a*b* companding function: 216/24389 is (6/29)^3, and below it the straight line meets
    // the cube root without a jump; f(0) = 16/116, so black comes out at L = 0.
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    // X and Z are divided by the D65 white's X and Z, so white (r = g = b = 1) gives fx = fy = fz
    // = 1, hence L = 100 and a = b = 0; Y needs no division because white's Y is already 1.
    const double fx = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double fy = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double fz = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// The CIEDE2000 colour difference: unlike the plain distance in L*a*b*, it does not count dark
// blues or dark reds as far apart as they look on paper; below about 20 two thin lines are taken
// for one another.
[[nodiscard]] double Ciede2000(const Lab& p, const Lab& q) {
    constexpr double kPi = 3.14159265358979323846;
    const auto rad = [](double degrees) { return degrees * kPi / 180.0; };
    const auto deg = [](double radians) { return radians * 180.0 / kPi; };
    // Mean chroma of the two inputs, used only to decide how far a* is stretched below.
    const double cBar = (std::hypot(p.A, p.B) + std::hypot(q.A, q.B)) / 2.0;
    // g runs from 0.5 at zero chroma down towards 0 for strong colours, so a* of greyish colours
    // is stretched by up to 1.5 before chroma and hue are taken.
    const double g =
        0.5 * (1.0 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25.0, 7))));
    const double a1 = (1.0 + g) * p.A;
    const double a2 = (1.0 + g) * q.A;
    const double c1 = std::hypot(a1, p.B);
    const double c2 = std::hypot(a2, q.B);
    // Hue in degrees folded into [0, 360); atan2(0, 0) is 0, so a colour without chroma gets hue
    // 0.
    const auto hue = [&](double a, double b) {
        const double h = deg(std::atan2(b, a));
        return h < 0.0 ? h + 360.0 : h;
    };
    const double h1 = hue(a1, p.B);
    const double h2 = hue(a2, q.B);
    double dh = h2 - h1;
    // If either chroma is zero the hue is undefined and counts for nothing; otherwise the
    // difference is wrapped into [-180, 180]: h1 = 350 and h2 = 10 give -340, then 20.
    if (c1 * c2 == 0.0) {
        dh = 0.0;
    } else if (dh > 180.0) {
        dh -= 360.0;
    } else if (dh < -180.0) {
        dh += 360.0;
    }
    const double dL = q.L - p.L;
    const double dC = c2 - c1;
    // Turns the hue angle into a distance comparable with the chroma and lightness differences,
    // weighted by the geometric mean of the two chromas.
    const double dH = 2.0 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2.0));
    const double lBar = (p.L + q.L) / 2.0;
    const double cBarP = (c1 + c2) / 2.0;
    // Mean hue; for hues more than 180 degrees apart it is taken across 0: 350 and 10 sum to 360,
    // which is not below 360, so hBar = 0 rather than 180. With a zero chroma the sum is kept,
    // which is the other hue.
    double hBar = h1 + h2;
    if (c1 * c2 != 0.0) {
        hBar = std::abs(h1 - h2) <= 180.0 ? hBar / 2.0
               : hBar < 360.0             ? (hBar + 360.0) / 2.0
                                          : (hBar - 360.0) / 2.0;
    }
    // Hue-dependent weight that enlarges or shrinks the hue tolerance sh around the colour circle.
    const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                     0.32 * std::cos(rad(3.0 * hBar + 6.0)) -
                     0.20 * std::cos(rad(4.0 * hBar - 63.0));
    // Rotation angle, up to 30 degrees at hue 275 and falling off within about 25 degrees either
    // side; it couples chroma and hue differences only in that region.
    const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2));
    // Near 2 for strong colours, near 0 for greys, so the rotation term vanishes for colours with
    // little chroma.
    const double rc =
        2.0 * std::sqrt(std::pow(cBarP, 7) / (std::pow(cBarP, 7) + std::pow(25.0, 7)));
    // Lightness tolerance, 1 at L = 50 and larger towards black or white, where lightness steps
    // count for less.
    const double sl =
        1.0 + 0.015 * std::pow(lBar - 50.0, 2) / std::sqrt(20.0 + std::pow(lBar - 50.0, 2));
    const double sc = 1.0 + 0.045 * cBarP;
    const double sh = 1.0 + 0.015 * cBarP * t;
    const double rt = -std::sin(rad(2.0 * dTheta)) * rc;
    // Weighted Euclidean sum plus the rotation cross term; a result of 0 means the same colour.
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

// Checks the formula against reference pairs first, so the palette thresholds below rest on a
// verified distance.
TEST(ComparePalette, TwelveColoursThatReadOnTheBackgroundAndApart) {
    // The formula against the published test pairs of Sharma, Wu and Dalal (2005): 1, 7 and 17.
    EXPECT_NEAR(Ciede2000({50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}), 2.0425, 1e-4);
    EXPECT_NEAR(Ciede2000({50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}), 2.3669, 1e-4);
    EXPECT_NEAR(Ciede2000({50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}), 27.1492, 1e-4);
    // Each colour must be darker than 0.75 luminance against the light background, and every
    // unordered pair (b starts after a) must differ by more than 23, a margin above the 20 at
    // which thin lines get confused.
    for (std::size_t a = 0; a < kComparePalette.size(); ++a) {
        const Color ca = kComparePalette[a];
        EXPECT_LT(Luminance(ca), 0.75) << "colour " << a << " fades into the light background";
        for (std::size_t b = a + 1; b < kComparePalette.size(); ++b) {
            EXPECT_GT(Ciede2000(LabOf(ca), LabOf(kComparePalette[b])), 23.0)
                << "colours " << a << " and " << b << " look alike";
        }
    }
    // Colours repeat by index: run 12 gets run 0's colour.
    EXPECT_EQ(CompareColor(12), CompareColor(0));
}

TEST(CompareTicks, RoundStepsThatHoldTheRange) {
    struct Case {
        double Lo, Hi;
        int Ticks;
        TickRange Expected;
    };
    // Min and Max are the step multiples at or outside Lo and Hi: 9.13..14.47 with step 1 gives
    // 9..15; 0..2150 with step 500 gives 0..2500, with step 200 gives 0..2200.
    const std::vector<Case> cases = {
        {9.13, 14.47, 6, {9.0, 15.0, 1.0}},
        {0.0, 2150.0, 5, {0.0, 2500.0, 500.0}},
        {0.0, 2150.0, 10, {0.0, 2200.0, 200.0}},
        {21.0, 38.0, 4, {20.0, 40.0, 5.0}},
        {5.0, 5.0, 4, {4.0, 6.0, 1.0}},  // one value: a step each way
        {0.0, 0.0, 4, {-1.0, 1.0, 1.0}},
        {14.0, 9.0, 5, {9.0, 14.0, 1.0}},  // given the wrong way round
    };
    for (const Case& c : cases) {
        const TickRange r = NiceRange(c.Lo, c.Hi, c.Ticks);
        EXPECT_DOUBLE_EQ(r.Min, c.Expected.Min) << c.Lo << ".." << c.Hi;
        EXPECT_DOUBLE_EQ(r.Max, c.Expected.Max) << c.Lo << ".." << c.Hi;
        EXPECT_DOUBLE_EQ(r.Step, c.Expected.Step) << c.Lo << ".." << c.Hi;
    }
    // NiceStep works on integers: 2150 over 5 ticks is 430, rounded up to the round step 500.
    EXPECT_EQ(NiceStep(2150, 5), 500);
    EXPECT_EQ(NiceStep(3, 10), 1);
    // Time steps round up to clock-like units: 28799 s over 12 ticks is about 2400 s, taken up to
    // an hour; 3599 s over 8 is about 450 s, taken up to 600 s.
    EXPECT_EQ(NiceTimeStep(28799, 12), 3600);  // 8 h: every hour
    EXPECT_EQ(NiceTimeStep(3599, 8), 600);
    EXPECT_EQ(NiceTimeStep(40, 8), 5);
    EXPECT_EQ(NiceTimeStep(20 * 86400, 5), 4 * 86400);
}

// Run A: 100 s at 2 mAh/s, ending at 198 mAh; run B: 300 s at 1 mAh/s, ending at 299 mAh, lowest
// voltage 1200 - 299 = 901, read as 9.01 V.
TEST(CompareChart, UnitsConversionsAndSpanFollowTheChoice) {
    CompareRun celsius = MakeRun("A", 100, 1200, 2);
    CompareRun fahrenheit = MakeRun("B", 300, 1200, 1);
    fahrenheit.Fahrenheit = true;
    fahrenheit.Temperature.assign(300, 212);

    CompareChart chart({celsius, fahrenheit});
    EXPECT_EQ(chart.Unit(), "V");
    EXPECT_EQ(chart.Decimals(), 2);
    EXPECT_EQ(chart.XSpan(), 299);  // the longest run's last second
    // Conversion(k) maps run k's stored integer to the shown unit: 1234 hundredths of a volt
    // become 12.34 V.
    EXPECT_DOUBLE_EQ(chart.Conversion(0)(1234), 12.34);
    EXPECT_DOUBLE_EQ(chart.HighestValue(), 12.0);
    EXPECT_DOUBLE_EQ(chart.LowestValue(), 9.01);
    EXPECT_EQ(chart.Title(), "Voltage against time");

    chart.SetView({CompareQuantity::Temperature, CompareAxis::Capacity});
    EXPECT_EQ(chart.Unit(), "C");  // a mix is shown in Celsius
    // In a mixed chart the Fahrenheit run is converted, 212 F to 100 C, and the Celsius run passes
    // through unchanged.
    EXPECT_DOUBLE_EQ(chart.Conversion(1)(212), 100.0);
    EXPECT_DOUBLE_EQ(chart.Conversion(0)(25), 25.0);
    EXPECT_EQ(chart.XSpan(), 299);  // run B reached 299 mAh, run A 198
    EXPECT_EQ(chart.Title(), "Temperature against capacity");

    CompareChart allFahrenheit({fahrenheit});
    allFahrenheit.SetView({CompareQuantity::Temperature, CompareAxis::Time});
    EXPECT_EQ(allFahrenheit.Unit(), "F");
    // When every run is in Fahrenheit nothing is converted.
    EXPECT_DOUBLE_EQ(allFahrenheit.Conversion(0)(212), 212.0);

    // Fourteen runs are cut to the limit; the count of runs kept is checked, not which ones.
    std::vector<CompareRun> many(14, celsius);
    EXPECT_EQ(CompareChart(many).Runs().size(), kMaxComparedRuns);
}

TEST(CompareLegend, TitlePackAndCapacity) {
    struct Case {
        std::string Title, Pack;
        std::int32_t FinalMah;
        std::size_t Index;
        std::string ExpectedTitle, ExpectedDetail;
    };
    // An empty title becomes "Run " plus Index + 1 (index 4 gives "Run 5"); an empty pack leaves
    // only the capacity in the detail.
    const std::vector<Case> cases = {
        {"Ch1 LiPo 3S", "Pack A", 2150, 0, "Ch1 LiPo 3S", "Pack A, 2150 mAh"},
        {"Ch2 NiMH", "", 1890, 1, "Ch2 NiMH", "1890 mAh"},
        {"", "Red 4S", 0, 4, "Run 5", "Red 4S, 0 mAh"},
    };
    for (const Case& c : cases) {
        CompareRun run;
        run.Title = c.Title;
        run.Pack = c.Pack;
        // A FinalMah of 0 leaves Capacity empty, which the legend still reads as "0 mAh".
        if (c.FinalMah > 0) {
            run.Capacity = {0, c.FinalMah};
        }
        const LegendEntryText text = LegendTextOf(run, c.Index);
        EXPECT_EQ(text.Title, c.ExpectedTitle);
        EXPECT_EQ(text.Detail, c.ExpectedDetail);
        EXPECT_EQ(text.OneLine(), c.ExpectedTitle + ", " + c.ExpectedDetail);
    }
}

class CompareReadoutTest : public ::testing::Test {
  protected:
    // Run A: 100 s, 2 mAh a second; run B: 300 s, 1 mAh a second.
    CompareChart chart_{{MakeRun("A", 100, 1200, 2), MakeRun("B", 300, 1150, 1)}};
    test::RecordingCanvas measure_;

    [[nodiscard]] CompareLayout Layout() {
        // The recording canvas only measures text here; the layout depends on the view set on
        // chart_, so views are set before it is called.
        return LayoutCompareChart(chart_, {900, 400}, measure_);
    }
    // The pixel column of position x.
    [[nodiscard]] int Column(const CompareLayout& layout, std::int64_t x) const {
        return layout.Frame.XPixel(x);
    }
};

// Traced case: at second 99 A reads 1200 - 99 = 1101 and B 1150 - 99 = 1051, written with the
// comma separator passed in; past a run's end its text is "-" and Present is false.
TEST_F(CompareReadoutTest, EveryRunAtTheSameSecond) {
    const CompareLayout layout = Layout();
    struct Case {
        std::int64_t Second;
        std::string Position, A, B;
    };
    const std::vector<Case> cases = {
        {0, "00:00", "12,00 V", "11,50 V"},
        {99, "01:39", "11,01 V", "10,51 V"},
        {200, "03:20", "-", "9,50 V"},  // run A ended at 99 s
        {299, "04:59", "-", "8,51 V"},
    };
    for (const Case& c : cases) {
        const std::optional<CompareReadout> r =
            CompareReadoutAt(chart_, layout, Column(layout, c.Second), ',');
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Position, c.Second);
        EXPECT_EQ(r->PositionText, c.Position);
        ASSERT_EQ(r->Runs.size(), 2U);
        EXPECT_EQ(r->Runs[0].Text, c.A) << c.Second;
        EXPECT_EQ(r->Runs[1].Text, c.B) << c.Second;
        EXPECT_EQ(r->Runs[0].Present, c.A != "-");
    }
    // Columns outside the plot on either side give no readout at all.
    EXPECT_FALSE(CompareReadoutAt(chart_, layout, layout.Frame.Plot.Left - 1, '.'));
    EXPECT_FALSE(CompareReadoutAt(chart_, layout, layout.Frame.Plot.Right() + 1, '.'));
}

// Against capacity each run is read at the first sample reaching that capacity: 150 mAh is A's
// second 75 (1200 - 75 = 11.25 V) and B's second 150 (1150 - 150 = 10.00 V).
TEST_F(CompareReadoutTest, EveryRunAtTheSameCapacity) {
    chart_.SetView({CompareQuantity::Voltage, CompareAxis::Capacity});
    const CompareLayout layout = Layout();
    // The span is the largest final capacity, B's 299 mAh.
    EXPECT_EQ(layout.Frame.Span, 299);
    struct Case {
        std::int64_t Mah;
        std::string Position, A, B;
        std::size_t SampleA, SampleB;
    };
    const std::vector<Case> cases = {
        {0, "0 mAh", "12.00 V", "11.50 V", 0, 0},
        // A reaches 150 mAh at second 75, B at second 150: the first sample at that capacity.
        {150, "150 mAh", "11.25 V", "10.00 V", 75, 150},
        {198, "198 mAh", "11.01 V", "9.52 V", 99, 198},
        {250, "250 mAh", "-", "9.00 V", 0, 250},  // A gave 198 mAh
    };
    for (const Case& c : cases) {
        const std::optional<CompareReadout> r =
            CompareReadoutAt(chart_, layout, Column(layout, c.Mah), '.');
        ASSERT_TRUE(r);
        EXPECT_EQ(r->Position, c.Mah);
        EXPECT_EQ(r->PositionText, c.Position);
        EXPECT_EQ(r->Runs[0].Text, c.A) << c.Mah;
        EXPECT_EQ(r->Runs[1].Text, c.B) << c.Mah;
        // A's Sample is checked only while A is present; past its 198 mAh the case lists 0 and the
        // test does not compare it.
        if (r->Runs[0].Present) {
            EXPECT_EQ(r->Runs[0].Sample, c.SampleA);
        }
        EXPECT_EQ(r->Runs[1].Sample, c.SampleB);
    }
}

// The legend sits right of the plot and inside the 900-pixel width; the rounded vertical scale
// must take in B's lowest 8.51 V and the highest 12.00 V.
TEST_F(CompareReadoutTest, LayoutLeavesRoomForTheLegendAndRoundScales) {
    const CompareLayout layout = Layout();
    EXPECT_GT(layout.Legend.Width, 0);
    EXPECT_LT(layout.Frame.Plot.Right(), layout.Legend.Left);
    EXPECT_LE(layout.Legend.Right(), 900);
    EXPECT_TRUE(layout.TwoLineEntries);
    EXPECT_LE(layout.Y.Min, 8.51);  // B's lowest voltage
    EXPECT_GE(layout.Y.Max, 12.0);
    // Twelve runs in a low chart fall back to one line per entry.
    std::vector<CompareRun> twelve(12, MakeRun("Run", 10, 1200, 1));
    const CompareChart crowded(twelve);
    EXPECT_FALSE(LayoutCompareChart(crowded, {700, 300}, measure_).TwoLineEntries);
    // Capacity and current are read from zero.
    chart_.SetView({CompareQuantity::Capacity, CompareAxis::Time});
    EXPECT_DOUBLE_EQ(Layout().Y.Min, 0.0);
}

}  // namespace
}  // namespace volt
