#pragma once
// Where the parts of a graph window sit: the value bar across the top with its captions, value
// labels, cell bars and limit buttons, the chart below it, and the title editor placed on the
// chart when it opens.

#include <array>
#include <string_view>

#include "common/geometry.h"

namespace volt {

inline constexpr Size kGraphWindowSize{798, 469};  // pixels, a new window
// The smallest size at which the five readouts and a readable chart still show.
inline constexpr Size kGraphWindowMinimum{584, 320};
inline constexpr int kValueBarHeight = 30;  // pixels, ValueP

// The five readouts of ValueP, left to right: caption and value label (ccTime ... ccTemperature).
struct ValueBarField {
    std::string_view Caption;
    Rect CaptionRect;
    Rect LabelRect;
};
[[nodiscard]] const std::array<ValueBarField, 5>& ValueBarFields() noexcept;

// The twelve small cell bars c1..c12: 7 x 21 pixels, 8 pixels apart from x = 582.
[[nodiscard]] Rect ValueBarCellBar(int index) noexcept;  // index 0..11

// The limit-line buttons rlb, glb, plb (16 x 17 pictures).
[[nodiscard]] Rect LimitButtonRect(int index) noexcept;  // 0 voltage, 1 capacity, 2 temperature

inline constexpr Size kTitleEditorSize{273, 121};  // TitleEditP
inline constexpr int kTitleMaxTyped = 62;          // characters the editor accepts

// The title editor's top-left corner on the chart: centred across the chart's client width
// (truncated) and 20 pixels below the plot's top edge.
[[nodiscard]] Point TitleEditorPlace(int chartClientWidth, int plotTop) noexcept;

}  // namespace volt
