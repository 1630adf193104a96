#include "library/run_summary.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "files/run_file_magic.h"
#include "files/run_file_records.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

constexpr double kUnitsPerVolt = 100.0;  // values are 1/100 V
constexpr double kUnitsPerAmp = 1000.0;  // mA
constexpr double kSecondsPerHour = 3600.0;
constexpr std::int32_t kMillivoltsPerCellUnit = 10;

}  // namespace

void RunSummariser::Add(const SampleValues& values) noexcept {
    if (samples_ == 0) {
        minVoltage_ = values.Voltage;
        maxVoltage_ = values.Voltage;
        peakTemperature_ = values.Temperature;
    } else {
        minVoltage_ = std::min(minVoltage_, values.Voltage);
        maxVoltage_ = std::max(maxVoltage_, values.Voltage);
        peakTemperature_ = std::max(peakTemperature_, values.Temperature);
    }
    ++samples_;
    voltageSum_ += values.Voltage;
    const std::int64_t current = std::llabs(std::int64_t{values.Current});
    powerSum_ += static_cast<double>(values.Voltage) * static_cast<double>(current);
    peakCurrent_ = std::max(peakCurrent_, current);
    lastCapacity_ = values.Capacity;

    std::uint32_t above = 0;
    std::int32_t low = 0;
    std::int32_t high = 0;
    for (std::size_t c = 0; c < kCellCount; ++c) {
        const std::int32_t cell = values.Cells[c];
        if (cell > 0) {
            low = above == 0 ? cell : std::min(low, cell);
            high = above == 0 ? cell : std::max(high, cell);
            above |= 1U << c;
        }
    }
    if ((above & ~usedCells_) != 0) {
        usedCells_ |= above;
        maxSpread_ = 0;
    }
    if (above == usedCells_ && above != 0) {
        maxSpread_ = std::max(maxSpread_, high - low);
    }
    lastCells_ = values.Cells;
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
    if (!IsRunFile(bytes)) {
        return read;
    }
    read.IsRunFile = true;
    ApplyCgmHeaderBytes(read.Header, bytes);
    RunSummariser summariser;
    WalkRunFileRecords(bytes, read.Header.SampleCount, [&](const SampleValues& values) {
        summariser.Add(values);
        return true;
    });
    read.Summary = summariser.Result(read.Header.Fahrenheit != 0);
    return read;
}

RunFileSummary SummariseRunFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    std::vector<std::uint8_t> bytes;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec) {
        bytes.resize(static_cast<std::size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
    }
    return SummariseRunFile(bytes);
}

}  // namespace volt
