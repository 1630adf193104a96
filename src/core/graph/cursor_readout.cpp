/*
 * Turns pointer events on a graph window into a CursorReadout and into updates of the document.
 * PointerMoved and PointerClicked read the curves through ReadCurve and locate the sample with
 * NavigateTo; they build the main window's readout only while RUN is off. TellOtherWindows then
 * forwards the parts to the sink. CrossX and CrossY are written only through SetCrossHair; a
 * mouse-up clears them and starts a tick countdown, and MoveCrossHair leaves them alone until it
 * ends.
 */
#include "graph/cursor_readout.h"

#include <algorithm>
#include <limits>

#include "common/number_text.h"
#include "common/time_text.h"
#include "graph/graph_model.h"
#include "graph/sample_recording.h"
#include "graph/scale_mapping.h"

namespace volt {
namespace {

constexpr int kCellBarFull = 500;  // 1/100 V: the window's cell bars reach 5.00 V

// Rounding a far-off pointer value can exceed int32; clamping holds t at the nearest int32 limit.
[[nodiscard]] std::int32_t ToInt32(std::int64_t value) noexcept {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

struct Range {
    double Min;
    double Max;
};

// The default branch serves Temperature and any kind not listed above it.
[[nodiscard]] Range RangeOf(const CgmHeader& h, SeriesKind kind) noexcept {
    switch (kind) {
        case SeriesKind::Capacity:
            return {static_cast<double>(h.CapacityMin), static_cast<double>(h.CapacityMax)};
        case SeriesKind::Voltage:
            return {static_cast<double>(h.VoltageMin), static_cast<double>(h.VoltageMax)};
        case SeriesKind::Current:
            return {static_cast<double>(h.CurrentMin), static_cast<double>(h.CurrentMax)};
        default:
            return {static_cast<double>(h.TemperatureMin), static_cast<double>(h.TemperatureMax)};
    }
}

[[nodiscard]] std::string CurveText(const CgmHeader& h, SeriesKind kind, double value,
                                    char decimalSeparator, int voltageDecimals) {
    switch (kind) {
        case SeriesKind::Capacity:
            return std::to_string(RoundHalfEven(value)) + " mAh";
        case SeriesKind::Voltage:
            return FixedText(value / 100.0, voltageDecimals, decimalSeparator) + " V";
        case SeriesKind::Current:
            return FixedText(value / 1000.0, 2, decimalSeparator) + " A";
        default:
            return std::to_string(RoundHalfEven(value)) + (h.Fahrenheit != 0 ? " F" : " C");
    }
}

// Strictly inside: the plot's edges count as outside for the readout.
[[nodiscard]] bool InsidePlot(const Rect& plot, Point p) noexcept {
    return plot.Left < p.X && p.X < plot.Right() && plot.Top < p.Y && p.Y < plot.Bottom();
}

// The edges count as inside for the cross-hair.
[[nodiscard]] bool OnPlot(const Rect& plot, Point p) noexcept {
    return plot.Left <= p.X && p.X <= plot.Right() && plot.Top <= p.Y && p.Y <= plot.Bottom();
}

// Mode and battery type come from the file header and the measurements from the sample. A
// Fahrenheit file adds kFahrenheitMarker to the temperature so the receiver can tell the scale.
[[nodiscard]] CursorSampleValues ValuesOf(const GraphDocument& document,
                                          const SampleRecord& sample) noexcept {
    const CgmHeader& h = document.Header;
    return {h.Mode,          h.BatteryType,
            sample.Voltage,  sample.Current,
            sample.Capacity, sample.Temperature + (h.Fahrenheit != 0 ? kFahrenheitMarker : 0)};
}

void SetCrossHair(GraphDocument& document, std::optional<Point> at) noexcept {
    document.CrossX = at ? at->X : kNoCrossPosition;
    document.CrossY = at ? at->Y : kNoCrossPosition;
}

}  // namespace

void TellOtherWindows(const CursorReadout& readout, CursorReadoutSink& sink) {
    if (readout.CursorCells) {
        sink.ShowCursorCells(*readout.CursorCells);
    }
    if (readout.LastCells) {
        sink.ShowLastCells(*readout.LastCells);
    }
    if (readout.Main) {
        sink.ShowCursorTime(readout.Main->Time);
        if (readout.Main->Values) {
            sink.ShowCursorValues(*readout.Main->Values);
        }
        if (readout.Main->CellBars) {
            sink.ShowCursorCellBars(*readout.Main->CellBars);
        }
    }
}

double PointerValue(const PlotFrame& frame, int x) noexcept {
    return frame.SeriesShown ? frame.XValue(x) : 0.0;
}

std::optional<std::string> ReadCurve(const GraphModel& model, SeriesKind kind, double x,
                                     char decimalSeparator, int voltageDecimals) {
    // Written as !(x > 0.0) so that a NaN x also gives an empty label.
    if (!(x > 0.0)) {
        return std::string();
    }
    const GraphDocument& document = model.Document();
    // A series being refilled is not read; its label keeps what it showed.
    if (!IsOn(document.SeriesLive[SeriesIndex(kind)].load(std::memory_order_acquire))) {
        return std::nullopt;
    }
    const std::int64_t index = RoundHalfEven(x);
    std::optional<double> axis;
    // The bounds check runs under the series' lock, so the list cannot change between the check
    // and the read.
    model.Series(kind).ReadPoints([&](std::span<const ChartPoint> points) {
        if (index >= 0 && static_cast<std::uint64_t>(index) < points.size()) {
            axis = points[static_cast<std::size_t>(index)].Axis;
        }
    });
    if (!axis) {
        return std::string();
    }
    // The stored axis value (0..1000) is mapped back over this quantity's min..max from the header
    // before it is formatted.
    const Range range = RangeOf(document.Header, kind);
    return CurveText(document.Header, kind, AxisToValue(*axis, range.Min, range.Max),
                     decimalSeparator, voltageDecimals);
}

CursorReadout PointerMoved(GraphModel& model, const PlotFrame& frame, Point pointer, bool overChart,
                           const CursorSituation& situation) {
    GraphDocument& document = model.Document();
    const double x = PointerValue(frame, pointer.X);
    const std::int32_t t = ToInt32(RoundHalfEven(x));
    CursorReadout readout;
    if (overChart && InsidePlot(frame.Plot, pointer)) {
        document.PointerInPlot = kFlagOn;
        const char separator = situation.DecimalSeparator;
        readout.Capacity = ReadCurve(model, SeriesKind::Capacity, x, separator);
        readout.Voltage = ReadCurve(model, SeriesKind::Voltage, x, separator);
        readout.Current = ReadCurve(model, SeriesKind::Current, x, separator);
        readout.Temperature = ReadCurve(model, SeriesKind::Temperature, x, separator);
        // Non-null only when the header's battery type differs from the one the bars were last set
        // for.
        readout.CellBarLevelPercent = SetCellBarThreshold(document, document.Header.BatteryType);
        readout.Time = TimeText(t);  // also where there is no sample
        // On success, NavigateTo leaves CurrentSample at sample t, and the Last column takes the
        // list tail's cells. When t is 0 or less or no such sample exists, the Cursor column shows
        // zeros.
        if (t > 0 && NavigateTo(document, t)) {
            readout.CursorCells = document.CurrentSample->Cells;
            readout.LastCells = document.ListTail->Cells;
        } else {
            readout.CursorCells = SampleCells{};
        }
        if (!situation.RunEnabled) {
            // Zeros are the default, so a time with no sample still clears the main window's
            // values and cell bars.
            MainWindowReadout main{t, CursorSampleValues{}, SampleCells{}};
            if (NavigateTo(document, t)) {
                main.Values = ValuesOf(document, *document.CurrentSample);
                // Unlike the values, the cell bars also need t > 0.
                main.CellBars = t > 0 ? std::optional(document.CurrentSample->Cells) : std::nullopt;
            }
            readout.Main = main;
        }
    } else {
        document.PointerInPlot = kFlagOff;
        // Outside the plot each label gets an empty string rather than nullopt, so every one is
        // cleared.
        for (std::optional<std::string>* label :
             {&readout.Capacity, &readout.Voltage, &readout.Current, &readout.Temperature,
              &readout.Time}) {
            *label = std::string();
        }
        readout.ResetCellBars = true;
        if (!situation.RunEnabled) {
            readout.Main = MainWindowReadout{t, CursorSampleValues{}, SampleCells{}};
        }
    }
    // This runs on both branches; a pointer that left the chart passes nullopt, which can hide the
    // cross-hair.
    MoveCrossHair(document, frame, overChart ? std::optional(pointer) : std::nullopt);
    return readout;
}

CursorReadout PointerClicked(GraphModel& model, const PlotFrame& frame, Point pointer,
                             const CursorSituation& situation) {
    GraphDocument& document = model.Document();
    const double x = PointerValue(frame, pointer.X);
    CursorReadout readout;
    readout.Voltage = ReadCurve(model, SeriesKind::Voltage, x, situation.DecimalSeparator, 1);
    if (!situation.RunEnabled) {
        const std::int32_t t = ToInt32(RoundHalfEven(x));
        // Unlike a move, a click where t has no sample sends only the time: the values and cell
        // bars stay nullopt.
        MainWindowReadout main{t, std::nullopt, std::nullopt};
        if (NavigateTo(document, t)) {
            main.Values = ValuesOf(document, *document.CurrentSample);
            main.CellBars = document.CurrentSample->Cells;
        }
        readout.Main = main;
    }
    return readout;
}

void CursorMouseDown(GraphDocument& document) noexcept {
    document.MouseDown = kFlagOn;
}

bool CursorMouseUp(GraphDocument& document) noexcept {
    // A mouse-up with no recorded mouse-down returns false and leaves the cross-hair and the
    // countdown as they are.
    if (!IsOn(document.MouseDown)) {
        return false;
    }
    document.MouseDown = kFlagOff;
    SetCrossHair(document, std::nullopt);
    document.CursorRecoveryPending = kFlagOn;
    document.CursorRecoveryTicks = kCursorRecoveryTicks;
    return true;
}

bool CursorRecoveryTick(GraphDocument& document, bool liveWindow) noexcept {
    if (!IsOn(document.CursorRecoveryPending) || document.CursorRecoveryTicks <= 0) {
        return false;
    }
    // With kCursorRecoveryTicks at 10, the first nine ticks return false and the tenth ends the
    // suspension.
    if (--document.CursorRecoveryTicks > 0) {
        return false;
    }
    document.CursorRecoveryPending = kFlagOff;
    // A window that is not live gets its cross-hair back at the next pointer move.
    return IsOn(document.Header.CursorOn) && liveWindow;
}

void MoveCrossHair(GraphDocument& document, const PlotFrame& frame,
                   std::optional<Point> pointer) noexcept {
    // While a mouse-up's recovery is pending, the cross-hair stays hidden however the pointer
    // moves.
    if (!IsOn(document.Header.CursorOn) || IsOn(document.CursorRecoveryPending)) {
        return;
    }
    SetCrossHair(document, pointer && OnPlot(frame.Plot, *pointer) ? pointer : std::nullopt);
}

void CrossHairAfterPainting(GraphDocument& document, const PlotFrame& frame,
                            std::optional<Point> pointer, bool liveWindow) noexcept {
    if (liveWindow) {
        const bool shown = IsOn(document.Header.CursorOn) &&
                           !IsOn(document.CursorRecoveryPending) && pointer &&
                           OnPlot(frame.Plot, *pointer);
        SetCrossHair(document, shown ? pointer : std::nullopt);
    } else if (!IsOn(document.Header.CursorOn)) {
        SetCrossHair(document, std::nullopt);
    }
}

std::optional<int> SetCellBarThreshold(GraphDocument& document, std::uint8_t batteryType) noexcept {
    // Passing the same type again returns nullopt, so the caller resends the level only when it
    // changes.
    if (batteryType == document.CellBarType) {
        return std::nullopt;
    }
    // The full cell voltage of the type, 1/100 V: LiPo, LiFe and LiIo; every other type.
    int full = 490;
    switch (batteryType) {
        case 1:
            full = 420;
            break;
        case 2:
            full = 360;
            break;
        case 3:
            full = 410;
            break;
        default:
            break;
    }
    document.CellBarType = batteryType;
    // The level is a percent of kCellBarFull: 420 gives 420 * 100 / 500 = 84, 360 gives 72, 410
    // gives 82, and the default 490 gives 98.
    return static_cast<int>(RoundHalfEven(full * 100.0 / kCellBarFull));
}

}  // namespace volt
