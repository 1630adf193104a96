#include "graph/graph_window_layout.h"

namespace volt {
namespace {

constexpr int kCellBarLeft = 582;
constexpr int kCellBarPitch = 8;
constexpr Size kCellBar{7, 21};
constexpr std::array<int, 3> kLimitButtonLeft = {684, 704, 724};
constexpr Size kLimitButton{16, 17};
constexpr int kTitleEditorBelowPlotTop = 20;

// Captions in 13-pixel text, labels inside a bevel; capacity's label is wider.
constexpr std::array<ValueBarField, 5> kFields = {{
    {"TIME", {4, 8, 34, 14}, {40, 4, 65, 22}},
    {"Voltage", {110, 8, 44, 14}, {156, 4, 65, 22}},
    {"Current", {226, 8, 44, 14}, {272, 4, 65, 22}},
    {"Capacity", {342, 8, 50, 14}, {394, 4, 85, 22}},
    {"Temp", {484, 8, 30, 14}, {514, 4, 65, 22}},
}};

}  // namespace

const std::array<ValueBarField, 5>& ValueBarFields() noexcept {
    return kFields;
}

Rect ValueBarCellBar(int index) noexcept {
    return {kCellBarLeft + index * kCellBarPitch, (kValueBarHeight - kCellBar.Height) / 2,
            kCellBar.Width, kCellBar.Height};
}

Rect LimitButtonRect(int index) noexcept {
    return {kLimitButtonLeft[static_cast<std::size_t>(index)],
            (kValueBarHeight - kLimitButton.Height) / 2, kLimitButton.Width, kLimitButton.Height};
}

Point TitleEditorPlace(int chartClientWidth, int plotTop) noexcept {
    return {(chartClientWidth - kTitleEditorSize.Width) / 2, plotTop + kTitleEditorBelowPlotTop};
}

}  // namespace volt
