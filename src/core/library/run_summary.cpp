#include "library/run_summary.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "common/regular_file.h"
#include "files/run_file.h"
#include "files/run_file_check.h"
#include "files/run_file_records.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

constexpr double kUnitsPerVolt = 100.0;  // values are 1/100 V
constexpr double kUnitsPerAmp = 1000.0;  // mA
constexpr double kSecondsPerHour = 3600.0;
constexpr std::int32_t kMillivoltsPerCellUnit = 10;

// The common case read at the speed of memory: a file that holds every record its header
// declares, on a little-endian machine, where a record is the integers as they lie. Each block
// is walked straight through. False (nothing added) for any other file, which then takes the
// record-by-record reader with its zero-filling.
bool SummariseWholeRecords(std::span<const std::uint8_t> bytes, std::int32_t declared,
                           RunSummariser& summariser) noexcept {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    const auto count = static_cast<std::size_t>(std::max(declared, 0));
    if (bytes.size() < kCgmHeaderBytes + count * (kValueRecordBytes + kCellRecordBytes)) {
        return false;
    }
    const std::uint8_t* values = bytes.data() + kCgmHeaderBytes;
    for (std::size_t i = 0; i < count; ++i, values += kValueRecordBytes) {
        std::array<std::int32_t, 4> v;
        std::memcpy(v.data(), values, kValueRecordBytes);
        summariser.AddValues(v[0], v[1], v[2], v[3]);
    }
    summariser.AddCellRecords(values, count);
    CellVoltages last{};
    if (count > 0) {
        std::memcpy(last.data(), values + (count - 1) * kCellRecordBytes, kCellRecordBytes);
    }
    summariser.SetLastCells(last);
    return true;
}

}  // namespace

std::int64_t WholeSamples(std::size_t fileBytes, std::int32_t declared) noexcept {
    const auto count = static_cast<std::size_t>(std::max(declared, 0));
    const std::size_t records = fileBytes > kCgmHeaderBytes ? fileBytes - kCgmHeaderBytes : 0;
    if (records < count * kValueRecordBytes) {
        return 0;  // cut in the value block: no sample has its cells
    }
    return static_cast<std::int64_t>(
        std::min(count, (records - count * kValueRecordBytes) / kCellRecordBytes));
}

void RunSummariser::AddCellRecords(const std::uint8_t* records, std::size_t count) noexcept {
    CellVoltages cells;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(cells.data(), records + i * kCellRecordBytes, kCellRecordBytes);
        AddCells(cells);
    }
}

RunSummary RunSummariser::Result(bool fahrenheit) const {
    RunSummary s;
    s.temperature_unit = fahrenheit ? "F" : "C";
    s.cells_used = static_cast<std::int32_t>(std::popcount(usedCells_));
    if (samples_ == 0) {
        return s;
    }
    s.samples = static_cast<std::int32_t>(samples_);
    s.duration_s = s.samples - 1;
    s.capacity_mah = lastCapacity_;
    s.energy_wh = powerSum_ / (kUnitsPerVolt * kUnitsPerAmp * kSecondsPerHour);
    s.mean_voltage_v =
        static_cast<double>(voltageSum_) / kUnitsPerVolt / static_cast<double>(samples_);
    s.min_voltage_v = minVoltage_ / kUnitsPerVolt;
    s.max_voltage_v = maxVoltage_ / kUnitsPerVolt;
    s.peak_current_a = static_cast<double>(peakCurrent_) / kUnitsPerAmp;
    s.peak_temperature = peakTemperature_;
    if (s.cells_used >= 2) {
        std::int32_t low = 0;
        std::int32_t high = 0;
        bool first = true;
        for (std::size_t c = 0; c < kCellCount; ++c) {
            if ((usedCells_ & (1U << c)) == 0) {
                continue;
            }
            const std::int32_t cell = lastCells_[c];
            low = first ? cell : std::min(low, cell);
            high = first ? cell : std::max(high, cell);
            first = false;
        }
        s.end_cell_spread_mv = (high - low) * kMillivoltsPerCellUnit;
    }
    s.max_cell_spread_mv = maxSpread_ * kMillivoltsPerCellUnit;
    return s;
}

RunSummary SummariseRun(const GraphDocument& document) {
    RunSummariser summariser;
    std::int32_t left = document.Header.SampleCount;
    for (const SampleRecord* node = FirstSample(document); node != nullptr && left > 0;
         node = NextSample(*node), --left) {
        summariser.Add(SampleValues{node->Voltage, node->Current, node->Capacity, node->Temperature,
                                    node->Cells});
    }
    return summariser.Result(document.Header.Fahrenheit != 0);
}

RunFileSummary SummariseRunFile(std::span<const std::uint8_t> bytes) {
    RunFileSummary read;
    const RunFileCheck check = CheckRunFile(bytes);
    if (!check.Readable()) {
        return read;
    }
    read.IsRunFile = true;
    ApplyCgmHeaderBytes(read.Header, bytes);
    const std::int32_t declared = read.Header.SampleCount;
    if (const std::int64_t whole = WholeSamples(bytes.size(), declared);
        whole < std::max(declared, 0)) {
        // Zero-filled records would make figures of a run that never was: a 0 mV spread of
        // a pack that was never balanced.
        read.Summary.temperature_unit = read.Header.Fahrenheit != 0 ? "F" : "C";
        read.Summary.samples = static_cast<std::int32_t>(whole);
        read.Summary.complete = false;
        read.Summary.declared_samples = declared;
        return read;
    }
    RunSummariser summariser;
    if (!SummariseWholeRecords(bytes, check.Samples, summariser)) {
        WalkRunFileRecords(bytes, check.Samples, [&](const SampleValues& values) {
            summariser.Add(values);
            return true;
        });
    }
    read.Summary = summariser.Result(read.Header.Fahrenheit != 0);
    return read;
}

RunFileSummary SummariseRunFile(const std::filesystem::path& path) {
    // Only a regular file, opened without waiting, and no further than a run file can reach:
    // a FIFO or a huge file under a run file's name costs nothing.
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file) {
        return {};
    }
    // One buffer per thread, as large as the largest run file, made once: the reading is what
    // indexing a library costs, and it should cost no more than reading the bytes.
    thread_local std::unique_ptr<std::uint8_t[]> buffer;
    if (!buffer) {
        buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kMaxRunFileBytes);
    }
    const std::optional<std::size_t> size =
        file->ReadInto(std::span<std::uint8_t>(buffer.get(), kMaxRunFileBytes));
    if (!size) {
        return {};
    }
    return SummariseRunFile(std::span<const std::uint8_t>(buffer.get(), *size));
}

}  // namespace volt
