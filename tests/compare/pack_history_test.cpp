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

// Seconds in a day; a run on day n starts n of these after kMarch1.
constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMarch1 = 1772323200;  // 2026-03-01 00:00 UTC

// Builds a run starting on the given day at 14:00 UTC (14 * 3600 s after midnight), so the tests
// can give runs by day number. Tests that need an incomplete run clear Complete on the result.
PackRun PackRunOn(std::int64_t day, PackRunMode mode, std::int32_t mah,
                  std::optional<std::int32_t> spread = std::nullopt) {
    return {kMarch1 + day * kDay + 14 * 3600, mode, mah, spread, "run", "/runs/x.CGM", "", true};
}

class PackHistoryTest : public ::testing::Test {
  protected:
    // The start texts are checked as exact clock times, so every test must see one fixed zone
    // whatever TZ the machine has.
    void SetUp() override {
        // The dates are local time: the tests read them in UTC.
        const char* tz = std::getenv("TZ");
        // A null getenv means TZ was unset; nullopt records that, so TearDown unsets it rather
        // than setting it to an empty value.
        savedTz_ = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "UTC", 1);
        // tzset makes the C library reread TZ; without it the new value may not affect later time
        // conversions.
        tzset();
    }
    // Restores the zone saved in SetUp, so later tests in the process see the machine's own TZ
    // again.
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

// Sorted by time the entries are the days 0 to 6 in order: D1900, C2100, D2000, D1960, C2058,
// D1800, D2000. The best discharge is 2000, so 1900 gives 1900/2000 - 1 = -5 %, 1960 gives -2 %
// and 1800 gives -10 %. The best charge is 2100, so 2058 gives -2 %.
TEST_F(PackHistoryTest, ChangeAgainstTheBestFullRunOfTheSameMode) {
    constexpr auto D = PackRunMode::Discharge;
    constexpr auto C = PackRunMode::Charge;
    // Given out of order; charges and discharges interleaved.
    const PackHistory history = MakePackHistory(
        "Red 3S",
        {PackRunOn(3, D, 1960), PackRunOn(0, D, 1900), PackRunOn(1, C, 2100), PackRunOn(2, D, 2000),
         PackRunOn(4, C, 2058), PackRunOn(5, D, 1800), PackRunOn(6, D, 2000)});
    struct Expected {
        std::int32_t Mah;
        bool Reference;
        double Change;
    };
    const std::vector<Expected> expected = {
        {1900, false, -5.0},  // against the pack's best discharge, even an earlier run
        {2100, true, 0.0},    // the charges apart from the discharges
        {2000, false, 0.0},   // as good as the best, but a later one is the reference
        {1960, false, -2.0},  {2058, false, -2.0},  // 2 % below the charge of 2100
        {1800, false, -10.0}, {2000, true, 0.0},    // the latest of the best
    };
    // Entries come out in start-time order whatever the input order, so here index i is day i.
    ASSERT_EQ(history.Entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(history.Entries[i].Run.CapacityMah, expected[i].Mah) << i;
        EXPECT_EQ(history.Entries[i].IsReference, expected[i].Reference) << i;
        EXPECT_NEAR(history.Entries[i].ChangePercent, expected[i].Change, 1e-9) << i;
    }
    ASSERT_TRUE(history.Discharges);
    EXPECT_EQ(history.Discharges->Runs, 5U);
    // These are indices into Entries, not into the input list: entry 6 is the day-6 discharge of
    // 2000 mAh, the later of the two best discharges.
    EXPECT_EQ(history.Discharges->ReferenceEntry, 6U);
    EXPECT_EQ(history.Discharges->LatestFullEntry, 6U);
    ASSERT_TRUE(history.Charges);
    EXPECT_EQ(history.Charges->ReferenceMah, 2100);
    // Entry 4 is the day-4 charge of 2058 mAh, the last full charge.
    EXPECT_EQ(history.Charges->LatestFullEntry, 4U);
}

