#pragma once
// The program's colours at the edge to Qt.

#include <QColor>

#include "common/color.h"

namespace volt {

[[nodiscard]] inline QColor ToQColor(Color color) {
    return {color.R, color.G, color.B};
}

[[nodiscard]] inline Color FromQColor(const QColor& color) {
    return {static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
            static_cast<std::uint8_t>(color.blue())};
}

}  // namespace volt
