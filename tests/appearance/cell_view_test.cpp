// The cell view's value texts and where its rows sit.

#include <gtest/gtest.h>

#include "appearance/cell_view.h"
#include "appearance/cell_view_layout.h"

namespace volt {
namespace {

TEST(CellView, ValueTextIsHundredthsOfAVoltWithTheUsersSeparator) {
    const struct {
        std::int16_t Value;
        const char* Separator;
        const char* Text;
    } cases[] = {
        {412, ".", "4.12 V"},
        {0, ".", "0.00 V"},
        {-5, ".", "-0.05 V"},
        {-100, ".", "-1.00 V"},
        {7, ",", "0,07 V"},
        {1234, ",", "12,34 V"},
        {32767, ".", "327.67 V"},
        {-32768, ".", "-327.68 V"},
        {-99, "\xd9\xab",
         "-0\xd9\xab"
         "99 V"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CellValueText(c.Value, c.Separator), c.Text) << c.Value;
    }
}

TEST(CellView, RowsAreTwentyPixelsApartFrom30And10To12AreWider) {
    EXPECT_EQ(CellRowTop(1), 30);
    EXPECT_EQ(CellRowTop(12), 250);
    for (int row = 1; row <= kCellViewRows; ++row) {
        const Rect number = CellNumberRect(row);
        EXPECT_EQ(number.Right(), 67) << row;  // right-aligned at x 67
        EXPECT_EQ(number.Width, row < 10 ? 7 : 14) << row;
        EXPECT_EQ(number.Top, CellValueRect(row).Top);
        // Every row inside the window.
        EXPECT_LE(CellValueRect(row).Bottom(), kCellViewClientHeight);
    }
}

}  // namespace
}  // namespace volt