// A half-full pack put on charge first, and a discharge the charger stopped early: shown, but
// neither is the pack's reference nor widens the capacity scale.
TEST_F(PackHistoryTest, PartialAndCutShortRunsAreNotTheReference) {
    constexpr auto D = PackRunMode::Discharge;
    constexpr auto C = PackRunMode::Charge;
    // Day 4 sorts between the day-3 discharge and the day-5 charge, so this run becomes
    // Entries[4].
    PackRun cutShort = PackRunOn(4, D, 2100);
    cutShort.Complete = false;
    const PackHistory history = MakePackHistory(
        "Blue", {PackRunOn(0, C, 900), PackRunOn(1, D, 2000), PackRunOn(2, C, 2050),
                 PackRunOn(3, D, 1990), PackRunOn(5, C, 2040), cutShort, PackRunOn(6, D, 1980)});
    EXPECT_EQ(history.Entries[0].Standing, PackRunStanding::Partial);
    EXPECT_EQ(history.Entries[4].Standing, PackRunStanding::CutShort);
    for (const std::size_t i : {1U, 2U, 3U, 5U, 6U}) {
        EXPECT_EQ(history.Entries[i].Standing, PackRunStanding::Full) << i;
    }
    // The charge reference is 2050 and not the 900 mAh partial charge; the discharge reference is
    // 2000, not the cut-short run's 2100.
    EXPECT_EQ(history.Charges->ReferenceMah, 2050);
    EXPECT_EQ(history.Discharges->ReferenceMah, 2000);
    // The partial charge is still measured against the charge reference: 900/2050 - 1 = -0.561, so
    // -56.1 %, followed by the standing.
    EXPECT_EQ(RowTextsOf(history, history.Entries[0], '.').Change, "-56.1 % (partial)");
    // A run above the reference keeps an explicit plus sign: 2100/2000 - 1 = +5.0 %.
    EXPECT_EQ(RowTextsOf(history, history.Entries[4], '.').Change, "+5.0 % (cut short)");

    const PackHistoryLayout layout = LayoutPackHistory(history, {700, 380});
    EXPECT_GT(layout.Capacity.Min, 1500.0);  // 900 mAh is not on the scale
    EXPECT_LT(layout.Capacity.Max, 2100.0);  // nor the cut-short run's 2100
    test::RecordingCanvas canvas({700, 380});
    PaintPackHistory(canvas, history, layout);
    // The partial charge is held at the plot's bottom edge.
    const int h = kHistoryMarker / 2;
    const int x = layout.XOf(history.Entries[0].Run.StartTime);
    const int y = layout.Frame.Plot.Bottom();
    bool heldAtEdge = false;
    for (const test::DrawCommand& c : canvas.Commands()) {
        // The partial charge counts as held at the edge if some polyline starts at the top-left
        // corner of a marker box centred on the run's column and the plot's bottom edge.
        heldAtEdge = heldAtEdge || (c.Op == test::DrawOp::Polyline && !c.Points.empty() &&
                                    c.Points.front() == Point{x - h, y - h});
    }
    EXPECT_TRUE(heldAtEdge) << canvas.Listing();
}

