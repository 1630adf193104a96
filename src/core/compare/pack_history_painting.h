#pragma once
// The chart of a pack's history on a Canvas: each run's capacity against its date, discharges
// and charges as two lines of markers in their own colours on the capacity scale (left), and
// each run's end cell spread as a third line on a scale of its own (right), with the dates
// under the plot and a key under the title. Fixed colours of its own, like the comparison.

#include <cstdint>

#include "common/canvas.h"
#include "common/color.h"
#include "compare/compare_ticks.h"
#include "graph/plot_frame.h"

namespace volt {

struct PackHistory;

inline constexpr Color kDischargeHistoryColor{31, 119, 180};
inline constexpr Color kChargeHistoryColor{255, 127, 14};
inline constexpr Color kSpreadHistoryColor{148, 103, 189};
inline constexpr int kHistoryMarker = 7;  // pixels, a square centred on the run's point

struct PackHistoryLayout {
    // Span: seconds from the earliest to the latest start, padded on both sides by Pad.
    PlotFrame Frame;
    std::int64_t FirstTime = 0;  // at the plot's left edge
    TickRange Capacity;          // mAh
    TickRange Spread;            // mV; from 0
    bool HasSpread = false;

    // The pixel of a run's start and of its values.
    [[nodiscard]] int XOf(std::int64_t startTime) const noexcept;
    [[nodiscard]] int CapacityRow(double mah) const noexcept;
    [[nodiscard]] int SpreadRow(double mv) const noexcept;
};

[[nodiscard]] PackHistoryLayout LayoutPackHistory(const PackHistory& history, Size size);

// Every number on this chart is whole: no decimal separator.
void PaintPackHistory(Canvas& canvas, const PackHistory& history, const PackHistoryLayout& layout);

}  // namespace volt
