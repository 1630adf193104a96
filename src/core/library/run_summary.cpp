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

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/regular_file.h"
#include "files/run_file.h"
#include "files/run_file_magic.h"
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

#if defined(__SSE2__)
// Lane k of the result: the smallest (or largest) of the eight lanes of v[k]. Pairs, then
// quadruples, then octets of lanes are folded while the vectors interleave.
template <__m128i (*Fold)(__m128i, __m128i)>
__m128i FoldEight(const __m128i (&v)[8]) noexcept {
    __m128i pairs[4];
    for (std::size_t k = 0; k < 4; ++k) {
        pairs[k] = Fold(_mm_unpacklo_epi16(v[2 * k], v[2 * k + 1]),
                        _mm_unpackhi_epi16(v[2 * k], v[2 * k + 1]));
    }
    const __m128i low =
        Fold(_mm_unpacklo_epi32(pairs[0], pairs[1]), _mm_unpackhi_epi32(pairs[0], pairs[1]));
    const __m128i high =
        Fold(_mm_unpacklo_epi32(pairs[2], pairs[3]), _mm_unpackhi_epi32(pairs[2], pairs[3]));
    return Fold(_mm_unpacklo_epi64(low, high), _mm_unpackhi_epi64(low, high));
}

__m128i Min16(__m128i a, __m128i b) noexcept {
    return _mm_min_epi16(a, b);
}

__m128i Max16(__m128i a, __m128i b) noexcept {
    return _mm_max_epi16(a, b);
}
#endif

}  // namespace

void RunSummariser::AddCellRecords(const std::uint8_t* records, std::size_t count) noexcept {
    std::size_t i = 0;
    CellVoltages cells;
    const auto addOne = [&] {
        std::memcpy(cells.data(), records + i * kCellRecordBytes, kCellRecordBytes);
        AddCells(cells);
        ++i;
    };
#if defined(__SSE2__)
    // Eight samples at a time while the used cells stay as they are: per sample the smallest
    // and largest used cell (unused lanes hold the other end of the range), per batch the
    // largest unused cell, which is above 0 only when a cell starts being used. Such a batch,
    // and any batch before a cell is used, goes sample by sample.
    static_assert(kCellCount == 12 && kCellRecordBytes == 24);
    constexpr std::size_t kBatch = 8;
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi16(std::numeric_limits<std::int16_t>::max());
    const __m128i bottom = _mm_set1_epi16(std::numeric_limits<std::int16_t>::min());
    while (i + kBatch <= count) {
        if (usedCells_ == 0) {
            for (std::size_t k = 0; k < kBatch; ++k) {
                addOne();
            }
            continue;
        }
        const __m128i usedLow = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&usedLanes_[0]));
        const __m128i usedHigh = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&usedLanes_[8]));
        __m128i spreads = zero;
        bool changed = false;
        for (; i + kBatch <= count; i += kBatch) {
            // C arrays: a std::array of a vector type would drop its alignment.
            __m128i lows[kBatch];
            __m128i highs[kBatch];
            __m128i unused = zero;
            for (std::size_t k = 0; k < kBatch; ++k) {
                const std::uint8_t* record = records + (i + k) * kCellRecordBytes;
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(record));
                const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(record + 16));
                unused = _mm_max_epi16(unused, _mm_max_epi16(_mm_andnot_si128(usedLow, a),
                                                             _mm_andnot_si128(usedHigh, b)));
                const __m128i usedA = _mm_and_si128(usedLow, a);
                const __m128i usedB = _mm_and_si128(usedHigh, b);
                lows[k] = _mm_min_epi16(_mm_or_si128(usedA, _mm_andnot_si128(usedLow, top)),
                                        _mm_or_si128(usedB, _mm_andnot_si128(usedHigh, top)));
                highs[k] = _mm_max_epi16(_mm_or_si128(usedA, _mm_andnot_si128(usedLow, bottom)),
                                         _mm_or_si128(usedB, _mm_andnot_si128(usedHigh, bottom)));
            }
            if (_mm_movemask_epi8(_mm_cmpgt_epi16(unused, zero)) != 0) {
                changed = true;
                break;
            }
            const __m128i low = FoldEight<Min16>(lows);
            const __m128i high = FoldEight<Max16>(highs);
            // Only samples whose used cells are all above 0; their spread fits 16 bits.
            const __m128i counted = _mm_cmpgt_epi16(low, zero);
            spreads = _mm_max_epi16(spreads, _mm_and_si128(counted, _mm_sub_epi16(high, low)));
        }
        // Taken in before a batch that changes the used cells, which forgets every spread before.
        std::array<std::int16_t, kBatch> lanes;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes.data()), spreads);
        for (const std::int16_t spread : lanes) {
            maxSpread_ = std::max(maxSpread_, std::int32_t{spread});
        }
        if (changed) {
            for (std::size_t k = 0; k < kBatch; ++k) {
                addOne();
            }
        }
    }
#endif
    while (i < count) {
        addOne();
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
    if (!IsRunFile(bytes)) {
        return read;
    }
    read.IsRunFile = true;
    ApplyCgmHeaderBytes(read.Header, bytes);
    RunSummariser summariser;
    if (!SummariseWholeRecords(bytes, read.Header.SampleCount, summariser)) {
        WalkRunFileRecords(bytes, read.Header.SampleCount, [&](const SampleValues& values) {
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
