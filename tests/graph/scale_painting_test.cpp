// The painted scales on the recording canvas, to the pixel. The chart is 800 x 470: the plot's
// edges are Left 70, Top 40, Right 730, Bottom 440 (400 px high, 660 wide). The recorder's text
// is 5 px a character at 8 points and 6 px at 10 points.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/cgm_header.h"
#include "graph/plot_frame.h"
#include "graph/scale_painting.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

using test::DrawCommand;
using test::DrawnLine;
using test::DrawnText;
using test::DrawOp;
using test::RecordingCanvas;

// Four distinct colours, so each scale's drawing can be told apart from the others and from the
// black frame and time labels.
constexpr ScaleColors kColors{{200, 0, 0}, {0, 0, 200}, {0, 150, 0}, {150, 0, 150}};
constexpr Size kChart{800, 470};

// Tick numbers are 8-point text; the unit captions from Unit differ only in being 10-point with
// the flag set.
[[nodiscard]] Font Numbers(Color color) {
    return {8, FontUnit::Point, false, color};
}
[[nodiscard]] Font Unit(Color color) {
    return {10, FontUnit::Point, true, color};
}

// Every curve hidden; a case switches on what it shows.
[[nodiscard]] CgmHeader NoScales() {
    CgmHeader h;
    h.VoltageVisible = h.CurrentVisible = h.CapacityVisible = h.TemperatureVisible = kFlagOff;
    return h;
}

// Keeps only the text commands, in painting order, so tests can count and compare labels.
[[nodiscard]] std::vector<DrawCommand> Texts(const RecordingCanvas& canvas) {
    std::vector<DrawCommand> texts;
    for (const DrawCommand& c : canvas.Commands()) {
        if (c.Op == DrawOp::Text) {
            texts.push_back(c);
        }
    }
    return texts;
}

struct ScaleCase {
    const char* Name;
    CgmHeader Header;
    std::vector<DrawCommand> Expected;
};

// Each case lists some of the commands its painting must contain, each checked by EXPECT_DRAWS;
// the lists are not complete.
[[nodiscard]] std::vector<ScaleCase> ScaleCases() {
    std::vector<ScaleCase> cases;
    {
        CgmHeader h = NoScales();
        h.VoltageVisible = kFlagOn;
        h.VoltageMin = 1100;
        h.VoltageMax = 1600;
        const Color c = kColors.Voltage;
        // The voltage axis stands at x 30 with 4 px ticks to the left; each number starts at x 4,
        // 7 px above its tick row, so "16.0" at 5 px a character ends at 24, 2 px left of the
        // tick.
        cases.push_back(
            {"voltage 1100..1600",
             h,
             {DrawnLine({30, 40}, {30, 440}, {c}), DrawnText({24, 18}, "V", Unit(c)),
              DrawnLine({30, 40}, {26, 40}, {c}), DrawnText({4, 33}, "16.0", Numbers(c)),
              DrawnText({4, 433}, "11.0", Numbers(c)),
              DrawnLine({30, 360}, {26, 360}, {c}),  // f = 0.2: 80 px above Bottom
              DrawnText({4, 353}, "12.0", Numbers(c)), DrawnText({4, 193}, "14.0", Numbers(c))}});
    }
    {
        CgmHeader h = NoScales();
        h.CurrentVisible = kFlagOn;
        h.Mode = 1;
        h.CurrentMax = 2500;
        const Color c = kColors.Current;
        // The current axis is at x 68, just left of the plot's Left 70. Mode 1 shows the unit as
        // "-A" and mode 2 as "A". The middle tick at 240 is half the range, 1.25.
        cases.push_back(
            {"current 0..2500 in discharge",
             h,
             {DrawnLine({68, 40}, {68, 440}, {c}), DrawnText({58, 18}, "-A", Unit(c)),
              DrawnLine({68, 240}, {64, 240}, {c}), DrawnText({42, 33}, "2.50", Numbers(c)),
              DrawnText({42, 433}, "0.00", Numbers(c)), DrawnText({42, 233}, "1.25", Numbers(c))}});
        h.Mode = 2;
        cases.push_back({"current in a charge", h, {DrawnText({64, 18}, "A", Unit(c))}});
    }
    {
        CgmHeader h = NoScales();
        h.CapacityVisible = kFlagOn;
        h.CapacityMax = 9999;
        const Color c = kColors.Capacity;
        // Capacity sits right of the plot at x 732 with ticks out to 736 and numbers from 738;
        // 9999 still shows mAh, and 12500 switches to whole Ah.
        cases.push_back(
            {"capacity 0..9999",
             h,
             {DrawnLine({732, 40}, {732, 440}, {c}), DrawnText({732, 18}, "mAh", Unit(c)),
              DrawnLine({732, 40}, {736, 40}, {c}), DrawnText({738, 33}, "9999", Numbers(c)),
              DrawnText({738, 433}, "0", Numbers(c))}});
        h.CapacityMax = 12500;
        // 3125 mAh is a quarter of the range, so its tick sits at row 340 and 3.125 Ah prints as
        // 3.
        cases.push_back(
            {"capacity 0..12500: 12.5 rounds to the even 12",
             h,
             {DrawnText({732, 18}, "Ah", Unit(c)), DrawnText({738, 33}, "12", Numbers(c)),
              DrawnText({738, 433}, "0", Numbers(c)),
              DrawnText({738, 333}, "3", Numbers(c))}});  // 3125 mAh
        h.CapacityMax = 13500;
        cases.push_back({"capacity 0..13500", h, {DrawnText({738, 33}, "14", Numbers(c))}});
    }
    {
        CgmHeader h = NoScales();
        h.TemperatureVisible = kFlagOn;
        h.Fahrenheit = 1;
        h.TemperatureMin = 32;
        h.TemperatureMax = 90;
        const Color c = kColors.Temperature;
        // Temperature stands at x 770; the unit reads F when Fahrenheit is 1 and C when it is 0.
        cases.push_back(
            {"Fahrenheit 32..90",
             h,
             {DrawnLine({770, 40}, {770, 440}, {c}), DrawnText({770, 18}, "F", Unit(c)),
              DrawnLine({770, 440}, {774, 440}, {c}), DrawnText({776, 33}, "90", Numbers(c)),
              DrawnText({776, 433}, "32", Numbers(c))}});
        h.Fahrenheit = 0;
        cases.push_back({"Celsius", h, {DrawnText({770, 18}, "C", Unit(c))}});
    }
    return cases;
}

