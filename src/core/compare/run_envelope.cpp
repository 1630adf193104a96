#include "compare/run_envelope.h"

#include <algorithm>

#include "graph/plot_frame.h"

namespace volt {

RunEnvelope::RunEnvelope(std::vector<std::int64_t> positions, std::span<const std::int32_t> values)
    : positions_(std::move(positions)),
      values_(values.begin(), values.begin() + std::min(values.size(), positions_.size())) {
    positions_.resize(values_.size());
    const std::size_t blocks = values_.size() / kEnvelopeBlockPoints;
    blockMin_.reserve(blocks);
    blockMax_.reserve(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::int32_t* first = &values_[b * kEnvelopeBlockPoints];
        std::int32_t low = first[0];
        std::int32_t high = first[0];
        for (std::size_t k = 1; k < kEnvelopeBlockPoints; ++k) {
            low = std::min(low, first[k]);
            high = std::max(high, first[k]);
        }
        blockMin_.push_back(low);
        blockMax_.push_back(high);
    }
}

void RunEnvelope::Spans(const PlotFrame& frame, const AxisMapping& mapping, Color color,
                        std::vector<ColumnSpan>& out) const {
    const auto axis = [&](std::int32_t raw) {
        return static_cast<float>(static_cast<double>(raw) * mapping.Scale + mapping.Offset);
    };
    const auto begin = positions_.begin();
    const std::size_t count =
        static_cast<std::size_t>(std::upper_bound(begin, positions_.end(), frame.Span) - begin);
    const int width = frame.Plot.Width;
    std::size_t from = 0;
    while (from < count) {
        const int column = frame.XPixel(positions_[from]) - frame.Plot.Left;
        std::size_t to = count;
        if (column < width) {
            const std::int64_t nextColumnStart = frame.FirstIndexOfColumn(column + 1);
            to =
                static_cast<std::size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(from),
                                                          begin + count, nextColumnStart) -
                                         begin);
            to = std::max(to, from + 1);
        }
        std::int32_t low = values_[from];
        std::int32_t high = values_[from];
        const auto scan = [&](std::size_t a, std::size_t b) {
            for (std::size_t i = a; i < b; ++i) {
                low = std::min(low, values_[i]);
                high = std::max(high, values_[i]);
            }
        };
        const std::size_t firstBlock = (from + kEnvelopeBlockPoints - 1) / kEnvelopeBlockPoints;
        const std::size_t endBlock = to / kEnvelopeBlockPoints;
        if (firstBlock < endBlock) {
            scan(from + 1, firstBlock * kEnvelopeBlockPoints);
            for (std::size_t b = firstBlock; b < endBlock; ++b) {
                low = std::min(low, blockMin_[b]);
                high = std::max(high, blockMax_[b]);
            }
            scan(endBlock * kEnvelopeBlockPoints, to);
        } else {
            scan(from + 1, to);
        }
        out.push_back(
            {column, axis(values_[from]), axis(low), axis(high), axis(values_[to - 1]), color});
        from = to;
    }
}

std::vector<std::int64_t> TimePositions(std::size_t samples) {
    std::vector<std::int64_t> positions(samples);
    for (std::size_t i = 0; i < samples; ++i) {
        positions[i] = static_cast<std::int64_t>(i);
    }
    return positions;
}

std::vector<std::int64_t> CapacityPositions(std::span<const std::int32_t> capacity) {
    std::vector<std::int64_t> positions;
    positions.reserve(capacity.size());
    std::int64_t reached = 0;
    for (const std::int32_t c : capacity) {
        reached = std::max<std::int64_t>(reached, c);
        positions.push_back(reached);
    }
    return positions;
}

}  // namespace volt
