#include "monitor/dial_geometry.h"

#include <cmath>
#include <numbers>

namespace volt {

DialGeometry DialGeometryOf(DialShape dial) noexcept {
    switch (dial) {
        case DialShape::QuarterArc:
            // From lower left up to upper left around a centre on the right edge.
            return {90, 90, {86, 45}, 60, 225, -90, 50, {62, 62}};
        case DialShape::ThreeQuarterArc:
            break;
    }
    // From lower left over the top to lower right; the caption sits in the open bottom.
    return {100, 90, {50, 47}, 41, 225, -270, 31, {50, 71}};
}

double DialDegrees(const DialGeometry& dial, double fraction) noexcept {
    return dial.StartDegrees + dial.SweepDegrees * fraction;
}

DialPoint PointOnDial(const DialGeometry& dial, double fraction, double radius) noexcept {
    const double radians = DialDegrees(dial, fraction) * std::numbers::pi / 180.0;
    return {dial.Centre.X + radius * std::cos(radians), dial.Centre.Y - radius * std::sin(radians)};
}

}  // namespace volt