TEST(PaintScales, ThePartsOfEachScaleStandAtTheirPixels) {
    for (const ScaleCase& c : ScaleCases()) {
        SCOPED_TRACE(c.Name);
        RecordingCanvas canvas;
        // Every case paints the same frame of 100 points with '.' as the separator.
        PaintScales(canvas, MakePlotFrame(kChart, 100, true), c.Header, kColors, '.');
        for (const DrawCommand& expected : c.Expected) {
            EXPECT_DRAWS(canvas, expected);
        }
    }
}

TEST(PaintScales, NumbersTakeTheUsersDecimalSeparator) {
    CgmHeader h = NoScales();
    h.VoltageVisible = h.CurrentVisible = kFlagOn;
    h.VoltageMin = 1100;
    h.VoltageMax = 1600;
    h.CurrentMax = 2500;
    RecordingCanvas canvas;
    // The positions match the cases above; only the separator in the numbers changes.
    PaintScales(canvas, MakePlotFrame(kChart, 100, true), h, kColors, ',');
    EXPECT_DRAWS(canvas, DrawnText({4, 353}, "12,0", Numbers(kColors.Voltage)));
    EXPECT_DRAWS(canvas, DrawnText({42, 233}, "1,25", Numbers(kColors.Current)));
}

// Frame lines first; then the scales current, voltage, capacity, temperature, each with its
// tick rows Top, Bottom and the fractions ascending; then the time labels in black.
TEST(PaintScales, PaintsInTheOrderOfItsSteps) {
    CgmHeader h;
    // A default header shows all four scales; giving each a max of 100 keeps their ticks
    // comparable.
    h.VoltageMax = h.CurrentMax = h.CapacityMax = h.TemperatureMax = 100;
    RecordingCanvas canvas;
    PaintScales(canvas, MakePlotFrame(kChart, 100, true), h, kColors, '.');
    const auto& commands = canvas.Commands();
    ASSERT_GE(commands.size(), 2U);
    // The frame is drawn first: the top edge, then the right edge, both black.
    EXPECT_TRUE(test::Matches(commands[0], DrawnLine({70, 40}, {730, 40}, {kBlack})));
    EXPECT_TRUE(test::Matches(commands[1], DrawnLine({730, 40}, {730, 440}, {kBlack})));

    struct Scale {
        Color Colour;
        std::vector<int> TickRows;
    };
    // Current and capacity tick at quarters, voltage and temperature at fifths; rows fall as the
    // fraction rises because y grows downward.
    const std::vector<Scale> expected = {{kColors.Current, {40, 440, 340, 240, 140}},
                                         {kColors.Voltage, {40, 440, 360, 280, 200, 120}},
                                         {kColors.Capacity, {40, 440, 340, 240, 140}},
                                         {kColors.Temperature, {40, 440, 360, 280, 200, 120}}};
    std::vector<Scale> painted;
    std::size_t firstTimeLabel = commands.size();
    // Coloured lines are grouped by runs of one colour; a black line is a time-label tick, and any
    // coloured line after the first black one fails.
    for (std::size_t i = 2; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.Op != DrawOp::Line) {
            continue;
        }
        if (c.Pen.Color == kBlack) {
            firstTimeLabel = std::min(firstTimeLabel, i);
            continue;
        }
        EXPECT_LT(i, firstTimeLabel) << "a scale after the time labels";
        if (painted.empty() || painted.back().Colour != c.Pen.Color) {
            painted.push_back({c.Pen.Color, {}});
        }
        if (c.Points[0].Y == c.Points[1].Y) {  // a tick; the scale's axis line is vertical
            painted.back().TickRows.push_back(c.Points[0].Y);
        }
    }
    ASSERT_EQ(painted.size(), expected.size());
    for (std::size_t s = 0; s < expected.size(); ++s) {
        EXPECT_EQ(painted[s].Colour, expected[s].Colour) << "scale " << s;
        EXPECT_EQ(painted[s].TickRows, expected[s].TickRows) << "scale " << s;
    }
    // At least one time-label tick must have been painted.
    EXPECT_LT(firstTimeLabel, commands.size());
}

