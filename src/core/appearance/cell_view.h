#pragma once
// The cell view (TIndividualF) lists the twelve cell voltages of a recorded run in two columns:
// "Cursor", the sample under the pointer in a graph window, and "Last", the newest sample of that
// window. It is fed only by the graph windows, whether it is shown or hidden, so it shows the
// latest values when it is opened; each value panel's text is the only record of its value.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/cell_count.h"

namespace volt {

// What a graph window tells the cell view. Values in 1/100 V, cell 1 first.
class CellView {
  public:
    virtual ~CellView() = default;
    virtual void ShowCursorCells(const CellVoltages& cells) = 0;
    virtual void ShowLastCells(const CellVoltages& cells) = 0;
};

// A value panel's text, "%.2f V" of hundredths / 100 with separator (UTF-8, the user's decimal
// separator) in place of the point: 412 reads "4.12 V", -5 "-0.05 V".
[[nodiscard]] std::string CellValueText(std::int16_t hundredths, std::string_view separator);

}  // namespace volt
