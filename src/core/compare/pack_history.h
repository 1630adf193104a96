#pragma once
// The history of one pack: its runs in time order, each with its capacity compared with the
// best run of the same kind (discharges and charges apart) up to then, so that a pack's ageing
// reads as a falling percentage and a drifting cell as a growing end spread. The library hands
// the runs over as plain PackRun rows; nothing here reads a file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace volt {

enum class PackRunMode : std::uint8_t { Discharge, Charge };

struct PackRun {
    std::int64_t StartTime = 0;  // seconds since 1970
    PackRunMode Mode = PackRunMode::Discharge;
    std::int32_t CapacityMah = 0;
    std::optional<std::int32_t> EndCellSpreadMv;  // none for a run of fewer than two cells
    std::string Title;                            // UTF-8
    std::string FilePath;                         // UTF-8
};

struct PackHistoryEntry {
    PackRun Run;
    // Against the best capacity of the same mode among this run and the ones before it:
    // 0 for a run that is the best so far, -4.0 for one 4 % below it.
    double ChangeSinceBestPercent = 0.0;
    bool BestSoFar = false;
};

struct PackModeSummary {
    std::size_t Runs = 0;
    std::int32_t BestCapacityMah = 0;
    std::size_t BestEntry = 0;    // index into Entries
    std::size_t LatestEntry = 0;  // index into Entries
};

struct PackHistory {
    std::string Pack;                       // UTF-8
    std::vector<PackHistoryEntry> Entries;  // oldest first; equal start times keep their order
    std::optional<PackModeSummary> Discharges;
    std::optional<PackModeSummary> Charges;
};

[[nodiscard]] PackHistory MakePackHistory(std::string pack, std::vector<PackRun> runs);

// The table's texts of one entry, and the lines under the chart.
struct PackHistoryRowTexts {
    std::string Start;     // "2026-03-01 14:05" in local time
    std::string Mode;      // "Discharge", "Charge"
    std::string Capacity;  // "1920 mAh"
    std::string Change;    // "-4.0 %", "best" for the best so far
    std::string Spread;    // "12 mV", "" without one
};

[[nodiscard]] PackHistoryRowTexts RowTextsOf(const PackHistoryEntry& entry, char decimalSeparator);
// "Discharges: 5, best 2000 mAh (2026-01-10), latest 1920 mAh, -4.0 % since the best"; empty
// without runs of that mode.
[[nodiscard]] std::string SummaryTextOf(const PackHistory& history, PackRunMode mode,
                                        char decimalSeparator);
// The local date of a moment, "2026-03-01", and with the time, "2026-03-01 14:05"; "?" when
// it cannot be converted.
[[nodiscard]] std::string DateText(std::int64_t secondsSince1970);
[[nodiscard]] std::string DateTimeText(std::int64_t secondsSince1970);

}  // namespace volt
