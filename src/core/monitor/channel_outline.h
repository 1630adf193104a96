#pragma once
// The outline that the paint box SCanvas draws behind the channel buttons, the status boxes and
// the gauges: a frame divided into an upper box (channel 1's status) and a lower box (channel
// 2's), and while RUN is on a highlight that joins the selected channel's box to the readout.

#include <array>
#include <vector>

#include "appearance/color_scheme.h"
#include "common/geometry.h"

namespace volt {

// In pixels of SCanvas: P0..P2 along the top, P3/P4 where the two status boxes meet, P5..P7
// along the bottom.
inline constexpr std::array<Point, 8> OutlinePoints = {{
    {123, 3},
    {262, 3},
    {900, 3},
    {123, 80},
    {262, 80},
    {123, 142},
    {262, 142},
    {900, 142},
}};

inline constexpr int kOutlinePenWidth = 4;  // px, solid

// One polyline of the outline, in the colour of a scheme entry read when it is painted.
struct OutlineStroke {
    int ColorEntry = kGuageBackground;
    std::vector<Point> Path;

    friend bool operator==(const OutlineStroke&, const OutlineStroke&) = default;
};

struct ChannelOutlineLook {
    int PenWidth = kOutlinePenWidth;
    std::vector<OutlineStroke> Strokes;  // in painting order

    friend bool operator==(const ChannelOutlineLook&, const ChannelOutlineLook&) = default;
};

// The frame and its two dividing lines in "GuageBackground"; with RUN on, the closed highlight
// path of the selected channel (0 or 1) in "SelectChannel" on top.
[[nodiscard]] ChannelOutlineLook ChannelOutline(bool runEnabled, int selectedChannel);

}  // namespace volt
