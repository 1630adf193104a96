// A pack's history: runs in time order, each compared with the best run of its mode so far, the
// table's texts and the chart's markers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "compare/pack_history.h"
#include "compare/pack_history_painting.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMarch1 = 1772323200;  // 2026-03-01 00:00 UTC

PackRun PackRunOn(std::int64_t day, PackRunMode mode, std::int32_t mah,
                  std::optional<std::int32_t> spread = std::nullopt) {
    return {kMarch1 + day * kDay + 14 * 3600, mode, mah, spread, "run", "/runs/x.CGM"};
}

class PackHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The dates are local time: the tests read them in UTC.
        const char* tz = std::getenv("TZ");
        savedTz_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedTz_) {
            setenv("TZ", savedTz_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    std::optional<std::string> savedTz_;
};

TEST_F(PackHistoryTest, ChangeSinceTheBestRunOfTheSameModeSoFar) {
    constexpr auto D = PackRunMode::Discharge;
    constexpr auto C = PackRunMode::Charge;
    // Given out of order; charges and discharges interleaved.
    const PackHistory history = MakePackHistory(
        "Red 3S",
        {PackRunOn(3, D, 1960), PackRunOn(0, D, 1900), PackRunOn(1, C, 2100), PackRunOn(2, D, 2000),
         PackRunOn(4, C, 2058), PackRunOn(5, D, 1800), PackRunOn(6, D, 2000)});
    struct Expected {
        std::int32_t Mah;
        bool Best;
        double Change;
    };
    const std::vector<Expected> expected = {
        {1900, true, 0.0},     // the first discharge is the best so far
        {2100, true, 0.0},     // the first charge, apart from the discharges
        {2000, true, 0.0},     // a better discharge takes over
        {1960, false, -2.0},   // 2 % below 2000
        {2058, false, -2.0},   // 2 % below the charge of 2100
        {1800, false, -10.0},  // against 2000, not 1960
        {2000, true, 0.0},     // equal to the best counts as the best again
    };
    ASSERT_EQ(history.Entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history.Entries[i].Run.CapacityMah, expected[i].Mah) << i;
        EXPECT_EQ(history.Entries[i].BestSoFar, expected[i].Best) << i;
        EXPECT_NEAR(history.Entries[i].ChangeSinceBestPercent, expected[i].Change, 1e-9) << i;
    }
    ASSERT_TRUE(history.Discharges);
    EXPECT_EQ(history.Discharges->Runs, 5U);
    EXPECT_EQ(history.Discharges->BestEntry, 6U);
    EXPECT_EQ(history.Discharges->LatestEntry, 6U);
    ASSERT_TRUE(history.Charges);
    EXPECT_EQ(history.Charges->BestCapacityMah, 2100);
    EXPECT_EQ(history.Charges->LatestEntry, 4U);
}

TEST_F(PackHistoryTest, TextsOfRowsAndSummaries) {
    const PackHistory history =
        MakePackHistory("Blue", {PackRunOn(0, PackRunMode::Discharge, 2000, 8),
                                 PackRunOn(30, PackRunMode::Discharge, 1917, 23),
                                 PackRunOn(31, PackRunMode::Charge, 0)});
    const PackHistoryRowTexts first = RowTextsOf(history.Entries[0], ',');
    EXPECT_EQ(first.Start, "2026-03-01 14:00");
    EXPECT_EQ(first.Mode, "Discharge");
    EXPECT_EQ(first.Capacity, "2000 mAh");
    EXPECT_EQ(first.Change, "best");
    EXPECT_EQ(first.Spread, "8 mV");
    const PackHistoryRowTexts second = RowTextsOf(history.Entries[1], ',');
    EXPECT_EQ(second.Start, "2026-03-31 14:00");
    EXPECT_EQ(second.Change, "-4,2 %");
    const PackHistoryRowTexts charge = RowTextsOf(history.Entries[2], '.');
    EXPECT_EQ(charge.Mode, "Charge");
    EXPECT_EQ(charge.Spread, "");
    EXPECT_EQ(SummaryTextOf(history, PackRunMode::Discharge, '.'),
              "Discharges: 2, best 2000 mAh (2026-03-01), latest 1917 mAh, -4.2 % since the best");
    EXPECT_EQ(SummaryTextOf(history, PackRunMode::Charge, '.'),
              "Charges: 1, best 0 mAh (2026-04-01), latest 0 mAh, the best");
    EXPECT_EQ(SummaryTextOf(MakePackHistory("None", {}), PackRunMode::Charge, '.'), "");
}

TEST_F(PackHistoryTest, ChartPutsEachRunAtItsDateAndCapacity) {
    const PackHistory history =
        MakePackHistory("Red", {PackRunOn(0, PackRunMode::Discharge, 2000, 10),
                                PackRunOn(10, PackRunMode::Discharge, 1900),
                                PackRunOn(5, PackRunMode::Charge, 2100, 30)});
    const Size size{700, 380};
    const PackHistoryLayout layout = LayoutPackHistory(history, size);
    test::RecordingCanvas canvas(size);
    PaintPackHistory(canvas, history, layout);

    // Runs lie inside the plot, in date order from left to right.
    const int x0 = layout.XOf(history.Entries[0].Run.StartTime);
    const int x1 = layout.XOf(history.Entries[1].Run.StartTime);
    const int x2 = layout.XOf(history.Entries[2].Run.StartTime);
    EXPECT_GT(x0, layout.Frame.Plot.Left);
    EXPECT_LT(x0, x1);
    EXPECT_LT(x1, x2);
    EXPECT_LT(x2, layout.Frame.Plot.Right());
    EXPECT_LT(layout.CapacityRow(2100), layout.CapacityRow(1900));  // more is higher up

    const auto marker = [&](int x, int y) {
        return test::DrawnFill(
            {x - kHistoryMarker / 2, y - kHistoryMarker / 2, kHistoryMarker, kHistoryMarker},
            Color{});
    };
    const auto hasMarker = [&](int x, int y, Color c) {
        test::DrawCommand m = marker(x, y);
        m.Color = c;
        return canvas.Find(m) < canvas.Commands().size();
    };
    EXPECT_TRUE(hasMarker(x0, layout.CapacityRow(2000), kDischargeHistoryColor));
    EXPECT_TRUE(hasMarker(x2, layout.CapacityRow(1900), kDischargeHistoryColor));
    EXPECT_TRUE(hasMarker(x1, layout.CapacityRow(2100), kChargeHistoryColor));
    EXPECT_TRUE(hasMarker(x0, layout.SpreadRow(10), kSpreadHistoryColor));
    EXPECT_TRUE(hasMarker(x1, layout.SpreadRow(30), kSpreadHistoryColor));
    // The run without a spread has no spread marker.
    EXPECT_FALSE(hasMarker(x2, layout.SpreadRow(0), kSpreadHistoryColor));
    std::vector<std::string> dates;
    for (const test::DrawCommand& c : canvas.Commands()) {
        if (c.Op == test::DrawOp::Text && c.Text.starts_with("2026-")) {
            dates.push_back(c.Text);
        }
    }
    ASSERT_FALSE(dates.empty()) << canvas.Listing();
    EXPECT_EQ(dates.front(), "2026-03-01");  // under the plot's left edge, before the first run
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
}

}  // namespace
}  // namespace volt
