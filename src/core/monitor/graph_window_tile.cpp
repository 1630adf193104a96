#include "monitor/graph_window_tile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace volt {

std::vector<Rect> TileWindows(Size area, const WindowSizes& sizes, std::size_t count,
                              int scrollBarWidth) {
    std::vector<Rect> frames;
    if (count == 0) {
        return frames;
    }
    const std::int64_t windows = static_cast<std::int64_t>(count);
    const std::int64_t share = std::max(0, area.Height) / windows;
    const bool fits = share >= sizes.Minimum.Height;
    const int height = fits ? static_cast<int>(share) : sizes.Minimum.Height;
    const int room = fits ? area.Width : area.Width - scrollBarWidth;
    const int width = std::max(room, sizes.Minimum.Width);
    // Far beyond any screen the tops stop growing rather than overflow.
    const std::int64_t lastTop = std::numeric_limits<int>::max() - height;
    frames.reserve(count);
    for (std::int64_t i = 0; i < windows; ++i) {
        const auto top = static_cast<int>(std::min(i * height, lastTop));
        // The last strip of a fitting tile takes what the division left over.
        const int bottom =
            fits && i == windows - 1 ? std::max(area.Height, top + height) : top + height;
        frames.push_back({0, top, width, bottom - top});
    }
    return frames;
}

}  // namespace volt
