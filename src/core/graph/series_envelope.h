#pragma once
// Per-column envelope of a chart series. When a series has more points than the plot has pixel
// columns, the points that fall in one column are drawn as their first, lowest, highest and last
// value: the vertical lines between them cover exactly the pixels that lines through every point
// of the column cover, and the lines between columns are the same. A run of 28800 points thus
// costs a few thousand lines instead of 28800.
//
// Every new point rescales the horizontal axis (it runs from 0 to n - 1), so the columns change
// with each sample. What stays is a summary of the points over fixed blocks (lowest and highest
// value) and the positions where the points' colour changes; a painting builds its columns from
// whole blocks and a few single points. The summary is extended by the points appended since the
// last painting and rebuilt when the series' list was replaced (its ListId changed).
//
// GUI thread: one SeriesEnvelope per series and chart. Update and Spans are called with the
// points read under the series' lock (ChartSeries::ReadList), so a refill cannot replace the
// list between them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "common/color.h"
#include "graph/chart_series.h"

namespace volt {

struct PlotFrame;

// Consecutive points of one colour in one pixel column, in axis units. A column whose points
// change colour holds one span per colour run.
struct ColumnSpan {
    int Column = 0;  // pixels right of the plot's left edge
    float First = 0.0F;
    float Min = 0.0F;
    float Max = 0.0F;
    float Last = 0.0F;
    volt::Color Color;

    friend bool operator==(const ColumnSpan&, const ColumnSpan&) = default;
};

inline constexpr std::size_t kEnvelopeBlockPoints = 8;

class SeriesEnvelope {
  public:
    // Brings the summary in step with points, the list named listId: extends it by the points
    // appended since the last call, rebuilds it for another list.
    void Update(std::span<const ChartPoint> points, std::uint64_t listId);
    // Appends to out, in point order, the spans of the points the frame's horizontal axis holds
    // (positions 0 to Span). points must be the list of the last Update.
    void Spans(std::span<const ChartPoint> points, const PlotFrame& frame,
               std::vector<ColumnSpan>& out) const;
    // Update and Spans under the series' lock.
    void ReadSpans(const ChartSeries& series, const PlotFrame& frame, std::vector<ColumnSpan>& out);

  private:
    void Reset(std::uint64_t listId);
    // The span of points [from, to), all of one colour.
    [[nodiscard]] ColumnSpan Span(std::span<const ChartPoint> points, std::size_t from,
                                  std::size_t to) const;

    bool valid_ = false;
    std::uint64_t listId_ = 0;
    std::size_t covered_ = 0;  // points whose colour changes are recorded
    std::vector<float> blockMin_;
    std::vector<float> blockMax_;
    std::vector<std::size_t> colorBreaks_;  // i: point i has another colour than point i - 1
};

}  // namespace volt
