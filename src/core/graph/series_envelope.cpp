#include "graph/series_envelope.h"

#include <algorithm>

#include "graph/plot_frame.h"

namespace volt {
namespace {

struct Extremes {
    float Min;
    float Max;
};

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
    if (!valid_ || listId != listId_ || points.size() < covered_) {
        Reset(listId);
    }
    for (std::size_t i = std::max<std::size_t>(covered_, 1); i < points.size(); ++i) {
        if (points[i].Color != points[i - 1].Color) {
            colorBreaks_.push_back(i);
        }
    }
    covered_ = points.size();
    for (std::size_t block = blockMin_.size(); (block + 1) * kEnvelopeBlockPoints <= points.size();
         ++block) {
        const std::size_t from = block * kEnvelopeBlockPoints;
        Extremes e{points[from].Axis, points[from].Axis};
        ScanPoints(points, from + 1, from + kEnvelopeBlockPoints, e);
        blockMin_.push_back(e.Min);
        blockMax_.push_back(e.Max);
    }
}

ColumnSpan SeriesEnvelope::Span(std::span<const ChartPoint> points, std::size_t from,
                                std::size_t to) const {
    Extremes e{points[from].Axis, points[from].Axis};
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
    return {0, points[from].Axis, e.Min, e.Max, points[to - 1].Axis, points[from].Color};
}

void SeriesEnvelope::Spans(std::span<const ChartPoint> points, const PlotFrame& frame,
                           std::vector<ColumnSpan>& out) const {
    const std::size_t count =
        std::min({points.size(), covered_, static_cast<std::size_t>(frame.Span) + 1});
    auto nextBreak = colorBreaks_.begin();
    std::size_t i = 0;
    while (i < count) {
        const int column = frame.XPixel(static_cast<std::int64_t>(i)) - frame.Plot.Left;
        const std::size_t end =
            column < frame.Plot.Width
                ? std::min(count, static_cast<std::size_t>(frame.FirstIndexOfColumn(column + 1)))
                : count;
        for (std::size_t from = i; from < end;) {
            while (nextBreak != colorBreaks_.end() && *nextBreak <= from) {
                ++nextBreak;
            }
            const std::size_t to =
                nextBreak != colorBreaks_.end() && *nextBreak < end ? *nextBreak : end;
            ColumnSpan span = Span(points, from, to);
            span.Column = column;
            out.push_back(span);
            from = to;
        }
        i = end;
    }
}

void SeriesEnvelope::ReadSpans(const ChartSeries& series, const PlotFrame& frame,
                               std::vector<ColumnSpan>& out) {
    series.ReadList([&](std::span<const ChartPoint> points, std::uint64_t listId) {
        Update(points, listId);
        Spans(points, frame, out);
    });
}

}  // namespace volt
