/*
 * Builds the outline as data for SCanvas: the frame and its two dividers every time, then, only
 * with RUN on, one closed highlight path painted last, over them.
 */
#include "monitor/channel_outline.h"

namespace volt {

ChannelOutlineLook ChannelOutline(bool runEnabled, int selectedChannel) {
    const auto& p = OutlinePoints;
    ChannelOutlineLook look;
    look.Strokes = {
        {kGuageBackground, {p[0], p[2], p[7], p[5], p[0]}},
        {kGuageBackground, {p[1], p[6]}},
        {kGuageBackground, {p[3], p[4]}},
    };
    if (!runEnabled) {
        return look;
    }
    // Channel 0's path encloses the upper box and the readout; channel 1's the lower box; any
    // other number adds nothing.
    if (selectedChannel == 0) {
        look.Strokes.push_back({kSelectChannel, {p[0], p[2], p[7], p[6], p[4], p[3], p[0]}});
    } else if (selectedChannel == 1) {
        look.Strokes.push_back({kSelectChannel, {p[3], p[4], p[1], p[2], p[7], p[5], p[3]}});
    }
    return look;
}

}  // namespace volt
