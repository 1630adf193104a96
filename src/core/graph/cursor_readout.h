#pragma once
// The measuring cursor of a graph window. The pointer over the chart reads the curves into the
// window's value bar, feeds the cell view with the cells of the sample under it and, while the
// main window's RUN switch is off, the main window's readout; with CursorOn a cross-hair follows
// it. Everything here is a function of the pointer and the window's state: it updates the
// document (PointerInPlot, CurrentSample, CellBarType, CrossX/CrossY, MouseDown, the recovery
// countdown) and returns what each window is told. The window turns mouse events into these
// calls, shows the result and hands the rest to a CursorReadoutSink. GUI thread.
//
// Two positions meet here: a curve is read at point index R(x) of the horizontal value x, the
// sample for the cells and the main window is the one with TimeIndex R(x). Point i is the sample
// with TimeIndex i + 1, so the two are one second apart.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "common/cell_count.h"
#include "common/geometry.h"
#include "graph/plot_frame.h"
#include "graph/series_kind.h"

namespace volt {

class GraphDocument;
class GraphModel;

using SampleCells = std::array<std::int16_t, kCellCount>;  // 1/100 V, cell 1 first

inline constexpr std::int32_t kCursorRecoveryTicks = 10;  // CursorRecoveryTimer ticks
inline constexpr int kCursorRecoveryTimerMs = 10;

// What the window knows besides its document.
struct CursorSituation {
    bool RunEnabled = true;   // the main window's RUN switch
    bool LiveWindow = false;  // a channel records into this window
    char DecimalSeparator = '.';
};

// ShowCursorValues' arguments: a sample as the main window's readout shows it.
struct CursorSampleValues {
    std::uint8_t Mode = 0;
    std::uint8_t BatteryType = 0;
    std::int32_t Voltage = 0;      // 1/100 V
    std::int32_t Current = 0;      // mA
    std::int32_t Capacity = 0;     // mAh
    std::int32_t Temperature = 0;  // degrees, 1000 added for Fahrenheit

    friend bool operator==(const CursorSampleValues&, const CursorSampleValues&) = default;
};

// The main window's readout, in the order it is told: ShowCursorTime, then ShowCursorValues and
// ShowCursorCellBars when present.
struct MainWindowReadout {
    std::int32_t Time = 0;
    std::optional<CursorSampleValues> Values;
    std::optional<SampleCells> CellBars;

    friend bool operator==(const MainWindowReadout&, const MainWindowReadout&) = default;
};

// What one pointer event tells the windows. A label left nullopt keeps its text: its series is
// being refilled, or the event does not touch it.
struct CursorReadout {
    std::optional<std::string> Capacity;  // ccCapacity
    std::optional<std::string> Voltage;
    std::optional<std::string> Current;
    std::optional<std::string> Temperature;
    std::optional<std::string> Time;
    bool ResetCellBars = false;              // the window's 12 cell bars to 0, hint "0.00", hidden
    std::optional<int> CellBarLevelPercent;  // SetCellBarThreshold: the bars' second colour level
    std::optional<SampleCells> CursorCells;  // the cell view's "Cursor" column
    std::optional<SampleCells> LastCells;    // its "Last" column
    std::optional<MainWindowReadout> Main;   // only while RUN is off

    friend bool operator==(const CursorReadout&, const CursorReadout&) = default;
};

// Where the cursor's readout goes besides the window: the cell view and the main window. The
// main window implements it.
class CursorReadoutSink {
  public:
    virtual ~CursorReadoutSink() = default;
    virtual void ShowCursorCells(const SampleCells& cells) = 0;
    virtual void ShowLastCells(const SampleCells& cells) = 0;
    virtual void ShowCursorTime(std::int32_t seconds) = 0;
    virtual void ShowCursorValues(const CursorSampleValues& values) = 0;
    virtual void ShowCursorCellBars(const SampleCells& cells) = 0;
};

// The cell view first, then the main window, each in the order the handlers call them.
void TellOtherWindows(const CursorReadout& readout, CursorReadoutSink& sink);

// The horizontal value at a pixel column; 0 when no series is shown to convert with.
[[nodiscard]] double PointerValue(const PlotFrame& frame, int x) noexcept;

// The label text of curve kind (Capacity .. Temperature) at horizontal value x: its point R(x)
// converted over the quantity's range; "" when x <= 0 or R(x) is past its last point; nullopt
// (keep the text) while the series is being refilled. voltageDecimals: 2 on a move, 1 on a click.
[[nodiscard]] std::optional<std::string> ReadCurve(const GraphModel& model, SeriesKind kind,
                                                   double x, char decimalSeparator,
                                                   int voltageDecimals = 2);

// ctMouseMove for the pointer at `pointer` in chart pixels. overChart false: the pointer left the
// chart from there, which reads as a move outside the plot.
[[nodiscard]] CursorReadout PointerMoved(GraphModel& model, const PlotFrame& frame, Point pointer,
                                         bool overChart, const CursorSituation& situation);

// ctClick: ccVoltage with one decimal, and the main window's readout of the sample at the
// pointer while RUN is off.
[[nodiscard]] CursorReadout PointerClicked(GraphModel& model, const PlotFrame& frame, Point pointer,
                                           const CursorSituation& situation);

// ctMouseDown, any button.
void CursorMouseDown(GraphDocument& document) noexcept;
// ctMouseUp: true when it suspended the cross-hair (CrossX/CrossY -1, recovery countdown
// started); the window then repaints its chart at once and runs CursorRecoveryTimer.
[[nodiscard]] bool CursorMouseUp(GraphDocument& document) noexcept;
// CursorRecoveryTimerTimer: counts down; true on the tick that ends the suspension of a live
// window with CursorOn, whose cross-hair then follows the pointer again (MoveCrossHair).
[[nodiscard]] bool CursorRecoveryTick(GraphDocument& document, bool liveWindow) noexcept;

// Step 4 of ctMouseMove: with CursorOn and no suspension, the cross-hair goes to the pointer when
// it is inside the plot, edges included, and away otherwise. nullopt: the pointer is not over
// the chart.
void MoveCrossHair(GraphDocument& document, const PlotFrame& frame,
                   std::optional<Point> pointer) noexcept;

// A painting of the chart's picture (the last step of ctAfterDraw). A live window's cross-hair
// follows the pointer as on a move; without CursorOn any window's cross-hair is gone.
void CrossHairAfterPainting(GraphDocument& document, const PlotFrame& frame,
                            std::optional<Point> pointer, bool liveWindow) noexcept;

// The cell bars' second colour level for a battery type, in percent of the bars' 5.00 V; nullopt
// when the type is the one the bars are set for already.
[[nodiscard]] std::optional<int> SetCellBarThreshold(GraphDocument& document,
                                                     std::uint8_t batteryType) noexcept;

}  // namespace volt
