/*
 * Computes the cross-hair's two segments from the plot rectangle and draws them with a one-pixel
 * Xor pen, which is why drawing them a second time erases them.
 */
#include "graph/cross_hair.h"

namespace volt {

CrossHairLines CrossHairAt(const PlotFrame& frame, Point at) noexcept {
    const Rect& plot = frame.Plot;
    // With plot.Left at 40, the horizontal line starts at x = -10.
    return {{plot.Left - kCrossHairReach, at.Y},
            {plot.Right() + kCrossHairReach, at.Y},
            {at.X, plot.Top - kCrossHairOverhang},
            {at.X, plot.Bottom() + kCrossHairOverhang}};
}

void PaintCrossHair(Canvas& canvas, const PlotFrame& frame, Point at) {
    const CrossHairLines lines = CrossHairAt(frame, at);
    canvas.SetPen({kCrossHairColor, 1, PenStyle::Solid, PenMode::Xor});
    canvas.Line(lines.HorizontalFrom, lines.HorizontalTo);
    canvas.Line(lines.VerticalFrom, lines.VerticalTo);
}

}  // namespace volt
