#pragma once
// Where the graph windows go in the main window's document area. A new window takes its usual
// size where the area allows it, never less than its minimum, and the first free spot from the
// area's top-left corner; where no spot is free it cascades from that corner, within the area.
// Cascade lays every window out on that same diagonal. Sizes and places are the windows' outer
// frames, in pixels of the area.

#include <cstddef>
#include <span>
#include <vector>

#include "common/geometry.h"

namespace volt {

inline constexpr int kCascadeStep = 24;  // pixels between successive windows, right and down

struct WindowSizes {
    Size Preferred;
    Size Minimum;
};

[[nodiscard]] Rect PlaceNewWindow(Size area, const WindowSizes& sizes, std::span<const Rect> open);

// Geometry of count windows cascaded, the first at the top-left corner (in front last).
[[nodiscard]] std::vector<Rect> CascadeWindows(Size area, const WindowSizes& sizes,
                                               std::size_t count);

}  // namespace volt
