#pragma once
// The library's table as CSV, for a spreadsheet: the given rows and columns in that order, a
// header line of the column titles with their units, numbers without units and with a '.'
// before their decimals, fields quoted only where they hold a comma, a quote or a line break,
// lines ending in CR LF. The text is UTF-8.

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "library/library_run.h"
#include "library/run_rows.h"

namespace volt {

class BatteryTypeNames;

// A header title carries its column's unit: "Capacity (mAh)", "Duration (h:mm:ss)". The peak
// temperature takes the unit its rows share ("Peak temp. (C)"); where the rows have both units,
// each cell keeps its own. A run cut short has empty figure fields, as in the table.
[[nodiscard]] std::string TableCsv(const std::vector<LibraryRun>& runs,
                                   std::span<const std::size_t> rows,
                                   std::span<const LibraryColumn> columns,
                                   const BatteryTypeNames& names);

}  // namespace volt
