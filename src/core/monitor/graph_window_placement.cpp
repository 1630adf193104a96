/*
 * Places graph windows in the document area. PlaceNewWindow sizes a window with Fit and scans a
 * grid of kCascadeStep cells, row by row, for a spot that overlaps no open frame. Failing that, it
 * walks the cascade's corners for one that no open window's top-left occupies. When every corner
 * is taken, it picks a corner from the count of open windows. CascadeWindows shrinks the size so
 * the diagonal fits, and repeats the corners when there are more windows than corners.
 */
#include "monitor/graph_window_placement.h"

#include <algorithm>

namespace volt {

namespace {

int Fit(int preferred, int minimum, int room) {
    // The minimum wins over the room. Preferred 600, minimum 400 and room 300 give 400, so a
    // window can be larger than the area.
    return std::max(minimum, std::min(preferred, room));
}

bool Overlap(const Rect& a, const Rect& b) {
    // The rectangles are half-open, so frames that only touch at an edge do not overlap.
    return a.Left < b.Right() && b.Left < a.Right() && a.Top < b.Bottom() && b.Top < a.Bottom();
}

// The cascade's corners go down the diagonal and, where the area is too short or too narrow for
// that, along the edge that still has room: every corner differs and the window stays inside.
int LastStep(Size area, Size window) {
    const int across = (area.Width - window.Width) / kCascadeStep;
    const int down = (area.Height - window.Height) / kCascadeStep;
    return std::max({0, across, down});
}

Point Corner(Size area, Size window, int step) {
    const int along = step * kCascadeStep;
    // Area 600 by 300 and window 400 by 200 give a last step of 8; step 8 lands at (192, 100),
    // with y held at the bottom edge.
    return {std::clamp(along, 0, std::max(0, area.Width - window.Width)),
            std::clamp(along, 0, std::max(0, area.Height - window.Height))};
}

}  // namespace

Rect PlaceNewWindow(Size area, const WindowSizes& sizes, std::span<const Rect> open) {
    const Size size{Fit(sizes.Preferred.Width, sizes.Minimum.Width, area.Width),
                    Fit(sizes.Preferred.Height, sizes.Minimum.Height, area.Height)};
    for (int top = 0; top + size.Height <= area.Height; top += kCascadeStep) {
        for (int left = 0; left + size.Width <= area.Width; left += kCascadeStep) {
            const Rect spot{left, top, size.Width, size.Height};
            if (std::none_of(open.begin(), open.end(),
                             [&spot](const Rect& r) { return Overlap(spot, r); })) {
                return spot;
            }
        }
    }
    const int last = LastStep(area, size);
    for (int step = 0; step <= last; ++step) {
        const Point corner = Corner(area, size, step);
        if (std::none_of(open.begin(), open.end(),
                         [corner](const Rect& r) { return r.TopLeft() == corner; })) {
            return {corner.X, corner.Y, size.Width, size.Height};
        }
    }
    // With every corner taken, the step cycles with the number of open windows, modulo the corner
    // count.
    const int step = static_cast<int>(open.size() % static_cast<std::size_t>(last + 1));
    const Point corner = Corner(area, size, step);
    return {corner.X, corner.Y, size.Width, size.Height};
}

std::vector<Rect> CascadeWindows(Size area, const WindowSizes& sizes, std::size_t count) {
    std::vector<Rect> frames;
    if (count == 0) {
        return frames;
    }
    // The windows shrink, down to their minimum, so that the whole diagonal fits.
    const int offset = static_cast<int>(std::min<std::size_t>(count - 1, 1000)) * kCascadeStep;
    const Size size{Fit(sizes.Preferred.Width, sizes.Minimum.Width, area.Width - offset),
                    Fit(sizes.Preferred.Height, sizes.Minimum.Height, area.Height - offset)};
    const auto steps = static_cast<std::size_t>(LastStep(area, size)) + 1;
    frames.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Point corner = Corner(area, size, static_cast<int>(i % steps));
        frames.push_back({corner.X, corner.Y, size.Width, size.Height});
    }
    return frames;
}

}  // namespace volt