TEST_F(PackHistoryTest, TextsOfRowsAndSummaries) {
    const PackHistory history =
        MakePackHistory("Blue", {PackRunOn(0, PackRunMode::Discharge, 2000, 8),
                                 PackRunOn(30, PackRunMode::Discharge, 1917, 23),
                                 PackRunOn(31, PackRunMode::Charge, 0)});
    // ',' is the decimal separator used for numbers in the texts, as the second row's "-4,2 %"
    // shows.
    const PackHistoryRowTexts first = RowTextsOf(history, history.Entries[0], ',');
    EXPECT_EQ(first.Start, "2026-03-01 14:00");
    EXPECT_EQ(first.Mode, "Discharge");
    EXPECT_EQ(first.Capacity, "2000 mAh");
    // The reference row reads "best" instead of a change of 0 %.
    EXPECT_EQ(first.Change, "best");
    EXPECT_EQ(first.Spread, "8 mV");
    // Day 30 after March 1 is March 31; 1917/2000 - 1 = -4.15 %, shown as "-4,2 %" with the comma
    // separator.
    const PackHistoryRowTexts second = RowTextsOf(history, history.Entries[1], ',');
    EXPECT_EQ(second.Start, "2026-03-31 14:00");
    EXPECT_EQ(second.Change, "-4,2 %");
    const PackHistoryRowTexts charge = RowTextsOf(history, history.Entries[2], '.');
    EXPECT_EQ(charge.Mode, "Charge");
    // A run given no spread has an empty spread text, not "0 mV".
    EXPECT_EQ(charge.Spread, "");
    EXPECT_EQ(SummaryTextOf(history, PackRunMode::Discharge, '.'),
              "Discharges: 2, best 2000 mAh (2026-03-01), latest 1917 mAh, -4.2 % since the best");
    // Day 31 is April 1. A single 0 mAh charge is both the best and the latest, so the summary
    // ends with "the best" and no percentage.
    EXPECT_EQ(SummaryTextOf(history, PackRunMode::Charge, '.'),
              "Charges: 1, best 0 mAh (2026-04-01), latest 0 mAh, the best");
    PackRun cutShort = PackRunOn(32, PackRunMode::Charge, 500);
    cutShort.Complete = false;
    // A mode with runs but no complete one gives a count and "none full", with no best or latest.
    EXPECT_EQ(SummaryTextOf(MakePackHistory("Cut", {cutShort}), PackRunMode::Charge, '.'),
              "Charges: 1, none full");
    // A history with no runs gives an empty summary.
    EXPECT_EQ(SummaryTextOf(MakePackHistory("None", {}), PackRunMode::Charge, '.'), "");
}

// Sorted by time the entries are day 0 D2000 (spread 10), day 5 C2100 (spread 30) and day 10 D1900
// with no spread, so Entries[1] is the charge.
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

    // A filled square of kHistoryMarker pixels centred on (x, y); the colour here is only a
    // placeholder that hasMarker replaces.
    const auto marker = [&](int x, int y) {
        return test::DrawnFill(
            {x - kHistoryMarker / 2, y - kHistoryMarker / 2, kHistoryMarker, kHistoryMarker},
            Color{});
    };
    const auto hasMarker = [&](int x, int y, Color c) {
        test::DrawCommand m = marker(x, y);
        m.Color = c;
        // Find returns the command count when nothing matches, so a smaller index means a matching
        // fill was drawn.
        return canvas.Find(m) < canvas.Commands().size();
    };
    EXPECT_TRUE(hasMarker(x0, layout.CapacityRow(2000), kDischargeHistoryColor));
    EXPECT_TRUE(hasMarker(x2, layout.CapacityRow(1900), kDischargeHistoryColor));
    EXPECT_TRUE(hasMarker(x1, layout.CapacityRow(2100), kChargeHistoryColor));
    // The spreads of the discharges only; the run without one has no spread marker.
    EXPECT_TRUE(hasMarker(x0, layout.SpreadRow(10), kSpreadHistoryColor));
    // The charge's 30 mV spread is not drawn, because the default layout shows discharge spreads
    // only.
    EXPECT_FALSE(hasMarker(x1, layout.SpreadRow(30), kSpreadHistoryColor));
    EXPECT_FALSE(hasMarker(x2, layout.SpreadRow(0), kSpreadHistoryColor));
    std::vector<std::string> dates;
    for (const test::DrawCommand& c : canvas.Commands()) {
        // Date labels are picked out by their year prefix, since every run here is in 2026.
        if (c.Op == test::DrawOp::Text && c.Text.starts_with("2026-")) {
            dates.push_back(c.Text);
        }
    }
    ASSERT_FALSE(dates.empty()) << canvas.Listing();
    EXPECT_EQ(dates.front(), "2026-03-01");  // under the plot's left edge, before the first run
    // Texts in YYYY-MM-DD form sort as strings in date order, so this checks the labels run left
    // to right in time.
    EXPECT_TRUE(std::is_sorted(dates.begin(), dates.end()));
}