TEST(PaintScales, HiddenCurvesTakeTheirScalesAlong) {
    CgmHeader h;
    h.VoltageVisible = kFlagOff;
    RecordingCanvas withoutVoltage;
    PaintScales(withoutVoltage, MakePlotFrame(kChart, 100, true), h, kColors, '.');
    // Voltage draws nothing at all, neither its axis line, ticks, numbers nor unit.
    EXPECT_NO_DRAWING_IN(withoutVoltage, kColors.Voltage);
    EXPECT_TRUE(withoutVoltage.DrawsIn(kColors.Current));
    EXPECT_TRUE(withoutVoltage.DrawsIn(kColors.Temperature));

    // All four curves hidden while a limit line is shown: the frame and the time labels only.
    RecordingCanvas limitLineOnly;
    // The frame still has a series shown, so the time labels stay: the end label and five more
    // make 6 texts.
    PaintScales(limitLineOnly, MakePlotFrame(kChart, 100, true), NoScales(), kColors, '.');
    for (const DrawCommand& c : limitLineOnly.Commands()) {
        EXPECT_EQ(c.Op == DrawOp::Text ? c.Font.Color : c.Pen.Color, kBlack) << test::Describe(c);
    }
    EXPECT_EQ(Texts(limitLineOnly).size(), 6U);

    // Nothing shown to convert with: the frame's two lines and nothing else.
    RecordingCanvas nothingShown;
    // With the frame's series-shown flag false, even a default header with every scale on paints
    // only the frame.
    PaintScales(nothingShown, MakePlotFrame(kChart, 100, false), CgmHeader{}, kColors, '.');
    ASSERT_EQ(nothingShown.Commands().size(), 2U) << nothingShown.Listing();
}

TEST(PaintScales, TimeLabels) {
    struct Case {
        const char* Name;
        Size Chart;
        std::size_t Points;
        std::vector<DrawCommand> Labels;  // every text, in order
    };
    const Font black = Numbers(kBlack);
    // The end label comes first at the plot's right, then one per fifth of the width, 132 px apart
    // on 660 px. Each time is the index under that pixel, rounded: 100 points span 99 s, so the
    // fifths are 19.8, 39.6, 59.4 and 79.2, shown as 20, 40, 59 and 79.
    const std::vector<Case> cases = {
        {"an hour on 660 px",
         kChart,
         3601,
         {DrawnText({718, 446}, "1:00:00", black), DrawnText({58, 446}, "00:00", black),
          DrawnText({190, 446}, "12:00", black), DrawnText({322, 446}, "24:00", black),
          DrawnText({454, 446}, "36:00", black), DrawnText({586, 446}, "48:00", black)}},
        {"a run of 100 samples ends at 99 s",
         kChart,
         100,
         {DrawnText({718, 446}, "01:39", black), DrawnText({58, 446}, "00:00", black),
          DrawnText({190, 446}, "00:20", black), DrawnText({322, 446}, "00:40", black),
          DrawnText({454, 446}, "00:59", black), DrawnText({586, 446}, "01:19", black)}},
        {"a plot 3 px wide: only the first of equal labels",
         {143, 470},
         100,
         {DrawnText({61, 446}, "01:39", black), DrawnText({58, 446}, "00:00", black),
          DrawnText({59, 446}, "00:33", black), DrawnText({60, 446}, "01:06", black)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        RecordingCanvas canvas;
        PaintScales(canvas, MakePlotFrame(c.Chart, c.Points, true), NoScales(), kColors, '.');
        const std::vector<DrawCommand> texts = Texts(canvas);
        // The counts are compared first, so the pairwise loop below never reads past either list.
        ASSERT_EQ(texts.size(), c.Labels.size()) << canvas.Listing();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_TRUE(test::Matches(texts[i], c.Labels[i])) << test::Describe(texts[i]);
            // Each label has its tick from Bottom 4 px down, 12 px right of the text.
            const Point at = c.Labels[i].Points[0];
            // For example, "00:00" at x 58 has its tick at x 70, the plot's left edge, and the end
            // label at 718 has its tick at 730, the right edge.
            EXPECT_DRAWS(canvas, DrawnLine({at.X + 12, 440}, {at.X + 12, 444}, {kBlack}));
        }
    }
}

}  // namespace
}  // namespace volt
