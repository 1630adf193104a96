#pragma once
// The sample records behind a run file's header, read one sample at a time. The value records
// sit where the header's count puts them and the cell records follow them; a record the file
// is too short for reads as zeros. Never more than a run's samples are read, so that a damaged
// count cannot run on (CheckRunFile refuses such a count before). Shared by the reader that
// fills a document and by the readers that only look at the values once (the run library's
// summary).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/byte_order.h"
#include "common/cell_count.h"
#include "graph/cgm_header.h"
#include "graph/sample_record.h"

namespace volt {

inline constexpr std::size_t kValueRecordBytes = 16;
inline constexpr std::size_t kCellRecordBytes = 24;
// A run holds at most this many samples (8 hours at one a second), and so does a run file.
inline constexpr std::int32_t kMaxRunFileSamples = 28800;

struct RunFileRecordWalk {
    std::int64_t Visited = 0;
    bool ZeroFilled = false;  // some value or cell records were missing and read as zeros
};

// Calls visit(const SampleValues&) for each sample of a run file image whose header declares
// `declared` samples, oldest first, until it returns false.
template <typename Visit>
RunFileRecordWalk WalkRunFileRecords(std::span<const std::uint8_t> bytes, std::int32_t declared,
                                     Visit&& visit) {
    constexpr std::size_t kVoltageAt = 0;
    constexpr std::size_t kCurrentAt = 4;
    constexpr std::size_t kCapacityAt = 8;
    constexpr std::size_t kTemperatureAt = 12;
    constexpr std::size_t kCellBytes = 2;

    RunFileRecordWalk walk;
    const auto size = static_cast<std::int64_t>(bytes.size());
    const auto header = static_cast<std::int64_t>(kCgmHeaderBytes);
    const std::int64_t wanted = std::max<std::int64_t>(declared, 0);
    const std::int64_t toVisit = std::min<std::int64_t>(wanted, kMaxRunFileSamples);
    const std::int64_t cellBlock = header + wanted * static_cast<std::int64_t>(kValueRecordBytes);

    for (; walk.Visited < toVisit; ++walk.Visited) {
        SampleValues values;
        const std::int64_t valueAt =
            header + walk.Visited * static_cast<std::int64_t>(kValueRecordBytes);
        if (valueAt + static_cast<std::int64_t>(kValueRecordBytes) <= size) {
            const auto at = static_cast<std::size_t>(valueAt);
            values.Voltage = ReadLe32(bytes, at + kVoltageAt);
            values.Current = ReadLe32(bytes, at + kCurrentAt);
            values.Capacity = ReadLe32(bytes, at + kCapacityAt);
            values.Temperature = ReadLe32(bytes, at + kTemperatureAt);
        } else {
            walk.ZeroFilled = true;
        }
        const std::int64_t cellAt =
            cellBlock + walk.Visited * static_cast<std::int64_t>(kCellRecordBytes);
        if (cellAt + static_cast<std::int64_t>(kCellRecordBytes) <= size) {
            const auto at = static_cast<std::size_t>(cellAt);
            for (std::size_t c = 0; c < kCellCount; ++c) {
                values.Cells[c] = ReadLe16(bytes, at + kCellBytes * c);
            }
        } else {
            walk.ZeroFilled = true;
        }
        if (!visit(values)) {
            break;
        }
    }
    return walk;
}

}  // namespace volt
