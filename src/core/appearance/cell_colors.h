/*
 * The cell view's colour plan, as one ordered table of element name, property and colour entry.
 */
#pragma once
// ApplyCellColors: which scheme entry paints which element of the cell view, in the order the
// colours are applied. "Last" is the column p1 with lttp, t1, c1..c12 and lv1..lv12; "Cursor"
// is p2 with cttp, t2, d1..d12 and cv1..cv12.

#include <array>

#include "appearance/color_assignment.h"
#include "appearance/color_scheme.h"

namespace volt {

// Eighty steps, in this order: both title panels and their titles, the two headings, the two
// column panels, the 24 cell numbers, the 24 value backgrounds, then the 24 value texts. Every
// colour read comes from entries 21..29, which are rows 1..9 of the colour dialog's right grid
// (entry 20 + row). The text and background pairs match the dialog's font-row previews:
// CELLTitleFont (row 2) on CELLTitle (row 1), CELLLastValueFont (row 7) on CELLLastValue (row 6),
// and CELLCursorFont (row 9) on CELLCursor (row 8).
inline constexpr auto kCellColorAssignments = std::to_array<ColorAssignment>({
    // title panels and their titles
    {"tp1", ColorProperty::Background, kCellTitle},
    {"tp2", ColorProperty::Background, kCellTitle},
    {"lttp", ColorProperty::TextColor, kCellTitleFont},
    {"cttp", ColorProperty::TextColor, kCellTitleFont},
    // the "CELL" headings
    {"t1", ColorProperty::TextColor, kCellIdFont},
    {"t2", ColorProperty::TextColor, kCellIdFont},
    // the column panels
    {"p1", ColorProperty::Background, kCellLastPanel},
    {"p2", ColorProperty::Background, kCellCursorPanel},
    // cell numbers of both columns
    {"c1", ColorProperty::TextColor, kCellIdFont},
    {"c2", ColorProperty::TextColor, kCellIdFont},
    {"c3", ColorProperty::TextColor, kCellIdFont},
    {"c4", ColorProperty::TextColor, kCellIdFont},
    {"c5", ColorProperty::TextColor, kCellIdFont},
    {"c6", ColorProperty::TextColor, kCellIdFont},
    {"c7", ColorProperty::TextColor, kCellIdFont},
    {"c8", ColorProperty::TextColor, kCellIdFont},
    {"c9", ColorProperty::TextColor, kCellIdFont},
    {"c10", ColorProperty::TextColor, kCellIdFont},
    {"c11", ColorProperty::TextColor, kCellIdFont},
    {"c12", ColorProperty::TextColor, kCellIdFont},
    {"d1", ColorProperty::TextColor, kCellIdFont},
    {"d2", ColorProperty::TextColor, kCellIdFont},
    {"d3", ColorProperty::TextColor, kCellIdFont},
    {"d4", ColorProperty::TextColor, kCellIdFont},
    {"d5", ColorProperty::TextColor, kCellIdFont},
    {"d6", ColorProperty::TextColor, kCellIdFont},
    {"d7", ColorProperty::TextColor, kCellIdFont},
    {"d8", ColorProperty::TextColor, kCellIdFont},
    {"d9", ColorProperty::TextColor, kCellIdFont},
    {"d10", ColorProperty::TextColor, kCellIdFont},
    {"d11", ColorProperty::TextColor, kCellIdFont},
    {"d12", ColorProperty::TextColor, kCellIdFont},
    // value panels: backgrounds, then texts
    {"lv1", ColorProperty::Background, kCellLastValue},
    {"lv2", ColorProperty::Background, kCellLastValue},
    {"lv3", ColorProperty::Background, kCellLastValue},
    {"lv4", ColorProperty::Background, kCellLastValue},
    {"lv5", ColorProperty::Background, kCellLastValue},
    {"lv6", ColorProperty::Background, kCellLastValue},
    {"lv7", ColorProperty::Background, kCellLastValue},
    {"lv8", ColorProperty::Background, kCellLastValue},
    {"lv9", ColorProperty::Background, kCellLastValue},
    {"lv10", ColorProperty::Background, kCellLastValue},
    {"lv11", ColorProperty::Background, kCellLastValue},
    {"lv12", ColorProperty::Background, kCellLastValue},
    {"cv1", ColorProperty::Background, kCellCursor},
    {"cv2", ColorProperty::Background, kCellCursor},
    {"cv3", ColorProperty::Background, kCellCursor},
    {"cv4", ColorProperty::Background, kCellCursor},
    {"cv5", ColorProperty::Background, kCellCursor},
    {"cv6", ColorProperty::Background, kCellCursor},
    {"cv7", ColorProperty::Background, kCellCursor},
    {"cv8", ColorProperty::Background, kCellCursor},
    {"cv9", ColorProperty::Background, kCellCursor},
    {"cv10", ColorProperty::Background, kCellCursor},
    {"cv11", ColorProperty::Background, kCellCursor},
    {"cv12", ColorProperty::Background, kCellCursor},
    {"lv1", ColorProperty::TextColor, kCellLastValueFont},
    {"lv2", ColorProperty::TextColor, kCellLastValueFont},
    {"lv3", ColorProperty::TextColor, kCellLastValueFont},
    {"lv4", ColorProperty::TextColor, kCellLastValueFont},
    {"lv5", ColorProperty::TextColor, kCellLastValueFont},
    {"lv6", ColorProperty::TextColor, kCellLastValueFont},
    {"lv7", ColorProperty::TextColor, kCellLastValueFont},
    {"lv8", ColorProperty::TextColor, kCellLastValueFont},
    {"lv9", ColorProperty::TextColor, kCellLastValueFont},
    {"lv10", ColorProperty::TextColor, kCellLastValueFont},
    {"lv11", ColorProperty::TextColor, kCellLastValueFont},
    {"lv12", ColorProperty::TextColor, kCellLastValueFont},
    {"cv1", ColorProperty::TextColor, kCellCursorFont},
    {"cv2", ColorProperty::TextColor, kCellCursorFont},
    {"cv3", ColorProperty::TextColor, kCellCursorFont},
    {"cv4", ColorProperty::TextColor, kCellCursorFont},
    {"cv5", ColorProperty::TextColor, kCellCursorFont},
    {"cv6", ColorProperty::TextColor, kCellCursorFont},
    {"cv7", ColorProperty::TextColor, kCellCursorFont},
    {"cv8", ColorProperty::TextColor, kCellCursorFont},
    {"cv9", ColorProperty::TextColor, kCellCursorFont},
    {"cv10", ColorProperty::TextColor, kCellCursorFont},
    {"cv11", ColorProperty::TextColor, kCellCursorFont},
    {"cv12", ColorProperty::TextColor, kCellCursorFont},
});

}  // namespace volt
