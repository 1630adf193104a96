#pragma once
// The measuring cross-hair of a graph window: a grey horizontal line across the plot and 50
// pixels beyond each side, and a vertical one from 10 pixels above the plot to 10 below, both in
// Xor mode. The window draws it on an overlay above the chart's picture, so moving it never
// repaints the curves; the document's CrossX and CrossY always name the one on screen (-1: none).

#include "common/canvas.h"
#include "common/color.h"
#include "common/geometry.h"
#include "graph/plot_frame.h"

namespace volt {

inline constexpr Color kCrossHairColor{0x80, 0x80, 0x80};
inline constexpr int kCrossHairReach = 50;     // pixels beyond the plot's left and right edges
inline constexpr int kCrossHairOverhang = 10;  // pixels above Top and below Bottom

struct CrossHairLines {
    Point HorizontalFrom;
    Point HorizontalTo;
    Point VerticalFrom;
    Point VerticalTo;
};

[[nodiscard]] CrossHairLines CrossHairAt(const PlotFrame& frame, Point at) noexcept;

// The cross-hair at `at`; drawn twice it is gone again.
void PaintCrossHair(Canvas& canvas, const PlotFrame& frame, Point at);

}  // namespace volt
