/*
 * Computes fixed pixel positions for the parts of a graph window from constants; only the title
 * editor's place depends on the chart's size.
 */
#include "graph/graph_window_layout.h"

namespace volt {
namespace {

constexpr int kCellBarLeft = 582;
constexpr int kCellBarPitch = 8;
constexpr Size kCellBar{7, 21};
// The left edges of the three limit buttons, 20 pixels apart.
constexpr std::array<int, 3> kLimitButtonLeft = {684, 704, 724};
constexpr Size kLimitButton{16, 17};
constexpr int kTitleEditorBelowPlotTop = 20;

// Captions in small text, labels inside a bevel; capacity's label is wider. Everything ends
// before the small cell bars at x = 582.
constexpr std::array<ValueBarField, 5> kFields = {{
    {"TIME", {2, 8, 30, 14}, {34, 4, 65, 22}},
    {"Voltage", {102, 8, 46, 14}, {150, 4, 65, 22}},
    {"Current", {218, 8, 46, 14}, {266, 4, 65, 22}},
    {"Capacity", {334, 8, 52, 14}, {388, 4, 85, 22}},
    {"Temp", {476, 8, 34, 14}, {512, 4, 65, 22}},
}};

}  // namespace

const std::array<ValueBarField, 5>& ValueBarFields() noexcept {
    return kFields;
}

Rect ValueBarCellBar(int index) noexcept {
    // Bars are centred vertically in the 30-pixel value bar, at (30 - 21) / 2 = 4; index 5 gives x
    // = 582 + 40 = 622.
    return {kCellBarLeft + index * kCellBarPitch, (kValueBarHeight - kCellBar.Height) / 2,
            kCellBar.Width, kCellBar.Height};
}

Rect LimitButtonRect(int index) noexcept {
    // The index must be 0..2; the top is (30 - 17) / 2 = 6.
    return {kLimitButtonLeft[static_cast<std::size_t>(index)],
            (kValueBarHeight - kLimitButton.Height) / 2, kLimitButton.Width, kLimitButton.Height};
}

Point TitleEditorPlace(int chartClientWidth, int plotTop) noexcept {
    // A client width of 658 gives x = (658 - 273) / 2 = 192; a chart narrower than 273 pixels
    // gives a negative x.
    return {(chartClientWidth - kTitleEditorSize.Width) / 2, plotTop + kTitleEditorBelowPlotTop};
}

}  // namespace volt
