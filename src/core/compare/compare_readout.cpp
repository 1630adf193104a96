/*
 * Turns a pointer column into a readout. The column's position is rounded to a whole second or mAh
 * and given a label. Each run's value comes from the first sample of its envelope at that
 * position, converted and formatted with the scale's unit and decimals. A run without a sample
 * there reads "-", so there is always one reading per run, in chart order.
 */
#include "compare/compare_readout.h"

#include <algorithm>
#include <cstdint>

#include "common/number_text.h"
#include "compare/compare_chart.h"
#include "compare/compare_layout.h"
#include "compare/compare_painting.h"

namespace volt {

std::optional<CompareReadout> CompareReadoutAt(const CompareChart& chart,
                                               const CompareLayout& layout, int pointerX,
                                               char decimalSeparator) {
    const PlotFrame& frame = layout.Frame;
    // Columns outside the plot read nothing.
    if (pointerX < frame.Plot.Left || pointerX > frame.Plot.Right()) {
        return std::nullopt;
    }
    CompareReadout readout;
    readout.Column = pointerX;
    // XValue gives a fractional position. It is rounded half to even and clamped to 0..Span, so a
    // column at either edge still names a position on the axis.
    readout.Position =
        std::clamp<std::int64_t>(RoundHalfEven(frame.XValue(pointerX)), 0, frame.Span);
    readout.PositionText = CompareXLabel(chart, readout.Position);
    if (chart.View().X == CompareAxis::Capacity) {
        // Capacity labels are bare numbers, while time labels already read as times, so only
        // capacity gets a unit here.
        readout.PositionText += " mAh";
    }
    const std::string unit(chart.Unit());
    for (std::size_t k = 0; k < chart.Runs().size(); ++k) {
        const RunEnvelope& envelope = chart.Envelope(k);
        CompareReading reading;
        if (const std::optional<std::size_t> sample = envelope.FirstSampleAt(readout.Position)) {
            reading.Present = true;
            reading.Sample = *sample;
            reading.Value = chart.Conversion(k)(envelope.Values()[reading.Sample]);
            reading.Text =
                FixedText(reading.Value, chart.Decimals(), decimalSeparator) + " " + unit;
        } else {
            reading.Text = "-";
        }
        readout.Runs.push_back(std::move(reading));
    }
    return readout;
}

}  // namespace volt
