#pragma once
// The rows a library window or `volttool library` shows: the columns, their texts, which rows a
// filter lets through and in what order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_run.h"

namespace volt {

class BatteryTypeNames;

enum class LibraryColumn : std::uint8_t {
    Start,
    Channel,
    Mode,
    BatteryType,
    Cells,
    Duration,
    Capacity,
    Energy,
    MeanVoltage,
    PeakTemperature,
    EndCellSpread,
    Alerts,  // how many the run raised (library/run_alerts.h)
    Pack,
    Note,
};
inline constexpr std::size_t kLibraryColumnCount = 14;

[[nodiscard]] std::string_view ColumnTitle(LibraryColumn column) noexcept;

// "Discharge", "Charge" or "" for a mode the status table does not name.
[[nodiscard]] std::string_view ModeText(std::uint8_t mode) noexcept;

// The text of one cell; numbers take the decimal separator given. Battery names are
// Windows-1252; the text is UTF-8.
[[nodiscard]] std::string CellText(const LibraryRun& run, LibraryColumn column,
                                   const BatteryTypeNames& names, char decimalSeparator);

// "cut short at 13 of 87 samples" for a run file that is not whole, else empty. The figure
// columns of such a run are empty.
[[nodiscard]] std::string CutShortText(const LibraryRun& run);

// A run's figure in the unit a range is typed in: capacity in mAh, energy in Wh, duration in
// minutes. Nothing for another column or for a run cut short, which has no figures.
[[nodiscard]] std::optional<double> RangeFigure(const LibraryRun& run, LibraryColumn column);

// Bounds of one figure (RangeFigure's units), each inclusive and each optional.
struct FigureRange {
    LibraryColumn Column = LibraryColumn::Capacity;
    std::optional<double> Low;
    std::optional<double> High;
};

struct RunFilter {
    std::string Text;  // in the title, the file name, the pack or the note; any case
    std::optional<std::uint8_t> BatteryType;
    std::optional<std::uint8_t> Mode;
    std::optional<std::string> Pack;  // "" picks the rows without a pack
    // The start's bounds in StartLocal's seconds: from StartFrom on, before StartBefore.
    std::optional<std::int64_t> StartFrom;
    std::optional<std::int64_t> StartBefore;
    // A range leaves out every run without that figure, a run cut short among them.
    std::optional<FigureRange> Figure;
};

[[nodiscard]] bool Matches(const LibraryRun& run, const RunFilter& filter);

// Ordering by one column; rows that tie there go by start, then by file.
[[nodiscard]] bool RunLess(const LibraryRun& a, const LibraryRun& b, LibraryColumn column);

// Indexes of the rows the filter lets through, in the column's order.
[[nodiscard]] std::vector<std::size_t> SelectRows(const std::vector<LibraryRun>& runs,
                                                  const RunFilter& filter, LibraryColumn column,
                                                  bool ascending);

// The pack names in use, sorted, each once.
[[nodiscard]] std::vector<std::string> KnownPacks(const std::vector<LibraryRun>& runs);

}  // namespace volt
