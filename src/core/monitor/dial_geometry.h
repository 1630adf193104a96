#pragma once
// Where a needle gauge puts its dial inside the logical frame it is painted in. The widget scales
// the frame to its size, so the same numbers serve every size and device pixel ratio.

#include "monitor/gauge_look.h"

namespace volt {

struct DialPoint {
    double X = 0;
    double Y = 0;
};

struct DialGeometry {
    double FrameWidth = 0;  // logical frame, y growing downwards
    double FrameHeight = 0;
    DialPoint Centre;
    double Radius = 0;        // outer edge of the coloured arcs and the ticks
    double StartDegrees = 0;  // direction of 0, counter-clockwise from three o'clock
    double SweepDegrees = 0;  // to full scale; negative runs clockwise
    double NumberRadius = 0;  // tick numbers stay inside this circle, clear of the ticks
    DialPoint Caption;        // centre of the caption
};

[[nodiscard]] DialGeometry DialGeometryOf(DialShape dial) noexcept;

// Direction of a place on the dial (0..1), in degrees counter-clockwise from three o'clock.
[[nodiscard]] double DialDegrees(const DialGeometry& dial, double fraction) noexcept;

// The point at `radius` from the centre in the direction of `fraction`.
[[nodiscard]] DialPoint PointOnDial(const DialGeometry& dial, double fraction,
                                    double radius) noexcept;

}  // namespace volt
