/*
 * Reduces a run's raw values to block-wise extremes once, then cuts the samples into one
 * consecutive range per pixel column and turns each range into a ColumnSpan. Both constructors set
 * values_ and positions_ before BuildExtremes, which reads them. Spans walks the columns left to
 * right, with ColumnStepper against time or GallopTo over positions_, and hands each range to
 * Span. CapacityPositions makes the never-decreasing positions that the second constructor needs.
 */
#include "compare/run_envelope.h"

#include <algorithm>

#include "graph/plot_frame.h"

namespace volt {

RunEnvelope::RunEnvelope(std::span<const std::int32_t> values) : values_(values) {
    BuildExtremes();
}

RunEnvelope::RunEnvelope(std::vector<std::int64_t> positions, std::span<const std::int32_t> values)
    : values_(values.first(std::min(values.size(), positions.size()))),
      positions_(std::move(positions)) {
    // values_ is already cut to the shorter of the two, so this only drops positions past the last
    // value; afterwards each sample has exactly one position.
    positions_.resize(values_.size());
    BuildExtremes();
}

void RunEnvelope::BuildExtremes() {
    // Any span that crosses a block's edge then costs two lookups and its whole blocks.
    const std::size_t n = values_.size();
    headMin_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
    headMax_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
    tailMin_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
    tailMax_ = std::make_unique_for_overwrite<std::int32_t[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool blockStart = i % kEnvelopeBlockPoints == 0;
        // These are running extremes from the block's first sample: with blocks of 8, headMin_[10]
        // is the lowest of samples 8 to 10.
        headMin_[i] = blockStart ? values_[i] : std::min(headMin_[i - 1], values_[i]);
        headMax_[i] = blockStart ? values_[i] : std::max(headMax_[i - 1], values_[i]);
    }
    for (std::size_t i = n; i-- > 0;) {
        // A block ends at a multiple of 8 or at the last sample, so a short final block (samples
        // 16 to 19 of 20) still gets tail values.
        const bool blockEnd = i + 1 == n || (i + 1) % kEnvelopeBlockPoints == 0;
        tailMin_[i] = blockEnd ? values_[i] : std::min(tailMin_[i + 1], values_[i]);
        tailMax_[i] = blockEnd ? values_[i] : std::max(tailMax_[i + 1], values_[i]);
    }
    // Only whole blocks get an entry, so 20 samples give 2. Span reads blockMin_ only strictly
    // between its first and last block, and those blocks are always whole.
    const std::size_t blocks = n / kEnvelopeBlockPoints;
    blockMin_.reserve(blocks);
    blockMax_.reserve(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        blockMin_.push_back(tailMin_[b * kEnvelopeBlockPoints]);
        blockMax_.push_back(tailMax_[b * kEnvelopeBlockPoints]);
    }
}

std::int64_t RunEnvelope::LastPosition() const noexcept {
    if (values_.empty()) {
        return 0;
    }
    return positions_.empty() ? static_cast<std::int64_t>(values_.size()) - 1 : positions_.back();
}

std::optional<std::size_t> RunEnvelope::FirstSampleAt(std::int64_t position) const {
    if (values_.empty() || position > LastPosition()) {
        return std::nullopt;
    }
    // Positions are at least 0, so sample 0 is the first at or beyond any position up to 0.
    if (position <= 0) {
        return 0;
    }
    if (positions_.empty()) {
        return static_cast<std::size_t>(position);
    }
    // position is at most the last position here, so lower_bound finds a sample and never returns
    // the end.
    return static_cast<std::size_t>(
        std::lower_bound(positions_.begin(), positions_.end(), position) - positions_.begin());
}

std::size_t RunEnvelope::GallopTo(std::size_t from, std::size_t count,
                                  std::int64_t position) const {
    // The column's samples end close by: gallop to a bracket [lo, hi) that holds the first
    // sample at position or beyond (or the end), then search inside it.
    std::size_t lo = from + 1;  // positions_[lo - 1] < position
    // Steps grow 1, 2, 4, and so on: lo 1 and hi 1, then lo 2 and hi 3, lo 4 and hi 6, lo 7 and hi
    // 11. Each step leaves every position before lo below the target. Starting past from gives at
    // least one sample per call, so Spans always moves on.
    std::size_t hi = lo;
    for (std::size_t step = 1; hi < count && positions_[hi] < position; step *= 2) {
        lo = hi + 1;
        hi = lo + step;
    }
    // Clamped so the search stays inside the counted samples; when no sample reaches position, the
    // result is count.
    hi = std::min(hi, count);
    const auto begin = positions_.begin();
    return static_cast<std::size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(lo),
                                                     begin + static_cast<std::ptrdiff_t>(hi),
                                                     position) -
                                    begin);
}

