#pragma once
// The run library: what the program knows about every run file it has seen. A run file is read
// once into a RunSummary (this file); library/library_index decides which files to read again
// and keeps the rows with the user's pack names and notes, behind an interface that the SQLite
// store and the tests implement; library/run_row_filter selects and orders the rows a window or
// `volttool library` shows.
//
// The summary of one run: the figures a user compares runs by, computed in one pass over the
// samples (one second apart). Field names are the ones `volttool summary` prints.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "graph/cgm_header.h"
#include "graph/sample_record.h"

namespace volt {

class GraphDocument;

struct RunSummary {
    std::int32_t samples = 0;
    std::int32_t duration_s = 0;    // samples - 1; 0 for an empty run
    std::int32_t capacity_mah = 0;  // the last sample's
    double energy_wh = 0.0;         // sum of V x |I| over the seconds
    double mean_voltage_v = 0.0;
    double min_voltage_v = 0.0;
    double max_voltage_v = 0.0;
    double peak_current_a = 0.0;         // largest |current|
    std::int32_t peak_temperature = 0;   // whole degrees, as stored
    std::string temperature_unit = "C";  // "C" or "F"
    std::int32_t cells_used = 0;         // cell positions above 0 in at least one sample
    // Largest minus smallest used cell in the last sample; none with fewer than two used cells.
    std::optional<std::int32_t> end_cell_spread_mv;
    // The largest such spread over the samples in which every used cell is above 0.
    std::int32_t max_cell_spread_mv = 0;
    // False for a run file cut short: its records end before the count its header declares.
    // Such a run has no figures: samples counts its whole samples (both records there), and
    // declared_samples is the header's count (0 for a whole run).
    bool complete = true;
    std::int32_t declared_samples = 0;

    friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

// Takes the samples one at a time, oldest first.
class RunSummariser {
  public:
    void Add(const SampleValues& values) noexcept {
        AddValues(values.Voltage, values.Current, values.Capacity, values.Temperature);
        AddCells(values.Cells);
        SetLastCells(values.Cells);
    }
    // The two halves of a sample may come apart, as the run file stores them: each in order.
    void AddValues(std::int32_t voltage, std::int32_t current, std::int32_t capacity,
                   std::int32_t temperature) noexcept;
    void AddCells(const CellVoltages& cells) noexcept;
    // Cell records as a run file holds them on a little-endian machine (kCellCount 16-bit
    // values each), oldest first: AddCells for each.
    void AddCellRecords(const std::uint8_t* records, std::size_t count) noexcept;
    // The cells of the newest sample, for the end spread.
    void SetLastCells(const CellVoltages& cells) noexcept { lastCells_ = cells; }
    [[nodiscard]] RunSummary Result(bool fahrenheit) const;

  private:
    std::int64_t samples_ = 0;
    std::int64_t voltageSum_ = 0;  // 1/100 V
    double powerSum_ = 0.0;        // 1/100 V x mA
    std::int32_t minVoltage_ = 0;
    std::int32_t maxVoltage_ = 0;
    std::int64_t peakCurrent_ = 0;  // mA
    std::int32_t peakTemperature_ = 0;
    std::int32_t lastCapacity_ = 0;
    std::uint32_t usedCells_ = 0;                       // bit c: cell c was above 0 in some sample
    std::array<std::int16_t, kCellCount> usedLanes_{};  // the same, -1 in a used cell's lane
    // The largest spread of the samples whose cells above 0 are exactly the used cells so far;
    // a newly used cell rules out every sample before it.
    std::int32_t maxSpread_ = 0;  // 1/100 V
    CellVoltages lastCells_{};
};

// Inline: the run library's reader calls them for every second of every run it reads.
inline void RunSummariser::AddValues(std::int32_t voltage, std::int32_t current,
                                     std::int32_t capacity, std::int32_t temperature) noexcept {
    if (samples_ == 0) {
        minVoltage_ = voltage;
        maxVoltage_ = voltage;
        peakTemperature_ = temperature;
    } else {
        minVoltage_ = std::min(minVoltage_, voltage);
        maxVoltage_ = std::max(maxVoltage_, voltage);
        peakTemperature_ = std::max(peakTemperature_, temperature);
    }
    ++samples_;
    voltageSum_ += voltage;
    const std::int64_t amps = std::llabs(std::int64_t{current});
    powerSum_ += static_cast<double>(voltage) * static_cast<double>(amps);
    peakCurrent_ = std::max(peakCurrent_, amps);
    lastCapacity_ = capacity;
}

inline void RunSummariser::AddCells(const CellVoltages& cells) noexcept {
    // Runs for every second of every run read, so it is written for the vectoriser: 16-bit
    // lanes, a mask per lane instead of a branch, and the used cells, which rarely change,
    // checked in the same pass.
    std::int16_t lowUsed = std::numeric_limits<std::int16_t>::max();
    std::int16_t highUsed = std::numeric_limits<std::int16_t>::min();
    std::int16_t highUnused = std::numeric_limits<std::int16_t>::min();
    for (std::size_t c = 0; c < kCellCount; ++c) {
        const auto mask = static_cast<std::uint16_t>(usedLanes_[c]);  // 0xFFFF: used
        const auto cell = static_cast<std::uint16_t>(cells[c]);
        const auto ifUsed = static_cast<std::int16_t>((cell & mask) | (~mask & 0x7FFFU));
        const auto ifUsedLow = static_cast<std::int16_t>((cell & mask) | (~mask & 0x8000U));
        const auto ifUnused = static_cast<std::int16_t>((cell & ~mask) | (mask & 0x8000U));
        lowUsed = std::min(lowUsed, ifUsed);
        highUsed = std::max(highUsed, ifUsedLow);
        highUnused = std::max(highUnused, ifUnused);
    }
    if (highUnused > 0) {
        // A cell is used from this sample on: no sample before had every used cell above 0.
        for (std::size_t c = 0; c < kCellCount; ++c) {
            if (cells[c] > 0) {
                usedCells_ |= 1U << c;
                usedLanes_[c] = -1;
            }
        }
        maxSpread_ = 0;
        lowUsed = std::numeric_limits<std::int16_t>::max();
        highUsed = std::numeric_limits<std::int16_t>::min();
        for (std::size_t c = 0; c < kCellCount; ++c) {
            if (usedLanes_[c] != 0) {
                lowUsed = std::min(lowUsed, cells[c]);
                highUsed = std::max(highUsed, cells[c]);
            }
        }
    }
    if (usedCells_ != 0 && lowUsed > 0) {
        maxSpread_ = std::max(maxSpread_, std::int32_t{highUsed} - std::int32_t{lowUsed});
    }
}

[[nodiscard]] RunSummary SummariseRun(const GraphDocument& document);

// A run file read only for its header and summary, without building a document.
struct RunFileSummary {
    bool IsRunFile = false;  // false: no run file or a damaged one; nothing else is filled
    CgmHeader Header;
    RunSummary Summary;
};

// How many of the declared samples have both their value and their cell record in a file of
// fileBytes bytes.
[[nodiscard]] std::int64_t WholeSamples(std::size_t fileBytes, std::int32_t declared) noexcept;

[[nodiscard]] RunFileSummary SummariseRunFile(std::span<const std::uint8_t> bytes);
// Missing or unreadable files are not run files.
[[nodiscard]] RunFileSummary SummariseRunFile(const std::filesystem::path& path);

}  // namespace volt
