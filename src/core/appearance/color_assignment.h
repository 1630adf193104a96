#pragma once
// One step of an apply operation: which element of a window takes which colour entry, and as
// what. The windows walk their table in order and look each element up by its component name,
// so the tables are the whole story of which entry paints what (main_colors.h, graph_colors.h,
// cell_colors.h).

#include <optional>
#include <span>
#include <string_view>

namespace volt {

enum class ColorProperty {
    Background,
    GaugeFace,
    TextColor,
    BoldFont,     // takes no entry: the text is made bold
    SeriesColor,  // a chart series' own colour; the element is the series' title
};

// The entry of a step that reads none (BoldFont).
inline constexpr int kNoColorEntry = 0;

struct ColorAssignment {
    std::string_view Element;  // the component's name
    ColorProperty Property;
    int Entry;
};

// The entry a table paints the element's background with, if it does.
[[nodiscard]] constexpr std::optional<int> BackgroundEntryOf(std::span<const ColorAssignment> table,
                                                             std::string_view element) noexcept {
    std::optional<int> entry;
    for (const ColorAssignment& step : table) {
        if (step.Element == element && (step.Property == ColorProperty::Background ||
                                        step.Property == ColorProperty::GaugeFace)) {
            entry = step.Entry;
        }
    }
    return entry;
}

}  // namespace volt