void RunEnvelope::Spans(const PlotFrame& frame, const AxisMapping& mapping, Color color,
                        std::vector<ColumnSpan>& out) const {
    const int width = frame.Plot.Width;
    if (positions_.empty()) {
        // Sample i stands at position i, so only positions 0 to Span fit: a Span of 100 allows 101
        // samples.
        const std::size_t count = std::min(
            values_.size(), static_cast<std::size_t>(std::max<std::int64_t>(frame.Span, 0)) + 1);
        // Against time the first sample of each column comes from FirstIndexOfColumn, stepped.
        ColumnStepper stepper(frame.Span, width);
        std::size_t from = 0;
        for (int column = 0; column <= width && from < count; ++column) {
            const std::int64_t first = stepper.Next();
            // The column at width takes all that remains; elsewhere a column's range ends at the
            // stepper's value, and a value not past from adds no span.
            const std::size_t to =
                column == width ? count : std::min(count, static_cast<std::size_t>(first));
            if (to > from) {
                out.push_back(Span(from, to, column, mapping, color));
                from = to;
            }
        }
        return;
    }
    const std::size_t count = static_cast<std::size_t>(
        std::upper_bound(positions_.begin(), positions_.end(), frame.Span) - positions_.begin());
    std::size_t from = 0;
    while (from < count) {
        const int column = frame.XPixel(positions_[from]) - frame.Plot.Left;
        const std::size_t to =
            column < width ? GallopTo(from, count, frame.FirstIndexOfColumn(column + 1)) : count;
        out.push_back(Span(from, to, column, mapping, color));
        from = to;
    }
}

ColumnSpan RunEnvelope::Span(std::size_t from, std::size_t to, int column,
                             const AxisMapping& mapping, Color color) const {
    const auto axis = [&](std::int32_t raw) {
        return static_cast<float>(static_cast<double>(raw) * mapping.Scale + mapping.Offset);
    };
    std::int32_t low = values_[from];
    std::int32_t high = values_[from];
    const std::size_t firstBlock = from / kEnvelopeBlockPoints;
    // For from 5 and to 20 the blocks are 0 to 2: tailMin_[5] covers samples 5 to 7, headMin_[19]
    // covers 16 to 19, and block 1 covers 8 to 15. Inside one block, at most 8 values are compared
    // directly.
    const std::size_t lastBlock = (to - 1) / kEnvelopeBlockPoints;
    if (firstBlock == lastBlock) {
        for (std::size_t i = from + 1; i < to; ++i) {
            low = std::min(low, values_[i]);
            high = std::max(high, values_[i]);
        }
    } else {
        low = std::min(tailMin_[from], headMin_[to - 1]);
        high = std::max(tailMax_[from], headMax_[to - 1]);
        for (std::size_t b = firstBlock + 1; b < lastBlock; ++b) {
            low = std::min(low, blockMin_[b]);
            high = std::max(high, blockMax_[b]);
        }
    }
    return {column, axis(values_[from]), axis(low), axis(high), axis(values_[to - 1]), color};
}

std::vector<std::int64_t> CapacityPositions(std::span<const std::int32_t> capacity) {
    std::vector<std::int64_t> positions;
    positions.reserve(capacity.size());
    // Starting at 0 keeps negative capacities at 0. The running maximum turns 0, 5, 3, 7 into 0,
    // 5, 5, 7, never decreasing as the envelope requires.
    std::int64_t reached = 0;
    for (const std::int32_t c : capacity) {
        reached = std::max<std::int64_t>(reached, c);
        positions.push_back(reached);
    }
    return positions;
}

}  // namespace volt
