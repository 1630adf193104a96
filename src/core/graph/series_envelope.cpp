/*
 * Reduces a series' points to one or more spans per pixel column. Each span holds a first,
 * minimum, maximum and last axis value and a colour, so painting does not have to visit every
 * point. Update extends cached per-block minima and maxima over blocks of kEnvelopeBlockPoints
 * points, and it records the indices where the colour changes. It starts over when the list id
 * changes or the list shrinks. Spans walks the columns, splits each one at colour breaks, and uses
 * the block summaries inside each span. ReadSpans runs both over a single read of the list.
 */
#include "graph/series_envelope.h"

#include <algorithm>
#include <cstring>

#include "graph/plot_frame.h"

namespace volt {
namespace {

struct Extremes {
    float Min;
    float Max;
};

// Copies the colour's bytes into one integer, so two colours compare with a single integer
// comparison.
[[nodiscard]] std::uint32_t ColorKey(const Color& c) noexcept {
    std::uint32_t key = 0;
    std::memcpy(&key, &c, sizeof c);
    return key;
}

void Widen(Extremes& e, float value) noexcept {
    e.Min = value < e.Min ? value : e.Min;
    e.Max = value > e.Max ? value : e.Max;
}

void ScanPoints(std::span<const ChartPoint> points, std::size_t from, std::size_t to,
                Extremes& e) noexcept {
    for (std::size_t i = from; i < to; ++i) {
        Widen(e, points[i].Axis);
    }
}

}  // namespace

void SeriesEnvelope::Reset(std::uint64_t listId) {
    valid_ = true;
    listId_ = listId;
    covered_ = 0;
    blockMin_.clear();
    blockMax_.clear();
    colorBreaks_.clear();
}

void SeriesEnvelope::Update(std::span<const ChartPoint> points, std::uint64_t listId) {
    // Cached summaries belong to one list: a new list id or a shorter list would make them wrong,
    // so everything is rebuilt.
    if (!valid_ || listId != listId_ || points.size() < covered_) {
        Reset(listId);
    }
    if (points.size() == covered_) {
        return;
    }
    // A colour compared as one word: the points of a series nearly all share one.
    std::uint32_t previous = ColorKey(points[covered_ > 0 ? covered_ - 1 : 0].Color);
    for (std::size_t i = covered_; i < points.size(); ++i) {
        const std::uint32_t key = ColorKey(points[i].Color);
        if (key != previous) {
            colorBreaks_.push_back(i);
            previous = key;
        }
    }
    covered_ = points.size();
    // Only full blocks get a summary. A trailing partial block is scanned point by point in Span.
    for (std::size_t block = blockMin_.size(); (block + 1) * kEnvelopeBlockPoints <= covered_;
         ++block) {
        const ChartPoint* first = &points[block * kEnvelopeBlockPoints];
        float low = first->Axis;
        float high = first->Axis;
#pragma GCC unroll 8  // building every summary is most of a new chart's first painting
        for (std::size_t k = 1; k < kEnvelopeBlockPoints; ++k) {
            low = std::min(low, first[k].Axis);
            high = std::max(high, first[k].Axis);
        }
        blockMin_.push_back(low);
        blockMax_.push_back(high);
    }
}

ColumnSpan SeriesEnvelope::Span(std::span<const ChartPoint> points, std::size_t from,
                                std::size_t to) const {
    Extremes e{points[from].Axis, points[from].Axis};
    // firstBlock is the first block starting at or after from, and endBlock the first block not
    // wholly before to. Example with block size B, from 5 and to 3B+2: points 6..B-1 are scanned,
    // blocks 1 and 2 come from the cache, then points 3B and 3B+1 are scanned.
    const std::size_t firstBlock = (from + kEnvelopeBlockPoints - 1) / kEnvelopeBlockPoints;
    const std::size_t endBlock = std::min(to / kEnvelopeBlockPoints, blockMin_.size());
    if (firstBlock < endBlock) {
        ScanPoints(points, from + 1, firstBlock * kEnvelopeBlockPoints, e);
        for (std::size_t b = firstBlock; b < endBlock; ++b) {
            e.Min = blockMin_[b] < e.Min ? blockMin_[b] : e.Min;
            e.Max = blockMax_[b] > e.Max ? blockMax_[b] : e.Max;
        }
        ScanPoints(points, endBlock * kEnvelopeBlockPoints, to, e);
    } else {
        ScanPoints(points, from + 1, to, e);
    }
    // Requires from < to. The column is left at 0 for Spans to set, and the span takes the colour
    // of its first point.
    return {0, points[from].Axis, e.Min, e.Max, points[to - 1].Axis, points[from].Color};
}

void SeriesEnvelope::Spans(std::span<const ChartPoint> points, const PlotFrame& frame,
                           std::vector<ColumnSpan>& out) const {
    // Only points the summaries cover and at most Span + 1 points are placed.
    const std::size_t count =
        std::min({points.size(), covered_, static_cast<std::size_t>(frame.Span) + 1});
    const int width = frame.Plot.Width;
    // The first point of each column comes from FirstIndexOfColumn, stepped without dividing.
    ColumnStepper stepper(frame.Span, width);
    auto nextBreak = colorBreaks_.begin();
    std::size_t from = 0;
    for (int column = 0; column <= width && from < count; ++column) {
        const std::int64_t first = stepper.Next();
        // The last column takes every point that remains.
        const std::size_t end =
            column == width ? count : std::min(count, static_cast<std::size_t>(first));
        while (from < end) {
            while (nextBreak != colorBreaks_.end() && *nextBreak <= from) {
                ++nextBreak;
            }
            // A colour break inside the column ends the span there, so one column can yield
            // several spans of one colour each.
            const std::size_t to =
                nextBreak != colorBreaks_.end() && *nextBreak < end ? *nextBreak : end;
            ColumnSpan span = Span(points, from, to);
            span.Column = column;
            out.push_back(span);
            from = to;
        }
    }
}

void SeriesEnvelope::ReadSpans(const ChartSeries& series, const PlotFrame& frame,
                               std::vector<ColumnSpan>& out) {
    // Update and Spans run inside one ReadList call, so both see the same points and list id.
    series.ReadList([&](std::span<const ChartPoint> points, std::uint64_t listId) {
        Update(points, listId);
        Spans(points, frame, out);
    });
}

}  // namespace volt
