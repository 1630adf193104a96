/*
 * Checks that TableCsv turns runs into CSV text with CRLF line ends: a header row, then one row
 * per index in the row list, in that list's order, with only the given columns. ListedRun supplies
 * one complete run whose figures are fixed, so each expected cell can be traced to a field. The
 * cases cover figures formatted with units moved into the header, cut-short runs, quoting, mixed
 * temperature units and notes that a spreadsheet would run as formulas.
 */
#include "library/run_table_csv.h"

#include <gtest/gtest.h>

#include "common/battery_type_names.h"
#include "library/run_start.h"

namespace volt {
namespace {

// Only pack, note and temperature unit vary between runs. The fixed figures show how cells are
// formatted: 2700 s becomes 0:45:00, 24.426 Wh becomes 24.43 and 11.1 V becomes 11.10.
LibraryRun ListedRun(std::string pack, std::string note, std::string unit = "C") {
    LibraryRun run;
    run.Key = "Runs/a.CGM";
    run.Mode = 1;
    run.BatteryType = 1;
    run.StartLocal = LocalSeconds({2026, 3, 5, 9, 7, 30});
    run.Summary.samples = 2701;
    run.Summary.duration_s = 2700;
    run.Summary.capacity_mah = 2200;
    run.Summary.energy_wh = 24.426;
    run.Summary.mean_voltage_v = 11.1;
    run.Summary.peak_temperature = 31;
    run.Summary.temperature_unit = std::move(unit);
    run.Summary.cells_used = 3;
    run.Summary.end_cell_spread_mv = 20;
    run.User = {std::move(pack), std::move(note)};
    return run;
}

TEST(RunTableCsvTest, TheHeaderCarriesTheUnitsAndTheFieldsTheBareNumbers) {
    const BatteryTypeNames names;
    std::vector<LibraryRun> runs{ListedRun("Blue 3S", "ok"), ListedRun("Blue 3S", "x")};
    // The cut-short run still fills Start through Battery, Pack and Note, but leaves Cells through
    // End spread empty.
    runs[1].Summary.complete = false;  // cut short: no figures, as in the table
    // Listing index 1 first puts the "x" run above the "ok" run in the output.
    const std::vector<std::size_t> rows{1, 0};
    const std::vector<LibraryColumn> all{
        LibraryColumn::Start,         LibraryColumn::Channel,
        LibraryColumn::Mode,          LibraryColumn::BatteryType,
        LibraryColumn::Cells,         LibraryColumn::Duration,
        LibraryColumn::Capacity,      LibraryColumn::Energy,
        LibraryColumn::MeanVoltage,   LibraryColumn::PeakTemperature,
        LibraryColumn::EndCellSpread, LibraryColumn::Pack,
        LibraryColumn::Note};
    EXPECT_EQ(TableCsv(runs, rows, all, names),
              "Start,Channel,Mode,Battery,Cells,Duration (h:mm:ss),Capacity (mAh),Energy (Wh),"
              "Mean voltage (V),Peak temp. (C),End spread (mV),Pack,Note\r\n"
              "2026-03-05 09:07,1,Discharge,LiPo,,,,,,,,Blue 3S,x\r\n"
              "2026-03-05 09:07,1,Discharge,LiPo,3,0:45:00,2200,24.43,11.10,31,20,Blue 3S,ok\r\n");
}

TEST(RunTableCsvTest, OnlyTheGivenColumnsInTheirOrderAndQuotedWhereNeeded) {
    const BatteryTypeNames names;
    const std::vector<LibraryColumn> columns{LibraryColumn::Note, LibraryColumn::PeakTemperature,
                                             LibraryColumn::Capacity};
    // When every row shares one unit, the unit goes in the header; mixed units leave it out and
    // each cell carries its own. With no rows, no unit is known. A note starting with '=', '-' or
    // '@' gets a leading apostrophe, and an '=' later in the text is left alone.
    const struct {
        const char* Name;
        std::vector<LibraryRun> Runs;
        std::string Csv;
    } cases[] = {
        {"a comma, a quote and a line break are quoted",
         {ListedRun("", "cold, \"fast\""), ListedRun("", "two\nlines")},
         "Note,Peak temp. (C),Capacity (mAh)\r\n"
         "\"cold, \"\"fast\"\"\",31,2200\r\n"
         "\"two\nlines\",31,2200\r\n"},
        {"both units: each cell keeps its own",
         {ListedRun("", "", "C"), ListedRun("", "", "F")},
         "Note,Peak temp.,Capacity (mAh)\r\n,31 C,2200\r\n,31 F,2200\r\n"},
        {"one unit in the header",
         {ListedRun("", "", "F")},
         "Note,Peak temp. (F),Capacity (mAh)\r\n,31,2200\r\n"},
        {"no rows: the header alone", {}, "Note,Peak temp.,Capacity (mAh)\r\n"},
        {"a note a spreadsheet would run as a formula stays a text",
         {ListedRun("", "=1+2"), ListedRun("", "-cold"), ListedRun("", "@x"), ListedRun("", "ok=")},
         "Note,Peak temp. (C),Capacity (mAh)\r\n'=1+2,31,2200\r\n'-cold,31,2200\r\n'@x,31,2200\r\n"
         "ok=,31,2200\r\n"},
    };
    // Each case lists every run once, in its stored order.
    for (const auto& c : cases) {
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < c.Runs.size(); ++i) {
            rows.push_back(i);
        }
        EXPECT_EQ(TableCsv(c.Runs, rows, columns, names), c.Csv) << c.Name;
    }
}

}  // namespace
}  // namespace volt
