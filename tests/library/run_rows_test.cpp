/*
 * Exercises the run library's table logic: which runs a filter keeps, the order rows sort into,
 * the text of each cell, the list of known packs, and how a run's start time is derived from its
 * file name, title and file time. MakeRun builds fixture runs and kRuns is a shared set of four.
 * Most tests are tables of cases fed through one call and checked against expected row indices or
 * strings. SelectRows returns indices into the given vector, in sorted order.
 */
#include "library/run_rows.h"

#include <gtest/gtest.h>

#include "common/battery_type_names.h"
#include "library/run_start.h"

namespace volt {
namespace {

LibraryRun MakeRun(std::string key, std::uint8_t mode, std::uint8_t battery, std::int32_t capacity,
                   std::string pack, std::string note = {}) {
    LibraryRun run;
    run.Key = std::move(key);
    run.Mode = mode;
    run.BatteryType = battery;
    // The title follows only the mode: mode 1 gets a LiPo discharge title and any other mode a
    // NiMh charge title, whatever the battery argument. So the "nimh" text case matches exactly
    // the mode-2 runs, 1 and 3.
    run.Title = mode == 1 ? "Discharge[Ch1,LiPo]" : "Charge[Ch2,NiMh]";
    run.Summary.capacity_mah = capacity;
    run.User = {std::move(pack), std::move(note)};
    return run;
}

// No run sets StartLocal, so sorting by start ties everywhere and falls back to the key.
// "/home/u/saved.CGM" sorts before the "Runs/" keys because '/' is below 'R', which puts row 3
// first in the start-sorted lists.
const std::vector<LibraryRun> kRuns{
    MakeRun("Runs/a.CGM", 1, 1, 2200, "Blue 3S", "after the crash"),  // 0
    MakeRun("Runs/b.CGM", 2, 1, 2150, "Blue 3S"),                     // 1
    MakeRun("Runs/c.CGM", 1, 4, 1900, "Eneloop"),                     // 2
    MakeRun("/home/u/saved.CGM", 2, 4, 2000, ""),                     // 3
};

TEST(RunRowsTest, FilterByTextTypeModeAndPack) {
    const struct {
        const char* Name;
        RunFilter Filter;
        // The filter's fields are set positionally: text, battery type, mode, pack, then three
        // that stay empty here. An empty pack string is a real value: "no pack" keeps only row 3,
        // not every row.
        std::vector<std::size_t> Rows;  // in start order (all 0), then by key
    } cases[] = {
        {"everything", {}, {3, 0, 1, 2}},
        {"text in the title, any case", {"nimh", {}, {}, {}, {}, {}, {}}, {3, 1}},
        {"text in the note", {"CRASH", {}, {}, {}, {}, {}, {}}, {0}},
        {"text in the file name", {"saved", {}, {}, {}, {}, {}, {}}, {3}},
        {"text in the pack", {"blue", {}, {}, {}, {}, {}, {}}, {0, 1}},
        {"battery type", {"", 4, {}, {}, {}, {}, {}}, {3, 2}},
        {"mode", {"", {}, 1, {}, {}, {}, {}}, {0, 2}},
        {"pack", {"", {}, {}, "Eneloop", {}, {}, {}}, {2}},
        {"no pack", {"", {}, {}, "", {}, {}, {}}, {3}},
        {"all at once", {"blue", 1, 2, "Blue 3S", {}, {}, {}}, {1}},
        {"nothing matches", {"zzz", {}, {}, {}, {}, {}, {}}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectRows(kRuns, c.Filter, LibraryColumn::Start, true), c.Rows) << c.Name;
    }
}

// Row 2 is the oldest, so ascending start order is 2, 0, 1. Date bounds are half-open: StartFrom
// is inclusive and StartBefore exclusive. That is why the run at 6 March 00:00:00 falls outside
// "one day".
TEST(RunRowsTest, FilterByStartAndFigureRanges) {
    std::vector<LibraryRun> runs{
        MakeRun("Runs/a.CGM", 1, 1, 2200, ""),  // 0
        MakeRun("Runs/b.CGM", 1, 1, 1800, ""),  // 1
        MakeRun("Runs/c.CGM", 1, 1, 2000, ""),  // 2: cut short
    };
    runs[0].StartLocal = LocalSeconds({2026, 3, 5, 23, 59, 59});
    runs[1].StartLocal = LocalSeconds({2026, 3, 6, 0, 0, 0});
    runs[2].StartLocal = LocalSeconds({2026, 3, 4, 12, 0, 0});
    runs[0].Summary.energy_wh = 24.4;
    runs[1].Summary.energy_wh = 19.9;
    runs[0].Summary.duration_s = 3600;
    runs[1].Summary.duration_s = 2700;
    // Only row 2 is incomplete. It has no energy or duration, yet even an open range on a figure
    // column leaves it out, while a date filter keeps it.
    runs[2].Summary.complete = false;
    const std::int64_t march5 = LocalSeconds({2026, 3, 5, 0, 0, 0});
    const std::int64_t march6 = LocalSeconds({2026, 3, 6, 0, 0, 0});
    // Builds a filter whose only condition is a range on one column. Empty bounds are open, and
    // set bounds are inclusive.
    const auto figure = [](LibraryColumn column, std::optional<double> low,
                           std::optional<double> high) {
        RunFilter filter;
        filter.Figure = FigureRange{column, low, high};
        return filter;
    };
    RunFilter from5th;
    from5th.StartFrom = march5;
    RunFilter on5th = from5th;
    on5th.StartBefore = march6;
    RunFilter before5th;
    before5th.StartBefore = march5;
    const struct {
        const char* Name;
        RunFilter Filter;
        std::vector<std::size_t> Rows;  // oldest first
    } cases[] = {
        {"from a day on", from5th, {0, 1}},
        {"one day: its last second, not the next midnight", on5th, {0}},
        {"before a day, a run cut short too", before5th, {2}},
        {"capacity, bounds inclusive", figure(LibraryColumn::Capacity, 1800, 2200), {0, 1}},
        {"capacity above", figure(LibraryColumn::Capacity, 2000, {}), {0}},
        {"energy below", figure(LibraryColumn::Energy, {}, 20), {1}},
        {"duration in minutes", figure(LibraryColumn::Duration, 50, 60), {0}},
        {"any figure leaves out the run cut short",
         figure(LibraryColumn::Capacity, {}, {}),
         {0, 1}},
        {"no range on a column without figures", figure(LibraryColumn::Pack, {}, {}), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectRows(runs, c.Filter, LibraryColumn::Start, true), c.Rows) << c.Name;
    }
}

// Ascending capacity is 1900 (row 2), 2000 (row 3), 2150 (row 1), 2200 (row 0). Descending is the
// exact reverse, with no ties involved.
TEST(RunRowsTest, SortsByEveryColumnBothWays) {
    EXPECT_EQ(SelectRows(kRuns, {}, LibraryColumn::Capacity, true),
              (std::vector<std::size_t>{2, 3, 1, 0}));
    EXPECT_EQ(SelectRows(kRuns, {}, LibraryColumn::Capacity, false),
              (std::vector<std::size_t>{0, 1, 3, 2}));
    // Ties go by start, then by file.
    EXPECT_EQ(SelectRows(kRuns, {}, LibraryColumn::Pack, true),
              (std::vector<std::size_t>{3, 0, 1, 2}));

    // Three default runs. A run without a spread sorts below any value, so the ascending order is
    // row 1 (none), row 2 (10 mV), row 0 (40 mV). Row 0 keeps the default key, which sorts before
    // "b".
    std::vector<LibraryRun> spreads(3);
    spreads[0].Summary.end_cell_spread_mv = 40;
    spreads[1].Key = "b";  // no spread sorts first
    spreads[2].Key = "c";
    spreads[2].Summary.end_cell_spread_mv = 10;
    EXPECT_EQ(SelectRows(spreads, {}, LibraryColumn::EndCellSpread, true),
              (std::vector<std::size_t>{1, 2, 0}));
    spreads[0].Alerts.resize(1);
    spreads[2].Alerts.resize(3);
    // Descending by alert count gives 3, 1, 0, that is rows 2, 0, 1.
    EXPECT_EQ(SelectRows(spreads, {}, LibraryColumn::Alerts, false),
              (std::vector<std::size_t>{2, 0, 1}));

    // Every column gives a strict order: a row is never less than itself.
    for (std::size_t c = 0; c < kLibraryColumnCount; ++c) {
        // RunLess must be irreflexive for every column, or a sort using it has no strict weak
        // ordering.
        for (const LibraryRun& run : kRuns) {
            EXPECT_FALSE(RunLess(run, run, static_cast<LibraryColumn>(c))) << c;
        }
    }
}

// Channel 1 prints as "2", so the stored channel is shown one higher. Start drops the seconds.
// Duration 3661 s becomes 1:01:01. Energy 24.426 is rounded to two places with the separator
// passed in, here a comma.
TEST(RunRowsTest, CellTexts) {
    LibraryRun run = MakeRun("Runs/a.CGM", 1, 1, 2200, "Blue 3S", "ok");
    run.Channel = 1;
    run.StartLocal = LocalSeconds({2026, 3, 5, 9, 7, 30});
    run.Summary.samples = 3662;
    run.Summary.duration_s = 3661;
    run.Summary.energy_wh = 24.426;
    run.Summary.mean_voltage_v = 11.1;
    run.Summary.peak_temperature = 31;
    run.Summary.temperature_unit = "F";
    run.Summary.cells_used = 3;
    run.Summary.end_cell_spread_mv = 20;
    run.Alerts = {{"2026-03-05T09:30:00", "hot"}, {"2026-03-05T09:40:00", "link lost"}};
    const BatteryTypeNames names;
    const std::pair<LibraryColumn, std::string> expected[] = {
        {LibraryColumn::Start, "2026-03-05 09:07"},
        {LibraryColumn::Channel, "2"},
        {LibraryColumn::Mode, "Discharge"},
        {LibraryColumn::BatteryType, "LiPo"},
        {LibraryColumn::Cells, "3"},
        {LibraryColumn::Duration, "1:01:01"},
        {LibraryColumn::Capacity, "2200 mAh"},
        {LibraryColumn::Energy, "24,43 Wh"},
        {LibraryColumn::MeanVoltage, "11,10 V"},
        {LibraryColumn::PeakTemperature, "31 F"},
        {LibraryColumn::EndCellSpread, "20 mV"},
        {LibraryColumn::Alerts, "2"},
        {LibraryColumn::Pack, "Blue 3S"},
        {LibraryColumn::Note, "ok"},
    };
    for (const auto& [column, text] : expected) {
        EXPECT_EQ(CellText(run, column, names, ','), text) << ColumnTitle(column);
    }
    // Clearing the spread and the alerts both leave blank cells, not "0". The run was never marked
    // incomplete, so it gets no cut-short text.
    run.Summary.end_cell_spread_mv.reset();
    EXPECT_EQ(CellText(run, LibraryColumn::EndCellSpread, names, '.'), "");
    run.Alerts.clear();
    EXPECT_EQ(CellText(run, LibraryColumn::Alerts, names, '.'), "");  // none: a blank
    EXPECT_EQ(CutShortText(run), "");
}

// With complete false, every figure column is blank, even those holding values. Pack stays
// visible. The cut-short text pairs the samples read (13) with the declared count (87).
TEST(RunRowsTest, ARunCutShortShowsNoFigure) {
    LibraryRun run = MakeRun("Runs/a.CGM", 1, 1, 0, "Blue 3S");
    run.Summary.samples = 13;
    run.Summary.complete = false;
    run.Summary.declared_samples = 87;
    const BatteryTypeNames names;
    for (const LibraryColumn figure :
         {LibraryColumn::Cells, LibraryColumn::Duration, LibraryColumn::Capacity,
          LibraryColumn::Energy, LibraryColumn::MeanVoltage, LibraryColumn::PeakTemperature,
          LibraryColumn::EndCellSpread}) {
        EXPECT_EQ(CellText(run, figure, names, '.'), "") << ColumnTitle(figure);
    }
    EXPECT_EQ(CellText(run, LibraryColumn::Pack, names, '.'), "Blue 3S");
    EXPECT_EQ(CutShortText(run), "cut short at 13 of 87 samples");
}

TEST(RunRowsTest, KnownPacksAreSortedAndUnique) {
    // "Blue 3S" appears twice and row 3's pack is empty; the result keeps one copy of each
    // non-empty pack, sorted.
    EXPECT_EQ(KnownPacks(kRuns), (std::vector<std::string>{"Blue 3S", "Eneloop"}));
}

// RunStartLocal takes the day and minute from the title ("05/Mar 09:07"). The year is the latest
// one at or before the file time. A time that lands within the title's minute supplies the
// seconds; examples: the file time 09:08:30 minus the 60 s duration, or a stamp naming 09:07:42.
TEST(RunStartTest, TheTitleDecidesTheNameOrTheFileTimeGiveTheYearAndSeconds) {
    constexpr const char* kTitle = "Discharge[Ch1,LiPo]  05/Mar 09:07";
    const std::optional<LocalDateTime> copied = LocalDateTime{2027, 1, 2, 3, 4, 5};
    const std::optional<LocalDateTime> atTheEnd = LocalDateTime{2026, 3, 5, 9, 8, 30};
    const struct {
        const char* Name;
        const char* Stem;
        const char* Title;
        std::optional<LocalDateTime> Modified;
        std::int64_t Start;
    } cases[] = {
        // A copy dated by cp keeps the title's day; the year is the last one before the copy.
        {"copied later", "my run", kTitle, copied, LocalSeconds({2026, 3, 5, 9, 7, 0})},
        {"copied the same year", "my run", kTitle, LocalDateTime{2026, 12, 1, 0, 0, 0},
         LocalSeconds({2026, 3, 5, 9, 7, 0})},
        // The file's time is the run's end: it gives the seconds within the title's minute.
        {"untouched since the run", "my run", kTitle, atTheEnd,
         LocalSeconds({2026, 3, 5, 9, 7, 30})},
        // A name stamped at the end, or at the start, gives the seconds; its year counts.
        {"stamped at the end", "CH1_Discharge_LiPo_260305_090830_", kTitle, copied,
         LocalSeconds({2026, 3, 5, 9, 7, 30})},
        {"stamped at the start", "CH1_Discharge_LiPo_260305_090742_", kTitle, copied,
         LocalSeconds({2026, 3, 5, 9, 7, 42})},
        // Saved by hand weeks later: the stamp gives only the year.
        {"saved later", "CH1_Discharge_LiPo_260420_120000_", kTitle, copied,
         LocalSeconds({2026, 3, 5, 9, 7, 0})},
        // Over a new year: December of the year before.
        {"over the new year", "x_270101_001000_", "Charge[Ch2,NiMh]  31/Dec 23:50", copied,
         LocalSeconds({2026, 12, 31, 23, 50, 0})},
        {"29 February", "old", "Charge[Ch1,LiPo]  29/Feb 10:00", copied,
         LocalSeconds({2024, 2, 29, 10, 0, 0})},
        // A title without a date: the name's stamp or the file's time, less the duration.
        {"typed title, stamp", "CH2_Discharge_NiMh_261209_130507_", "my pack", copied,
         LocalSeconds({2026, 12, 9, 13, 5, 7}) - 60},
        {"stamp not a date", "CH1_x_261309_130507_", "my pack", copied, LocalSeconds(*copied) - 60},
        {"hour 24", "CH1_x_261209_240507_", "", copied, LocalSeconds(*copied) - 60},
        {"no month name", "saved by hand", "Charge[Ch1,LiPo]  05/Xyz 09:07", copied,
         LocalSeconds(*copied) - 60},
        {"day 32", "saved by hand", "Charge[Ch1,LiPo]  32/Mar 09:07", copied,
         LocalSeconds(*copied) - 60},
        {"nothing at all", "saved by hand", kTitle, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        // The last argument is the duration in seconds. In the fallbacks, the stamp or file time
        // is treated as the run's end, so the duration is subtracted. For the invalid stamp, hour
        // 24, unknown month and day 32, the file time is used. With no stamp and no file time the
        // result is 0. For 29 Feb, the latest such date before 2027 is 2024.
        EXPECT_EQ(RunStartLocal(c.Stem, c.Title, c.Modified, 60), c.Start) << c.Name;
    }
    // The stamp is the start as date, 'T', then time to the second.
    EXPECT_EQ(StartStamp(LocalSeconds({2026, 3, 5, 9, 7, 30})), "2026-03-05T09:07:30");
}

// Here the duration is 3600. The stamp 13:05:07 falls inside the title's minute 13:05 wherever
// that date sits in the title, so it is the start. Against 12:05 the stamp is taken as the end,
// giving 12:05:07.
TEST(RunStartTest, ANameAtTheTimeOfTheTitleIsTheStart) {
    const std::optional<LocalDateTime> modified = LocalDateTime{2026, 1, 2, 3, 4, 5};
    const struct {
        const char* Stem;
        const char* Title;
        std::int64_t Start;
    } cases[] = {
        {"CH1_Charge_LiPo_261209_130507_", "Charge[Ch1,LiPo]  09/Dec 13:05",
         LocalSeconds({2026, 12, 9, 13, 5, 7})},
        {"CH1_Charge_LiPo_261209_130507_", "My pack 09/Dec 13:05 second try",
         LocalSeconds({2026, 12, 9, 13, 5, 7})},
        // Named at its end, an older kept run or a saved one: the duration before it.
        {"CH1_Charge_LiPo_261209_130507_", "Charge[Ch1,LiPo]  09/Dec 12:05",
         LocalSeconds({2026, 12, 9, 13, 5, 7}) - 3600},
        {"CH1_Charge_LiPo_261209_130507_", "", LocalSeconds({2026, 12, 9, 13, 5, 7}) - 3600},
        // No stamp in the name: the title's day and minute, in the year before the file's time.
        {"saved by hand", "Charge[Ch1,LiPo]  09/Dec 13:05", LocalSeconds({2025, 12, 9, 13, 5, 0})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunStartLocal(c.Stem, c.Title, modified, 3600), c.Start) << c.Title;
    }
}

// The round trip spans a leap day and a time before 1970, which gives negative seconds.
TEST(RunStartTest, LocalSecondsRoundTrip) {
    for (const LocalDateTime t :
         {LocalDateTime{1970, 1, 1, 0, 0, 0}, LocalDateTime{2000, 2, 29, 23, 59, 59},
          LocalDateTime{2026, 12, 13, 10, 30, 0}, LocalDateTime{1969, 12, 31, 23, 0, 1}}) {
        const LocalDateTime back = FromLocalSeconds(LocalSeconds(t));
        EXPECT_EQ(std::tie(back.Year, back.Month, back.Day, back.Hour, back.Minute, back.Second),
                  std::tie(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second));
    }
    // One day plus one second is 86401, so 1970-01-01 00:00:00 maps to zero with no zone offset.
    EXPECT_EQ(LocalSeconds({1970, 1, 2, 0, 0, 1}), 86401);
}

}  // namespace
}  // namespace volt
