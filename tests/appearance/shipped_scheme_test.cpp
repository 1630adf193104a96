// The colour table the program ships, read against what every element is drawn on: each text
// at 4.5:1 or more, each curve, scale and limit line at 3:1 or more against the chart, and four
// curve colours that cannot be mistaken for one another. The three apply tables say which entry
// paints what; text_backdrops.h says what the texts without a background of their own stand on.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "appearance/cell_colors.h"
#include "appearance/color_scheme.h"
#include "appearance/contrast.h"
#include "appearance/graph_colors.h"
#include "appearance/main_colors.h"
#include "appearance/text_backdrops.h"
#include "graph/chart_painting.h"
#include "graph/scale_painting.h"
#include "monitor/monitor_view.h"
#include "monitor/top_panel_layout.h"

namespace volt {
namespace {

// Pairs a window's name, used only in failure traces, with the apply table that says which colour
// entry paints which element of that window.
struct NamedTable {
    const char* Window;
    std::span<const ColorAssignment> Steps;
};
// These are the three apply tables the text check walks. A table left out here goes unchecked.
const std::array<NamedTable, 3> kTables{{{"main window", kMainColorAssignments},
                                         {"graph window", kGraphColorAssignments},
                                         {"cell view", kCellColorAssignments}}};

// Gives each test a fresh ColorScheme, read from the shipped colour file before the test body
// runs.
class ShippedScheme : public ::testing::Test {
  protected:
    void SetUp() override { Load(scheme); }
    static void Load(ColorScheme& scheme);
    ColorScheme scheme;
};

// Reads the colour file from the source tree named in the environment. When the variable is
// missing or the load fails, the test is marked failed but goes on with the scheme as it was.
void ShippedScheme::Load(ColorScheme& scheme) {
    const char* source = std::getenv("VOLT_SOURCE_DIR");
    EXPECT_NE(source, nullptr) << "VOLT_SOURCE_DIR names the source tree";
    if (source != nullptr) {
        const std::filesystem::path file =
            std::filesystem::path(source) / "resources" / "data" / "UserColor.dat";
        EXPECT_TRUE(LoadUserColors(scheme, file)) << file;
    }
}

// Finds the entry a text stands on. This is the background the table gives that element if it has
// one; otherwise it is the background of the element that text_backdrops.h says the text sits on,
// looked up in the same table. Returns nullopt when neither knows the text.
std::optional<int> BackdropEntry(std::span<const ColorAssignment> table, std::string_view text) {
    if (const auto own = BackgroundEntryOf(table, text)) {
        return own;
    }
    for (const TextBackdrop& backdrop : kTextBackdrops) {
        if (backdrop.Text == text) {
            return BackgroundEntryOf(table, backdrop.Backdrop);
        }
    }
    return std::nullopt;
}

// CIE 1976 colour difference in L*a*b* (D65): above 40 two colours are told apart at a glance.
double Difference(Color a, Color b) {
    // Converts an 8-bit sRGB colour to L*a*b*. Each channel is linearised, mixed to XYZ, X and Z
    // are scaled by the D65 white so that white maps to 1, and then the cube-root curve is
    // applied.
    const auto lab = [](Color c) {
        const auto lin = [](std::uint8_t v) {
            const double x = v / 255.0;
            // This is the sRGB transfer curve: a linear segment for small values and a 2.4 power
            // above.
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        const double r = lin(c.R), g = lin(c.G), bl = lin(c.B);
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
        const auto f = [](double t) {
            // Below the threshold, a straight line replaces the cube root, so near-black values
            // get no steep slope.
            return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
        };
        return std::array<double, 3>{116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
    };
    const auto p = lab(a), q = lab(b);
    // Euclidean distance between the two triples; for example, black against white gives about
    // 100, almost all of it from L*.
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

TEST_F(ShippedScheme, EveryTextOfTheApplyTablesReadsOnWhatItStandsOn) {
    int texts = 0;
    for (const NamedTable& table : kTables) {
        for (const ColorAssignment& step : table.Steps) {
            if (step.Property != ColorProperty::TextColor) {
                continue;
            }
            SCOPED_TRACE(std::string(table.Window) + ": " + std::string(step.Element));
            const auto backdrop = BackdropEntry(table.Steps, step.Element);
            // ASSERT ends the whole test at the first text with no known backdrop, so a new text
            // needs a background in its table or an entry in text_backdrops.h.
            ASSERT_TRUE(backdrop.has_value()) << "no backdrop known for this text";
            EXPECT_GE(ContrastRatio(scheme.Get(step.Entry), scheme.Get(*backdrop)), kTextContrast)
                << "entry " << step.Entry << " on entry " << *backdrop;
            ++texts;
        }
    }
    // Keeps the loops from passing with nothing checked, for example if no step had the TextColor
    // property.
    EXPECT_GT(texts, 40);
}

// These texts take their ink from constants in the painting code rather than from the apply
// tables; each is paired with the surface it is drawn on.
TEST_F(ShippedScheme, TheTextsTheWindowsColourThemselvesRead) {
    const Color chart = scheme.Get(kGraphBackground);
    struct Case {
        std::string_view What;
        Color Ink;
        Color Backdrop;
    };
    const Case cases[] = {
        {"chart title", kTitleFont.Color, chart},
        {"time labels", kTimeLabelColor, chart},
        {"voltage scale numbers", scheme.Get(kVoltageColor), chart},
        {"current scale numbers", scheme.Get(kCurrentColor), chart},
        {"capacity scale numbers", scheme.Get(kCapacityColor), chart},
        {"temperature scale numbers", scheme.Get(kTemperatureColor), chart},
        {kReadoutCaptionText.What, scheme.Get(kReadoutCaptionText.Ink),
         scheme.Get(kReadoutCaptionText.Backdrop)},
        {"selected channel caption", kChannelCaptionColor, scheme.Get(kSelectChannel)},
        {"other channel caption", kChannelCaptionColor, scheme.Get(kUnSelectedChannel)},
        {"RUN on", kRunOnFont, scheme.Get(kRunOn)},
        {"RUN off", kRunOffFont, scheme.Get(kRunOff)},
    };
    for (const Case& c : cases) {
        EXPECT_GE(ContrastRatio(c.Ink, c.Backdrop), kTextContrast) << c.What;
    }
}

TEST_F(ShippedScheme, GaugeFacesAndTheCellGroupTakeAnInkThatReads) {
    int faces = 0;
    for (const ColorAssignment& step : kMainColorAssignments) {
        if (step.Property == ColorProperty::GaugeFace) {
            const Color face = scheme.Get(step.Entry);
            // Whatever ink ReadableInkOn picks must reach text contrast on that face.
            EXPECT_GE(ContrastRatio(ReadableInkOn(face), face), kTextContrast) << step.Element;
            ++faces;
        }
    }
    // There are exactly six gauge faces, so adding or removing one in the main table must change
    // this count.
    EXPECT_EQ(faces, 6);
    // The cell group's face is found by the group's name in the main table.
    const auto cellFace = BackgroundEntryOf(kMainColorAssignments, kCellGroup.Name);
    ASSERT_TRUE(cellFace.has_value());
    EXPECT_GE(ContrastRatio(ReadableInkOn(scheme.Get(*cellFace)), scheme.Get(*cellFace)),
              kTextContrast);
}

TEST_F(ShippedScheme, CurvesScalesAndLimitLinesStandOutOfTheChartAndTheCapacityArea) {
    const Color chart = scheme.Get(kGraphBackground);
    const Color area = scheme.Get(kCapacityArea);
    for (const ColorAssignment& step : kGraphColorAssignments) {
        // The capacity area is itself a SeriesColor step but serves as a filled background for the
        // others, so it is skipped rather than compared with itself.
        if (step.Property != ColorProperty::SeriesColor || step.Entry == kCapacityArea) {
            continue;
        }
        EXPECT_GE(ContrastRatio(scheme.Get(step.Entry), chart), kLineContrast) << step.Element;
        // The lines cross the capacity area, which is painted first.
        EXPECT_GE(ContrastRatio(scheme.Get(step.Entry), area), kLineContrast) << step.Element;
    }
    // The plot edge and axis lines are fixed colours drawn directly on the chart.
    EXPECT_GE(ContrastRatio(kPlotEdgeColor, chart), kLineContrast);
    EXPECT_GE(ContrastRatio(kAxisLineColor, chart), kLineContrast);
}

TEST_F(ShippedScheme, TheFourCurvesDifferClearly) {
    const std::array<int, 4> curves{kVoltageColor, kCurrentColor, kCapacityColor,
                                    kTemperatureColor};
    // Each unordered pair is checked once, so four curves give six comparisons.
    for (std::size_t i = 0; i < curves.size(); ++i) {
        for (std::size_t j = i + 1; j < curves.size(); ++j) {
            EXPECT_GE(Difference(scheme.Get(curves[i]), scheme.Get(curves[j])), 40.0)
                << "entries " << curves[i] << " and " << curves[j];
        }
    }
}

// Pins ContrastRatio and ReadableInkOn to fixed values, independent of the shipped file.
TEST(Contrast, KnownRatiosAndAnInkThatReadsOnAnyFace) {
    EXPECT_NEAR(ContrastRatio(kBlack, kWhite), 21.0, 1e-9);
    // The ratio does not depend on the order of its arguments.
    EXPECT_NEAR(ContrastRatio(kWhite, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Color{0x77, 0x77, 0x77}, kWhite), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(Color{0xFF, 0, 0}, kWhite), 4.0, 0.01);
    EXPECT_EQ(ReadableInkOn(Color{0x0B, 0x16, 0x26}), kWhite);
    EXPECT_EQ(ReadableInkOn(Color{0xC0, 0xC0, 0xC0}), kBlack);
    // Sweeps grey, pure red, pure green and pure blue faces from 0 to 255 in steps of 5, which is
    // 52 levels for each.
    for (int v = 0; v < 256; v += 5) {
        for (const Color face :
             {Color{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v),
                    static_cast<std::uint8_t>(v)},
              Color{static_cast<std::uint8_t>(v), 0, 0}, Color{0, static_cast<std::uint8_t>(v), 0},
              Color{0, 0, static_cast<std::uint8_t>(v)}}) {
            EXPECT_GE(ContrastRatio(ReadableInkOn(face), face), kTextContrast)
                << int{face.R} << "," << int{face.G} << "," << int{face.B};
        }
    }
}

}  // namespace
}  // namespace volt
