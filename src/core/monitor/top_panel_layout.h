#pragma once
// Where everything of the top panel sits: the groups in pixels of the panel (145 high, across
// the window), and the parts of a group in pixels of the group. Each group carries a small
// title strip, the title panel ttlNp holding the title tlN.

#include <array>
#include <cstddef>
#include <string_view>

#include "common/geometry.h"

namespace volt {

inline constexpr int kTopPanelHeight = 145;  // px

struct PanelGroup {
    std::string_view Name;   // the group's component
    Rect Bounds;             // in the panel
    int TitleIndex = 0;      // N of ttlNp / tlN; 0: no title strip
    std::string_view Title;  // text of the title strip
};

inline constexpr PanelGroup kCanvasGroup{"SCanvas", {1, 1, 1013, 144}, 0, ""};
inline constexpr PanelGroup kLogoGroup{"UserLogo", {8, 8, 108, 72}, 0, ""};
inline constexpr PanelGroup kLinkGroup{"fm2", {8, 88, 53, 50}, 2, "Link"};
inline constexpr PanelGroup kRunGroup{"fm1", {64, 88, 53, 50}, 1, "RUN"};
inline constexpr PanelGroup kChannel1Group{"fm3", {128, 9, 31, 69}, 3, "CH"};
inline constexpr PanelGroup kChannel2Group{"fm4", {128, 85, 31, 53}, 0, ""};
inline constexpr PanelGroup kStatus1Group{"fm5", {160, 8, 98, 70}, 4, "Status"};
inline constexpr PanelGroup kStatus2Group{"fm6", {160, 84, 99, 54}, 0, ""};
inline constexpr PanelGroup kCellGroup{"fm12", {752, 8, 145, 130}, 12, "Individual Voltage"};
// Shown only while RUN is off, over the channel buttons and status boxes; it carries two titled
// boxes, "Status" (ttl5p) and "Battery Type" (ttl6p).
inline constexpr PanelGroup kLiveOnGroup{"LiveOnPanel", {128, 8, 133, 132}, 5, "Status"};
inline constexpr int kLiveOnBatteryTitleIndex = 6;
inline constexpr std::string_view kLiveOnBatteryTitle = "Battery Type";

// A gauge group: title strip, the dial and below it the value panel valueNp with its label.
struct GaugeGroup {
    PanelGroup Group;
    std::string_view Gauge;
    std::string_view ValuePanel;
    std::string_view Label;
};

// The five value gauges in the order of ValueGauge, then the time gauge.
inline constexpr std::array<GaugeGroup, 6> kGaugeGroups = {{
    {{"fm7", {267, 8, 90, 130}, 7, "Voltage"}, "ggVoltage", "value1p", "glVoltage"},
    {{"fm8", {358, 8, 100, 130}, 8, "Current"}, "ggCurrent", "value2p", "glCurrent"},
    {{"fm9", {459, 8, 100, 130}, 9, "Capacity"}, "ggCapacity", "value3p", "glCapacity"},
    {{"fm10", {560, 8, 100, 130}, 10, "Temperature"}, "ggTemperature", "value4p", "glTemperature"},
    {{"fm14", {908, 8, 100, 130}, 13, "Input Voltage"},
     "ggInputVoltage",
     "value6p",
     "glInputVoltage"},
    {{"fm11", {661, 8, 90, 130}, 11, "Time"}, "ggTime", "value5p", "glDuration"},
}};
inline constexpr std::size_t kTimeGaugeGroup = 5;

// Parts of a group, in pixels of the group.

[[nodiscard]] constexpr Rect TitleStripRect(Size group) noexcept {
    return {2, 2, group.Width - 4, 14};
}

// Below the title strip, or the whole group inside its border when it has none.
[[nodiscard]] constexpr Rect ContentRect(const PanelGroup& group) noexcept {
    const int top = group.TitleIndex != 0 ? 18 : 2;
    return {2, top, group.Bounds.Width - 4, group.Bounds.Height - top - 2};
}

[[nodiscard]] constexpr Rect GaugeRect(Size group) noexcept {
    return {2, 18, group.Width - 4, 86};
}
[[nodiscard]] constexpr Rect ValuePanelRect(Size group) noexcept {
    return {2, 106, group.Width - 4, 22};
}

// The status text above the battery type, splitting the group's content.
[[nodiscard]] constexpr Rect StatusTextRect(const PanelGroup& group) noexcept {
    const Rect content = ContentRect(group);
    return {content.Left, content.Top, content.Width, (content.Height - 2) / 2};
}
[[nodiscard]] constexpr Rect BatteryTypeRect(const PanelGroup& group) noexcept {
    const Rect status = StatusTextRect(group);
    const Rect content = ContentRect(group);
    return {content.Left, status.Bottom() + 2, content.Width,
            content.Bottom() - status.Bottom() - 2};
}

// LiveOnPanel: lbStatus under its title, then the "Battery Type" strip and lbBatType.
inline constexpr Rect kLiveOnStatusRect{2, 18, 129, 45};
inline constexpr Rect kLiveOnBatteryTitleRect{2, 67, 129, 14};
inline constexpr Rect kLiveOnBatteryRect{2, 83, 129, 47};

// The cell group: a column of scale marks, then twelve bars with their numbers underneath.
inline constexpr int kCellBarTop = 20;
inline constexpr int kCellBarHeight = 100;  // two pixels a step
inline constexpr int kCellBarWidth = 8;
inline constexpr int kCellBarPitch = 10;
inline constexpr int kCellBarLeft = 24;

[[nodiscard]] constexpr Rect CellBarRect(std::size_t cell) noexcept {
    return {kCellBarLeft + kCellBarPitch * static_cast<int>(cell), kCellBarTop, kCellBarWidth,
            kCellBarHeight};
}
[[nodiscard]] constexpr Rect CellNumberRect(std::size_t cell) noexcept {
    const Rect bar = CellBarRect(cell);
    return {bar.Left - 1, bar.Bottom(), kCellBarPitch, 9};
}

struct ScaleMark {
    std::string_view Text;
    Rect Bounds;  // right-aligned text beside the height it marks
};
inline constexpr std::array<ScaleMark, 4> kCellScaleMarks = {{
    {"100", {1, kCellBarTop - 4, 21, 9}},
    {"50", {1, kCellBarTop + kCellBarHeight / 2 - 4, 21, 9}},
    {"0", {1, kCellBarTop + kCellBarHeight - 9, 21, 9}},
    {"%", {1, kCellBarTop + kCellBarHeight + 1, 21, 9}},
}};

}  // namespace volt
