// The cell view's value texts and where its rows sit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/cell_view.h"
#include "appearance/cell_view_latch.h"
#include "appearance/cell_view_layout.h"

namespace volt {
namespace {

// The value is hundredths of a volt held in a signed 16-bit integer, with two digits always after
// the separator. The sign is kept when the volts part is zero, so -5 gives -0.05 V. The separator
// may be any string, including a multi-byte one, and the int16 extremes print in full.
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
    // The value is streamed with a failure, so the failing case can be told apart.
    for (const auto& c : cases) {
        EXPECT_EQ(CellValueText(c.Value, c.Separator), c.Text) << c.Value;
    }
}

// Row r's top is 30 + 20*(r-1), so row 12 gives 30 + 220 = 250.
TEST(CellView, RowsAreTwentyPixelsApartFrom30And10To12AreWider) {
    EXPECT_EQ(CellRowTop(1), 30);
    EXPECT_EQ(CellRowTop(12), 250);
    for (int row = 1; row <= kCellViewRows; ++row) {
        const Rect number = CellNumberRect(row);
        // Number boxes all end at x 67, and two-digit row numbers get twice the width, 14 against
        // 7.
        EXPECT_EQ(number.Right(), 67) << row;  // right-aligned at x 67
        EXPECT_EQ(number.Width, row < 10 ? 7 : 14) << row;
        EXPECT_EQ(number.Top, CellValueRect(row).Top);
        // Every row inside the window.
        EXPECT_LE(CellValueRect(row).Bottom(), kCellViewClientHeight);
    }
}

// What reached a cell view, one line per call: "cursor <cell 1>" or "last <cell 1>".
class CellCalls final : public CellView {
  public:
    void ShowCursorCells(const CellVoltages& cells) override {
        Calls.push_back("cursor " + std::to_string(cells[0]));
    }
    void ShowLastCells(const CellVoltages& cells) override {
        Calls.push_back("last " + std::to_string(cells[0]));
    }
    std::vector<std::string> Calls;
};

CellVoltages Cells(std::int16_t first) {
    CellVoltages cells{};
    cells[0] = first;
    return cells;
}

// Before a window is attached, the latch keeps only the newest values of each column, so 400 is
// dropped for 401. Attaching replays the cursor column first, then the last column, whatever order
// they came in. After that, each call passes straight through in arrival order.
TEST(CellViewLatch, KeepsTheNewestOfEachColumnUntilTheWindowArrivesThenPassesEverythingOn) {
    CellViewLatch latch;
    latch.ShowLastCells(Cells(400));
    latch.ShowCursorCells(Cells(390));
    latch.ShowLastCells(Cells(401));
    CellCalls window;
    latch.Attach(window);
    EXPECT_EQ(window.Calls, (std::vector<std::string>{"cursor 390", "last 401"}));

    latch.ShowLastCells(Cells(402));
    latch.ShowCursorCells(Cells(380));
    EXPECT_EQ(window.Calls,
              (std::vector<std::string>{"cursor 390", "last 401", "last 402", "cursor 380"}));
}

// With nothing kept, attaching replays nothing, and later calls still reach the window.
TEST(CellViewLatch, AWindowOpenedBeforeAnyValueShowsNothingKept) {
    CellViewLatch latch;
    CellCalls window;
    latch.Attach(window);
    EXPECT_TRUE(window.Calls.empty());
    latch.ShowLastCells(Cells(7));
    EXPECT_EQ(window.Calls, (std::vector<std::string>{"last 7"}));
}

}  // namespace
}  // namespace volt