// Charges end with the cells within a few mV, discharges far apart: each mode's spreads are a
// line on a scale of their own, and the key names only what is drawn.
TEST_F(PackHistoryTest, SpreadOfOneModeOnItsOwnScaleAndAKeyOfWhatIsDrawn) {
    constexpr auto D = PackRunMode::Discharge;
    constexpr auto C = PackRunMode::Charge;
    // Time order is day 0 C2000 (12 mV), day 1 D1990 (80 mV), day 2 C2010 (8 mV), day 3 D1980 (95
    // mV).
    const PackHistory both =
        MakePackHistory("Both", {PackRunOn(0, C, 2000, 12), PackRunOn(1, D, 1990, 80),
                                 PackRunOn(2, C, 2010, 8), PackRunOn(3, D, 1980, 95)});
    const Size size{700, 380};
    const auto spreadRows = [&](const PackHistory& history, const PackHistoryLayout& layout) {
        test::RecordingCanvas canvas(size);
        PaintPackHistory(canvas, history, layout);
        std::vector<int> rows;
        for (const test::DrawCommand& c : canvas.Commands()) {
            // Each spread marker is a square fill, so its centre row is its top plus half the
            // marker size.
            const int centre = c.Area.Top + kHistoryMarker / 2;
            if (c.Op == test::DrawOp::FillRect && c.Color == kSpreadHistoryColor &&
                centre >= layout.Frame.Plot.Top) {  // not the key's
                rows.push_back(centre);
            }
        }
        return rows;
    };
    const PackHistoryLayout discharges = LayoutPackHistory(both, size);
    // Without a mode argument the layout scales spreads to the discharges, so 95 mV must fit.
    EXPECT_GE(discharges.Spread.Max, 95.0);
    EXPECT_EQ(spreadRows(both, discharges),
              (std::vector<int>{discharges.SpreadRow(80), discharges.SpreadRow(95)}));
    // The third argument selects the charges' spreads; their scale stays below 30 mV, so 8 to 12
    // mV are not squeezed by the discharges' 80 to 95 mV.
    const PackHistoryLayout charges = LayoutPackHistory(both, size, C);
    EXPECT_LT(charges.Spread.Max, 30.0);
    EXPECT_EQ(spreadRows(both, charges),
              (std::vector<int>{charges.SpreadRow(12), charges.SpreadRow(8)}));
    // The key names both capacities and says which mode's spread is drawn.
    EXPECT_EQ(PackHistoryKeyTexts(both, discharges),
              (std::vector<std::string>{"Discharge capacity", "Charge capacity",
                                        "End cell spread (discharges)"}));

    PackDetails details;
    details.NominalMah = 2200;
    const PackHistory onlyDischarges =
        MakePackHistory("Plain", {PackRunOn(0, D, 1990), PackRunOn(1, D, 1980)}, details);
    const PackHistoryLayout layout = LayoutPackHistory(onlyDischarges, size);
    EXPECT_GT(layout.Capacity.Max, 2200.0);  // the nominal's line inside the plot, not on its frame
    EXPECT_EQ(PackHistoryKeyTexts(onlyDischarges, layout),
              (std::vector<std::string>{"Discharge capacity", "Nominal", "Trend"}));
    test::RecordingCanvas canvas(size);
    PaintPackHistory(canvas, onlyDischarges, layout);
    // No text at all, key or elsewhere, names charge capacity when the history has no charges.
    for (const test::DrawCommand& c : canvas.Commands()) {
        EXPECT_NE(c.Text, "Charge capacity");
    }
}

