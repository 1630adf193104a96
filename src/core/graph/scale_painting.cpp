/*
 * Paints each shown quantity's scale and the time labels, converting pixel positions back into
 * values through the frame. The kScales table places each scale: its side, header range members,
 * interior tick fractions and pixel offsets. PaintScale draws the axis line and the unit, then a
 * tick and a number at the top row, the bottom row and each fraction row. PaintScales combines the
 * edges, the backdrop and the time labels, and PaintScaleBackdrop and PaintPlotEdgesAndTime expose
 * these parts separately.
 */
#include "graph/scale_painting.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>

#include "appearance/color_scheme.h"
#include "common/number_text.h"
#include "common/time_text.h"
#include "graph/cgm_header.h"
#include "graph/scale_mapping.h"

namespace volt {
namespace {

enum class Side { Left, Right };
enum class Quantity { Current, Voltage, Capacity, Temperature };

// Where one scale stands: every x is an offset from the plot's side (negative: away from the
// plot on the left). Numbers and units on the left side end at their x; on the right they start
// there.
struct ScaleSpec {
    Quantity What;
    Side Where;
    std::int32_t CgmHeader::*Shown;
    std::int32_t CgmHeader::*Min;
    std::int32_t CgmHeader::*Max;
    std::span<const double> Fractions;  // intermediate tick rows, ascending
    int AxisX;
    int TickTo;  // the tick runs from AxisX to here
    int UnitX;
    int NumberX;
};

// Top and bottom plus three or four interior rows make five or six rows, the size of the rows
// array in PaintScale.
constexpr std::array<double, 3> kQuarterRows = {0.25, 0.5, 0.75};
constexpr std::array<double, 4> kFifthRows = {0.2, 0.4, 0.6, 0.8};
// The four interior time labels, painted besides the ones at the plot's left and right edges.
constexpr std::array<double, 4> kTimeFractions = {0.2, 0.4, 0.6, 0.8};

// In painting order.
constexpr std::array<ScaleSpec, 4> kScales = {{
    {Quantity::Current, Side::Left, &CgmHeader::CurrentVisible, &CgmHeader::CurrentMin,
     &CgmHeader::CurrentMax, kQuarterRows, -2, -6, 0, -8},
    {Quantity::Voltage, Side::Left, &CgmHeader::VoltageVisible, &CgmHeader::VoltageMin,
     &CgmHeader::VoltageMax, kFifthRows, -40, -44, -40, -46},
    {Quantity::Capacity, Side::Right, &CgmHeader::CapacityVisible, &CgmHeader::CapacityMin,
     &CgmHeader::CapacityMax, kQuarterRows, 2, 6, 2, 8},
    {Quantity::Temperature, Side::Right, &CgmHeader::TemperatureVisible, &CgmHeader::TemperatureMin,
     &CgmHeader::TemperatureMax, kFifthRows, 40, 44, 40, 46},
}};

// Clamps to the 32-bit range before narrowing, so an out-of-range time rounds to a bound instead
// of wrapping.
[[nodiscard]] std::int32_t ToInt32(std::int64_t value) noexcept {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Temperature leaves the switch by break, so every path returns a colour.
[[nodiscard]] Color ColorOf(Quantity what, const ScaleColors& colors) noexcept {
    switch (what) {
        case Quantity::Current:
            return colors.Current;
        case Quantity::Voltage:
            return colors.Voltage;
        case Quantity::Capacity:
            return colors.Capacity;
        case Quantity::Temperature:
            break;
    }
    return colors.Temperature;
}

[[nodiscard]] std::string UnitOf(Quantity what, const CgmHeader& header, bool ampereHours) {
    switch (what) {
        case Quantity::Current:
            return header.Mode == 1 ? "-A" : "A";  // Mode 1 is a discharge
        case Quantity::Voltage:
            return "V";
        case Quantity::Capacity:
            return ampereHours ? "Ah" : "mAh";
        case Quantity::Temperature:
            break;
    }
    // The header's Fahrenheit flag, which the latest sample set.
    return header.Fahrenheit != 0 ? "F" : "C";
}

// Values arrive in stored units. Current in mA is shown in amperes with two decimals, voltage in
// 1/100 V in volts with one decimal, and capacity in Ah or mAh after RoundHalfEven. Temperature is
// taken modulo 1000.
[[nodiscard]] std::string NumberOf(Quantity what, double value, bool ampereHours,
                                   char decimalSeparator) {
    switch (what) {
        case Quantity::Current:
            return FixedText(value / 1000.0, 2, decimalSeparator);
        case Quantity::Voltage:
            return FixedText(value / 100.0, 1, decimalSeparator);
        case Quantity::Capacity:
            return std::to_string(RoundHalfEven(ampereHours ? value / 1000.0 : value));
        case Quantity::Temperature:
            break;
    }
    return std::to_string(RoundHalfEven(value) % 1000);
}

// The value of a quantity at a pixel row.
[[nodiscard]] double ValueAt(const PlotFrame& frame, int row, const ScaleSpec& scale,
                             const CgmHeader& header) noexcept {
    // Two steps: the frame's axis value at the row, then AxisToValue over this quantity's own
    // range.
    return AxisToValue(frame.AxisValue(row), header.*scale.Min, header.*scale.Max);
}

void PaintScale(Canvas& canvas, const PlotFrame& frame, const ScaleSpec& scale,
                const CgmHeader& header, Color color, char decimalSeparator) {
    const Rect& plot = frame.Plot;
    const int top = plot.Top;
    const int bottom = plot.Bottom();
    // Every x offset in the spec is measured from this edge: the plot's left edge or its right
    // edge.
    const int side = scale.Where == Side::Left ? plot.Left : plot.Right();
    // A text on the left side ends at its x, on the right side it starts there.
    const auto place = [&](int x, int width) {
        return scale.Where == Side::Left ? side + x - width : side + x;
    };
    // "Ah" or "mAh" is chosen once, from the value at the top row, for every number.
    const bool ampereHours =
        scale.What == Quantity::Capacity && ValueAt(frame, top, scale, header) >= kAmpereHourFrom;

    canvas.SetPen({color});
    canvas.Line({side + scale.AxisX, top}, {side + scale.AxisX, bottom});
    canvas.SetFont({kScaleUnitPoints, FontUnit::Point, true, color});
    const std::string unit = UnitOf(scale.What, header, ampereHours);
    canvas.Text({place(scale.UnitX, canvas.TextWidth(unit)), top - kScaleUnitRise}, unit);

    canvas.SetFont({kScaleNumberPoints, FontUnit::Point, false, color});
    // Each number is computed from its pixel row, not from the fraction, so it shows the value
    // that row really stands for after pixel rounding.
    std::array<int, 6> rows{};
    std::size_t count = 0;
    rows[count++] = top;
    rows[count++] = bottom;
    for (const double f : scale.Fractions) {
        // Rows count up from the bottom. Example: 0.25 of a 400-pixel plot stands 100 pixels above
        // Bottom.
        rows[count++] = bottom - static_cast<int>(RoundHalfEven(f * plot.Height));
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int y = rows[i];
        canvas.Line({side + scale.AxisX, y}, {side + scale.TickTo, y});
        const std::string number =
            NumberOf(scale.What, ValueAt(frame, y, scale, header), ampereHours, decimalSeparator);
        canvas.Text({place(scale.NumberX, canvas.TextWidth(number)), y - kScaleNumberRise}, number);
    }
}

// A short tick down from the plot's bottom, with the text shifted left of the tick.
void PaintTimeLabel(Canvas& canvas, const PlotFrame& frame, int x, const std::string& text) {
    const int bottom = frame.Plot.Bottom();
    canvas.Line({x, bottom}, {x, bottom + kTimeTickLength});
    canvas.Text({x - kTimeLabelShift, bottom + kTimeLabelDrop}, text);
}

// The pixel column's point position, rounded and clamped, shown as a time.
[[nodiscard]] std::string TimeAt(const PlotFrame& frame, int x) {
    return TimeText(ToInt32(RoundHalfEven(frame.XValue(x))));
}

// The right and left labels are always drawn, and the left one is fixed at zero time. Only the
// interior labels are compared against each other. The first interior label is always drawn, since
// last starts empty.
void PaintTimeLabels(Canvas& canvas, const PlotFrame& frame) {
    const Rect& plot = frame.Plot;
    canvas.SetPen({kTimeLabelColor});
    canvas.SetFont({kScaleNumberPoints, FontUnit::Point, false, kTimeLabelColor});
    PaintTimeLabel(canvas, frame, plot.Right(), TimeAt(frame, plot.Right()));
    PaintTimeLabel(canvas, frame, plot.Left, "00:00");
    // A narrow plot gives equal neighbours: only the first of a run of equal labels is drawn.
    std::string last;
    for (const double f : kTimeFractions) {
        const int x = plot.Left + static_cast<int>(RoundHalfEven(f * plot.Width));
        std::string text = TimeAt(frame, x);
        if (text == last) {
            continue;
        }
        PaintTimeLabel(canvas, frame, x, text);
        last = std::move(text);
    }
}

void PaintPlotEdges(Canvas& canvas, const PlotFrame& frame) {
    const Rect& plot = frame.Plot;
    // The left and bottom edges are the chart's own axis lines.
    canvas.SetPen({kPlotEdgeColor});
    canvas.Line({plot.Left, plot.Top}, {plot.Right(), plot.Top});
    canvas.Line({plot.Right(), plot.Top}, {plot.Right(), plot.Bottom()});
}

}  // namespace

// The argument order follows the ScaleColors fields: voltage, current, capacity, temperature.
ScaleColors ScaleColorsOf(const ColorScheme& colors) noexcept {
    return {colors.Get(kVoltageColor), colors.Get(kCurrentColor), colors.Get(kCapacityColor),
            colors.Get(kTemperatureColor)};
}

void PaintScaleBackdrop(Canvas& canvas, const PlotFrame& frame, const CgmHeader& header,
                        const ScaleColors& colors, char decimalSeparator) {
    // Without a shown series the frame has no conversion to offer, so no scale is painted.
    if (!frame.SeriesShown) {
        return;
    }
    for (const ScaleSpec& scale : kScales) {
        // Each scale follows its own visibility flag in the header.
        if (IsOn(header.*scale.Shown)) {
            PaintScale(canvas, frame, scale, header, ColorOf(scale.What, colors), decimalSeparator);
        }
    }
}

void PaintPlotEdgesAndTime(Canvas& canvas, const PlotFrame& frame) {
    PaintPlotEdges(canvas, frame);
    if (frame.SeriesShown) {
        PaintTimeLabels(canvas, frame);
    }
}

void PaintScales(Canvas& canvas, const PlotFrame& frame, const CgmHeader& header,
                 const ScaleColors& colors, char decimalSeparator) {
    // The edges are painted first, then the side scales, then the time labels.
    PaintPlotEdges(canvas, frame);
    PaintScaleBackdrop(canvas, frame, header, colors, decimalSeparator);
    if (frame.SeriesShown) {
        PaintTimeLabels(canvas, frame);
    }
}

}  // namespace volt
