#pragma once
// The history of one pack: its runs in time order, each compared with the pack's reference of
// the same kind (discharges and charges apart), so that a pack's ageing reads as a falling
// percentage and a drifting cell as a growing end spread. The reference is the nominal capacity
// the user gave the pack, or else its best full run: a run cut short, or one far below the runs
// around it (a half-full pack put on charge), is shown but neither sets the reference nor the
// trend. The library hands the runs over as plain PackRun rows; nothing here reads a file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compare/pack_details.h"

namespace volt {

enum class PackRunMode : std::uint8_t { Discharge, Charge };

struct PackRun {
    std::int64_t StartTime = 0;  // local wall-clock time in LocalSeconds
    PackRunMode Mode = PackRunMode::Discharge;
    std::int32_t CapacityMah = 0;
    std::optional<std::int32_t> EndCellSpreadMv;  // none for a run of fewer than two cells
    std::string Title;                            // UTF-8
    std::string FilePath;                         // UTF-8
    std::string Note;                             // UTF-8, the user's
    bool Complete = true;                         // false: the run was cut short
};

// Whether a run counts towards the reference and the trend.
enum class PackRunStanding : std::uint8_t {
    Full,
    Partial,   // far below the runs of its mode around it
    CutShort,  // the run did not end normally
};

struct PackHistoryEntry {
    PackRun Run;
    PackRunStanding Standing = PackRunStanding::Full;
    // Against the reference of its mode: 0 for the reference run, -4.0 for one 4 % below it;
    // 0 while the mode has no reference.
    double ChangePercent = 0.0;
    bool IsReference = false;
    // Discharges only: 1 for the pack's first discharge.
    std::size_t Cycle = 0;
};

struct PackModeSummary {
    std::size_t Runs = 0;
    // The best full run, or the nominal capacity; 0 without either.
    std::int32_t ReferenceMah = 0;
    std::optional<std::size_t> ReferenceEntry;  // index into Entries; none for the nominal
    std::optional<std::size_t> LatestFullEntry;
};

// The straight line through the health (% of nominal) of the last full discharges, against the
// cycle number.
struct PackTrend {
    std::size_t FirstEntry = 0;  // the first and last of the fitted discharges
    std::size_t LastEntry = 0;
    double FirstPercent = 0.0;  // the line's value at those two
    double LastPercent = 0.0;
    double PercentPerTenCycles = 0.0;  // below 0: losing
};

inline constexpr std::size_t kTrendCycles = 20;

struct PackHistory {
    std::string Pack;  // UTF-8
    PackDetails Details;
    std::vector<PackHistoryEntry> Entries;  // oldest first; equal start times keep their order
    std::optional<PackModeSummary> Discharges;
    std::optional<PackModeSummary> Charges;
    // With a nominal capacity and two full discharges or more.
    std::optional<PackTrend> Trend;

    [[nodiscard]] const std::optional<PackModeSummary>& Of(PackRunMode mode) const noexcept {
        return mode == PackRunMode::Discharge ? Discharges : Charges;
    }
    [[nodiscard]] std::size_t Cycles() const noexcept { return Discharges ? Discharges->Runs : 0; }
};

[[nodiscard]] PackHistory MakePackHistory(std::string pack, std::vector<PackRun> runs,
                                          PackDetails details = {});

// A capacity as % of the pack's nominal one; none without a nominal capacity.
[[nodiscard]] std::optional<double> HealthPercent(const PackHistory& history,
                                                  std::int32_t capacityMah);

// The table's texts of one entry, and the lines under the chart.
struct PackHistoryRowTexts {
    std::string Start;     // "2026-03-01 14:05" in local time
    std::string Mode;      // "Discharge", "Charge"
    std::string Capacity;  // "1920 mAh"
    // "-4.0 %" against the best, "best" for it; "82.0 %" of the nominal capacity when the pack
    // has one; " (partial)" or " (cut short)" after a run that is not counted.
    std::string Change;
    std::string Spread;  // "12 mV", "" without one
};

[[nodiscard]] PackHistoryRowTexts RowTextsOf(const PackHistory& history,
                                             const PackHistoryEntry& entry, char decimalSeparator);
// Without a nominal capacity: "Discharges: 5, best 2000 mAh (2026-01-10), latest 1920 mAh,
// -4.0 % since the best". With one, for discharges: "82 % of nominal after 143 cycles, losing
// 0.4 % per 10 cycles". Empty without runs of that mode.
[[nodiscard]] std::string SummaryTextOf(const PackHistory& history, PackRunMode mode,
                                        char decimalSeparator);
// The local date of a moment, "2026-03-01", and with the time, "2026-03-01 14:05"; "?" when
// it cannot be converted.
[[nodiscard]] std::string DateText(std::int64_t secondsSince1970);
[[nodiscard]] std::string DateTimeText(std::int64_t secondsSince1970);

}  // namespace volt
