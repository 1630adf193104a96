#pragma once
// The chart of a pack's history on a Canvas: each run's capacity against its date, discharges
// and charges as two lines of markers in their own colours on the capacity scale (left), and
// the end cell spread of one mode's runs as a third line on a scale of its own (right), with
// the dates under the plot and a key under the title that names what is drawn. Charges end
// with the cells close together and discharges far apart: one line of both would zigzag and
// hide a drifting cell. Runs that are not counted (partial, cut short) are hollow markers off
// the lines, held inside the plot; the scale is that of the counted runs. With a nominal
// capacity, a dotted line marks it and a dark straight line the trend. Fixed colours, like the
// comparison.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/canvas.h"
#include "common/color.h"
#include "compare/compare_ticks.h"
#include "compare/pack_history.h"
#include "graph/plot_frame.h"

namespace volt {

inline constexpr Color kDischargeHistoryColor{31, 119, 180};
inline constexpr Color kChargeHistoryColor{255, 127, 14};
inline constexpr Color kSpreadHistoryColor{148, 103, 189};
inline constexpr Color kNominalHistoryColor{96, 96, 96};
inline constexpr int kHistoryMarker = 7;  // pixels, a square centred on the run's point

struct PackHistoryLayout {
    // Span: seconds from the earliest to the latest start, padded on both sides by Pad.
    PlotFrame Frame;
    std::int64_t FirstTime = 0;  // at the plot's left edge
    TickRange Capacity;          // mAh
    TickRange Spread;            // mV; from 0
    PackRunMode SpreadMode = PackRunMode::Discharge;
    bool HasSpread = false;  // a run of SpreadMode has one

    // The pixel of a run's start and of its values.
    [[nodiscard]] int XOf(std::int64_t startTime) const noexcept;
    [[nodiscard]] int CapacityRow(double mah) const noexcept;
    [[nodiscard]] int SpreadRow(double mv) const noexcept;
};

[[nodiscard]] PackHistoryLayout LayoutPackHistory(const PackHistory& history, Size size,
                                                  PackRunMode spreadMode = PackRunMode::Discharge);

// The texts of the key, in its order.
[[nodiscard]] std::vector<std::string> PackHistoryKeyTexts(const PackHistory& history,
                                                           const PackHistoryLayout& layout);
// The entry whose marker lies under a pixel (within a few pixels), if any.
[[nodiscard]] std::optional<std::size_t> PackHistoryEntryAt(const PackHistory& history,
                                                            const PackHistoryLayout& layout,
                                                            Point pixel);

// Every number on this chart is whole: no decimal separator.
void PaintPackHistory(Canvas& canvas, const PackHistory& history, const PackHistoryLayout& layout);

}  // namespace volt
