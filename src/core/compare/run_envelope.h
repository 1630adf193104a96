#pragma once
// The per-column envelope of one compared run, as graph/series_envelope.h keeps it for a graph
// window's series, but for a horizontal axis that need not be the sample's number: against
// capacity, sample i stands at the highest capacity the run had reached by then. Either way the
// positions never decrease, so the samples of one pixel column are consecutive and a column is
// drawn as its first, lowest, highest and last value; twelve runs of 28800 samples so cost a
// few thousand lines each.
//
// The envelope keeps the raw values' lowest and highest per block of 8 samples; a painting finds
// each column's samples by a binary search over the positions and converts only the column's
// four values into axis units, so the vertical range may change without a rebuild.

#include <cstddef>
#include <cstdint>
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
    // positions: the samples' horizontal positions, never decreasing and at least 0; values:
    // their raw values; both of one length.
    RunEnvelope(std::vector<std::int64_t> positions, std::span<const std::int32_t> values);

    [[nodiscard]] std::size_t Samples() const noexcept { return positions_.size(); }
    [[nodiscard]] std::span<const std::int64_t> Positions() const noexcept { return positions_; }
    [[nodiscard]] std::span<const std::int32_t> Values() const noexcept { return values_; }

    // Appends one span per pixel column that holds samples, left to right, in color. Samples
    // beyond the frame's span are left out.
    void Spans(const PlotFrame& frame, const AxisMapping& mapping, Color color,
               std::vector<ColumnSpan>& out) const;

  private:
    std::vector<std::int64_t> positions_;
    std::vector<std::int32_t> values_;
    std::vector<std::int32_t> blockMin_;
    std::vector<std::int32_t> blockMax_;
};

// The positions of the samples against time (0, 1, 2, ...) and against capacity (the highest
// capacity reached so far, at least 0: a glitch down does not turn the curve back).
[[nodiscard]] std::vector<std::int64_t> TimePositions(std::size_t samples);
[[nodiscard]] std::vector<std::int64_t> CapacityPositions(std::span<const std::int32_t> capacity);

}  // namespace volt
