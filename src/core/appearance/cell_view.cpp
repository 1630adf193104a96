#include "appearance/cell_view.h"

#include <cstdlib>

namespace volt {

std::string CellValueText(std::int16_t hundredths, std::string_view separator) {
    // Whole hundredths need no rounding: the digits are those of the integer.
    const int magnitude = std::abs(static_cast<int>(hundredths));
    const int fraction = magnitude % 100;
    std::string text = hundredths < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += separator;
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    text += " V";
    return text;
}

}  // namespace volt
