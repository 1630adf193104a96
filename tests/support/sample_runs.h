#pragma once
// Run files of made-up but plausible runs, for the comparison's tests, its benchmark and the
// screenshots: LiPo discharges that end at a given capacity, and the cycles of one pack whose
// capacity fades and whose cells drift apart.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "compare/pack_history.h"

namespace volt::test {

struct SampleDischarge {
    std::string Title = "Ch1 LiPo 3S";
    int Cells = 3;
    std::int32_t CapacityMah = 2200;  // reached at the last sample
    std::int32_t CurrentMa = 2200;
    std::int32_t SagCentivolts = 0;  // per cell: a pack of higher resistance sits lower
    std::int32_t EndSpreadMv = 10;   // between the highest and lowest cell at the end
    bool Charge = false;             // a CC/CV charge instead, rising to 4.20 V a cell
};

// Writes the run; the error text when the file cannot be written.
[[nodiscard]] std::optional<std::string> WriteSampleRun(const std::filesystem::path& path,
                                                        const SampleDischarge& run);

// The four discharges of four packs of one kind, from the strongest to the weakest, as
// "<folder>/pack-<k>.CGM"; empty when one could not be written.
[[nodiscard]] std::vector<std::filesystem::path> WriteFourDischarges(
    const std::filesystem::path& folder);

// Cycles (a charge, then a discharge) of one pack over months, each cycle's capacity fadePercent
// below the one before and its cells a little further apart, written into folder; the rows a
// library would hand the pack's history.
[[nodiscard]] std::vector<PackRun> WritePackCycles(const std::filesystem::path& folder, int cycles,
                                                   double fadePercent, std::int64_t firstStart);

}  // namespace volt::test