// 143 discharges of a 2500 mAh pack, each 1 mAh (0.04 %) below the one before, ending at 82 %.
TEST_F(PackHistoryTest, HealthTrendAndCyclesAgainstTheNominalCapacity) {
    PackDetails details;
    details.NominalMah = 2500;
    std::vector<PackRun> runs;
    // Day k has a discharge of 2050 + (143 - k) mAh and a charge 10 mAh higher, so the first
    // discharge is 2192 mAh and the last 2050 mAh, which is 82 % of 2500.
    for (int k = 1; k <= 143; ++k) {
        runs.push_back(PackRunOn(k, PackRunMode::Discharge, 2050 + (143 - k)));
        runs.push_back(PackRunOn(k, PackRunMode::Charge, 2060 + (143 - k)));
    }
    // Day 144 comes last; 900 mAh is 36 % of nominal.
    runs.push_back(PackRunOn(144, PackRunMode::Discharge, 900));  // partial: not in the trend
    const PackHistory history = MakePackHistory("Green 4S", runs, details);
    // 143 full discharges plus the partial one make 144 cycles.
    EXPECT_EQ(history.Cycles(), 144U);
    ASSERT_TRUE(history.Trend);
    // Each cycle loses 1 mAh, 1/2500 = 0.04 %, so ten cycles lose 0.4 %.
    EXPECT_NEAR(history.Trend->PercentPerTenCycles, -0.4, 1e-9);
    EXPECT_NEAR(history.Trend->LastPercent, 82.0, 1e-9);
    EXPECT_EQ(history.Entries[history.Trend->LastEntry].Cycle, 143U);
    // The trend covers the last kTrendCycles full discharges, ending at cycle 143 because the
    // partial cycle 144 is left out.
    EXPECT_EQ(history.Entries[history.Trend->FirstEntry].Cycle, 143U - kTrendCycles + 1);
    EXPECT_EQ(SummaryTextOf(history, PackRunMode::Discharge, '.'),
              "82 % of nominal after 144 cycles, losing 0.4 % per 10 cycles");
    // With a nominal capacity the change column shows percent of nominal: 900/2500 = 36.0 %,
    // written with the comma separator.
    EXPECT_EQ(RowTextsOf(history, history.Entries.back(), ',').Change, "36,0 % (partial)");
    // Entries[0] is the day-1 discharge of 2192 mAh, given before the charge of the same time:
    // 2192/2500 = 87.68 %, shown as 87.7 %.
    EXPECT_EQ(RowTextsOf(history, history.Entries[0], '.').Change, "87.7 %");

    // Too few discharges for a line: the health alone.
    const PackHistory young = MakePackHistory(
        "New",
        {PackRunOn(0, PackRunMode::Discharge, 2475), PackRunOn(1, PackRunMode::Charge, 2500)},
        details);
    EXPECT_FALSE(young.Trend);
    // 2475/2500 = 99 %; with one cycle the word stays singular.
    EXPECT_EQ(SummaryTextOf(young, PackRunMode::Discharge, '.'), "99 % of nominal after 1 cycle");
    // The charge summary also gives percent of nominal: 2500/2500 = 100 %.
    EXPECT_EQ(SummaryTextOf(young, PackRunMode::Charge, '.'),
              "Charges: 1, latest 2500 mAh, 100 % of nominal");
}

TEST(PackDetailsTest, DatesAndText) {
    const struct {
        const char* Text;
        bool Date;
    } dates[] = {{"2025-11-02", true},  {"2024-02-29", true},  {"2025-02-29", false},
                 {"2100-02-29", false}, {"2000-02-29", true},  {"2025-13-01", false},
                 {"2025-04-31", false}, {"2025-1-02", false},  {"2025-11-02x", false},
                 {"", false},           {"abcd-ef-gh", false}, {"1899-12-31", false}};
    for (const auto& d : dates) {
        EXPECT_EQ(IsDateText(d.Text), d.Date) << d.Text;
    }
    // The fields are the nominal mAh, the cell count and the first-use date, each shown in that
    // order.
    EXPECT_EQ(DetailsText({2200, 3, "2025-11-02"}),
              "2200 mAh nominal, 3 cells, first used 2025-11-02");
    // Parts that are absent or empty are left out, and one cell is written in the singular.
    EXPECT_EQ(DetailsText({std::nullopt, 1, ""}), "1 cell");
    // Default details give an empty text.
    EXPECT_EQ(DetailsText({}), "");
}

}  // namespace
}  // namespace volt
