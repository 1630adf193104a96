#pragma once
// The per-column envelope of one compared run, as graph/series_envelope.h keeps it for a graph
// window's series, but for a horizontal axis that need not be the sample's number: against
// capacity, sample i stands at the highest capacity the run had reached by then. Either way the
// positions never decrease, so the samples of one pixel column are consecutive and a column is
// drawn as its first, lowest, highest and last value; twelve runs of 28800 samples so cost a
// few thousand lines each.
//
// The envelope keeps the raw values' lowest and highest per block of 8 samples, and per sample
// those from its block's start and to its block's end; a painting finds each column's samples
// (stepping column by column against time, by a short search over the positions against
// capacity) and converts only the column's four values into axis units, so the vertical range
// may change without a rebuild. 12 runs of 28800 samples keep about 6 MB of extremes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "common/color.h"
#include "graph/series_envelope.h"

namespace volt {

struct PlotFrame;

// How a raw value becomes the vertical axis (0 at the plot's bottom, 1000 at its top):
// axis = raw * Scale + Offset. Scale must be positive, so lowest and highest stay so.
struct AxisMapping {
    double Scale = 1.0;
    double Offset = 0.0;
};

class RunEnvelope {
  public:
    // Against time: sample i stands at position i. values must outlive the envelope (the
    // comparison's runs own them).
    explicit RunEnvelope(std::span<const std::int32_t> values);
    // positions: the samples' horizontal positions, never decreasing and at least 0, one per
    // value (extra ones on either side are left out).
    RunEnvelope(std::vector<std::int64_t> positions, std::span<const std::int32_t> values);

    [[nodiscard]] std::size_t Samples() const noexcept { return values_.size(); }
    [[nodiscard]] std::span<const std::int32_t> Values() const noexcept { return values_; }
    // The last sample's position; 0 without samples.
    [[nodiscard]] std::int64_t LastPosition() const noexcept;
    // The first sample at position or beyond; nothing when the run ended before it.
    [[nodiscard]] std::optional<std::size_t> FirstSampleAt(std::int64_t position) const;

    // Appends one span per pixel column that holds samples, left to right, in color. Samples
    // beyond the frame's span are left out.
    void Spans(const PlotFrame& frame, const AxisMapping& mapping, Color color,
               std::vector<ColumnSpan>& out) const;

  private:
    void BuildExtremes();
    // The span of samples [from, to) in column.
    [[nodiscard]] ColumnSpan Span(std::size_t from, std::size_t to, int column,
                                  const AxisMapping& mapping, Color color) const;
    // The first sample at or beyond position, searched from sample from + 1 up to count.
    [[nodiscard]] std::size_t GallopTo(std::size_t from, std::size_t count,
                                       std::int64_t position) const;

    std::span<const std::int32_t> values_;
    std::vector<std::int64_t> positions_;  // empty against time: a column's end needs no search
    std::vector<std::int32_t> blockMin_;
    std::vector<std::int32_t> blockMax_;
    // Per sample, over its block's samples up to it (head) and from it on (tail). Written
    // whole before any read, so they are not zeroed first.
    std::unique_ptr<std::int32_t[]> headMin_;
    std::unique_ptr<std::int32_t[]> headMax_;
    std::unique_ptr<std::int32_t[]> tailMin_;
    std::unique_ptr<std::int32_t[]> tailMax_;
};

// The positions of the samples against capacity: the highest capacity reached so far, at least
// 0 (a glitch down does not turn the curve back).
[[nodiscard]] std::vector<std::int64_t> CapacityPositions(std::span<const std::int32_t> capacity);

}  // namespace volt
