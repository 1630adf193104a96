#pragma once
// The painted scales of a graph window, drawn on the chart after the chart has drawn itself
// (ctAfterDraw): the plot's top and right edges, a current and a voltage scale left of the plot,
// a capacity and a temperature scale right of it, each in its quantity's colour with its unit on
// top, and the time labels under the plot. The chart draws no labels of its own: all seven series
// share the axis 0..1000, and these scales say what that axis means for each quantity.
//
// A pixel row becomes a value in two steps (the frame's axis value of the row, then AxisToValue
// over the quantity's range), a pixel column a point position through the frame. With no series
// shown there is nothing to convert with, and only the frame's edges are painted. The work is
// fixed: at most 22 numbers and 6 time labels, whatever the length of the run.

#include <cstdint>

#include "common/canvas.h"
#include "common/color.h"
#include "graph/plot_frame.h"

namespace volt {

class ColorScheme;
struct CgmHeader;

// The quantities' colours ("Voltage", "Current", "Capacity", "Temperature" of the colour table).
struct ScaleColors {
    Color Voltage;
    Color Current;
    Color Capacity;
    Color Temperature;
};
[[nodiscard]] ScaleColors ScaleColorsOf(const ColorScheme& colors) noexcept;

inline constexpr int kScaleUnitPoints = 10;   // bold
inline constexpr int kScaleNumberPoints = 8;  // regular; also the time labels
inline constexpr int kScaleUnitRise = 22;     // pixels: unit labels stand this far above Top
inline constexpr int kScaleNumberRise = 7;    // pixels: a number stands this far above its row
inline constexpr int kTimeTickLength = 4;     // pixels below Bottom
inline constexpr int kTimeLabelDrop = 6;      // pixels: time labels start this far below Bottom
inline constexpr int kTimeLabelShift = 12;    // pixels left of their tick
// The design draws the time labels and the plot's top and right edges in black, whatever the
// chart's background: the shipped colours keep that background light.
inline constexpr Color kTimeLabelColor = kBlack;
inline constexpr Color kPlotEdgeColor = kBlack;
inline constexpr std::int32_t kAmpereHourFrom = 10000;  // mAh at the top row: "Ah" from here

// The whole of ctAfterDraw but the cross-hair. decimalSeparator is the user's.
void PaintScales(Canvas& canvas, const PlotFrame& frame, const CgmHeader& header,
                 const ScaleColors& colors, char decimalSeparator);
// Its two parts, which share no pixel, so that either may be painted first. The scales left and
// right of the plot, drawn wholly outside it, change only with the chart's size, the header's
// ranges and the colours:
void PaintScaleBackdrop(Canvas& canvas, const PlotFrame& frame, const CgmHeader& header,
                        const ScaleColors& colors, char decimalSeparator);
// The plot's top and right edges and the time labels under it, which follow the run's length.
void PaintPlotEdgesAndTime(Canvas& canvas, const PlotFrame& frame);

}  // namespace volt
