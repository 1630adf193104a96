#pragma once
// The pictures of the graph window's three limit-line buttons (rlb, glb, plb): a short dashed
// line in the limit's colour, strong on a filled plate when the line is shown, pale when not.

#include <QIcon>
#include <QSize>

namespace volt {

enum class LimitPicture {
    VoltageOff,      // rl
    VoltageOn,       // rd
    CapacityOff,     // gl
    CapacityOn,      // gd
    TemperatureOff,  // pl
    TemperatureOn,   // pd
};

// The buttons' picture size in logical pixels.
inline constexpr QSize kLimitPictureSize{16, 17};

[[nodiscard]] QIcon LimitIcon(LimitPicture picture);

}  // namespace volt
