#pragma once
// Tile: the graph windows in horizontal strips, one above the other in their order, each across
// the document area. A strip is never lower than a window's minimum: where the area is too short
// for all of them at that height, the strips take the minimum and run on below the area, which
// then scrolls, and the vertical scroll bar's width is left free beside them. Frames in pixels
// of the area.

#include <cstddef>
#include <vector>

#include "common/geometry.h"
#include "monitor/graph_window_placement.h"

namespace volt {

[[nodiscard]] std::vector<Rect> TileWindows(Size area, const WindowSizes& sizes, std::size_t count,
                                            int scrollBarWidth);

}  // namespace volt
