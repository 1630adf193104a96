// The cursor's decisions: what a pointer position reads and what each window is told, the
// cross-hair's three states, and the cell bars' threshold. The chart is 800 x 470 (plot 70..730 by
// 40..440); the run's samples are built so that every value reads back exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "appearance/color_scheme.h"
#include "graph/cursor_readout.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/scale_mapping.h"

namespace volt {
namespace {

// Checks the cursor's pure decisions on a GraphModel that each fixture test first fills with
// Record. PointerMoved and PointerClicked map a pointer position through a PlotFrame to a
// CursorReadout of label texts, cell arrays and an optional main-window part, while ReadCurve
// reads a single series. The cross-hair lives in the document's CrossX and CrossY, which moves,
// mouse-down and mouse-up, recovery ticks and repaints update in turn: a mouse-up after a down
// leaves recovery pending until the ticks run out. SetCellBarThreshold reports a level only when
// the battery type changes, and TellOtherWindows forwards a readout's parts to a sink in a fixed
// order.
constexpr Size kChart{800, 470};
// Well inside the plot and away from every edge; at span 99 it lies at point position 330 * 99 /
// 660 = 49.5.
constexpr Point kInside{400, 240};

// Sample t: 10.00 V + t/100 V, 100 t mA, 10 t mAh, 20 + t % 5 degrees, cell k = 300 + 10 t + k.
[[nodiscard]] SampleValues SampleAt(std::int32_t t) {
    SampleValues v;
    v.Voltage = 1000 + t;
    v.Current = 100 * t;
    v.Capacity = 10 * t;
    v.Temperature = 20 + t % 5;
    for (std::size_t k = 0; k < kCellCount; ++k) {
        // For example, CellsAt(40)[0] is 300 + 400 + 0 = 700.
        v.Cells[k] = static_cast<std::int16_t>(300 + 10 * t + static_cast<int>(k));
    }
    return v;
}

// Only the per-cell part of sample t, the form in which the readout's cell fields are compared.
[[nodiscard]] SampleCells CellsAt(std::int32_t t) {
    return SampleAt(t).Cells;
}

// gtest builds a fresh fixture for every test, so no model state carries over between tests.
class CursorReadoutTest : public ::testing::Test {
  protected:
    // A charge run of n samples with its four curves; ranges of 1024 units keep every axis
    // value a binary fraction, so values read back exactly.
    void Record(std::int32_t n) {
        CgmHeader& h = model.Document().Header;
        h.Mode = 2;
        h.BatteryType = 1;
        // Each range spans exactly 1024 units (2024 - 1000, 102400 = 100 * 1024, 10240, 1024), so
        // sample 41's voltage 1041 sits 41/1024 of the way up its axis.
        h.VoltageMin = 1000;
        h.VoltageMax = 2024;
        h.CurrentMin = 0;
        h.CurrentMax = 102400;
        h.CapacityMin = 0;
        h.CapacityMax = 10240;
        h.TemperatureMin = 0;
        h.TemperatureMax = 1024;
        // Samples start at t = 1 because the document's head node already carries TimeIndex 0, so
        // point position x holds sample t = x + 1 and a run of n has points 0 to n - 1.
        for (std::int32_t t = 1; t <= n; ++t) {
            const SampleValues v = SampleAt(t);
            // In a void helper the ASSERT returns only from Record; SampleCount rises with each
            // node so that the header and the node list stay in step.
            ASSERT_NE(AppendSampleNode(model.Document(), v), nullptr);
            ++h.SampleCount;
            Add(SeriesKind::Voltage, v.Voltage, h.VoltageMin, h.VoltageMax);
            Add(SeriesKind::Current, v.Current, h.CurrentMin, h.CurrentMax);
            Add(SeriesKind::Capacity, v.Capacity, h.CapacityMin, h.CapacityMax);
            Add(SeriesKind::Temperature, v.Temperature, h.TemperatureMin, h.TemperatureMax);
        }
    }
    void Add(SeriesKind kind, double value, double min, double max) {
        // Each series gets the value scaled into its own axis range, and SetVisible keeps it
        // shown.
        model.Series(kind).Append(ScaleToAxis(value, min, max), kBlack);
        model.Series(kind).SetVisible(true);
    }
    // The plot's horizontal axis reaches point position span.
    [[nodiscard]] static PlotFrame Frame(std::int64_t span) {
        // span + 1 points give positions 0 to span across the plot's 660 px, so Frame(660) is one
        // position per pixel and Frame(198) is 0.3 positions per pixel.
        return MakePlotFrame(kChart, static_cast<std::size_t>(span) + 1, true);
    }
    CursorReadout Move(Point p, std::int64_t span, bool runEnabled = true, bool overChart = true) {
        // '.' is the decimal separator, since ReadCurve with ',' yields "10,03 V"; the defaults
        // model a pointer over the chart with RUN enabled.
        return PointerMoved(model, Frame(span), p, overChart, {runEnabled, false, '.'});
    }
    GraphDocument& Doc() { return model.Document(); }

    ColorScheme colors;
    LimitSettings limits = kDefaultLimitSettings;
    GraphModel model{colors, limits};
};

[[nodiscard]] CursorReadout EmptyLabels() {
    // This is the readout for a pointer off the plot: every label is set to an empty string rather
    // than left unset, the cell bars are reset, and the rest keeps its defaults.
    CursorReadout r;
    r.Capacity = r.Voltage = r.Current = r.Temperature = r.Time = std::string();
    r.ResetCellBars = true;
    return r;
}

TEST_F(CursorReadoutTest, PointerMoveTable) {
    Record(100);
    // Span 660 on 660 px: pixel column 70 + x is point position x.
    const auto at = [](int x) { return Point{70 + x, 240}; };
    struct Case {
        const char* Name;
        Point Pointer;
        std::int64_t Span;
        bool RunEnabled;
        bool OverChart;
        CursorReadout Expected;
        bool InPlot;
    };
    std::vector<Case> cases;
    {
        CursorReadout r;
        // Point 40 is the sample with TimeIndex 41; the cells come from TimeIndex 40.
        r.Capacity = "410 mAh";
        r.Voltage = "10.41 V";
        r.Current = "4.10 A";
        r.Temperature = "21 C";
        r.Time = "00:40";
        r.CellBarLevelPercent = 84;  // LiPo: 4.20 V of 5.00 V
        r.CursorCells = CellsAt(40);
        // The last cells are those of sample 100, the run's final sample, wherever the pointer is.
        r.LastCells = CellsAt(100);
        cases.push_back({"inside, RUN on", at(40), 660, true, true, r, true});
        // With RUN off the main window also gets time 40 and sample 40's voltage, current,
        // capacity and temperature: 1040, 4000, 400 and 20 + 40 % 5 = 20.
        r.Main = MainWindowReadout{40, CursorSampleValues{2, 1, 1040, 4000, 400, 20}, CellsAt(40)};
        cases.push_back({"inside, RUN off", at(40), 660, false, true, r, true});
    }
    {
        CursorReadout r;
        r.Capacity = r.Voltage = r.Current = r.Temperature = std::string();
        // Past the last point (99) no curve is read, yet the time still follows the pointer:
        // position 120 shows as 02:00, the cursor cells are all zero and no last cells are set.
        r.Time = "02:00";
        r.CellBarLevelPercent = 84;
        r.CursorCells = SampleCells{};
        cases.push_back(
            {"right of the last point of 100 (x = 120)", at(120), 660, true, true, r, true});
        // The main window still gets time 120, but with an empty value set and zero cells rather
        // than nothing.
        r.Main = MainWindowReadout{120, CursorSampleValues{}, SampleCells{}};
        cases.push_back({"right of the last point, RUN off", at(120), 660, false, true, r, true});
    }
    {
        // x = 0.3: one pixel is 0.3 point positions when 198 of them span 660 px.
        CursorReadout r;
        r.Capacity = "10 mAh";
        r.Voltage = "10.01 V";
        r.Current = "0.10 A";
        r.Temperature = "21 C";
        r.Time = "00:00";
        r.CellBarLevelPercent = 84;
        r.CursorCells = SampleCells{};
        // Pixel 1 at span 198 is position 0.3, which reads point 0, sample 1: 10.01 V, 0.10 A, 10
        // mAh and 20 + 1 % 5 = 21 C; the time is 0 and no last cells are set.
        cases.push_back({"x = 0.3 reads the first point", at(1), 198, true, true, r, true});
        // The head node carries TimeIndex 0: found, with all its values 0 and no cell bars.
        r.Main = MainWindowReadout{0, CursorSampleValues{2, 1, 0, 0, 0, 0}, std::nullopt};
        cases.push_back({"x = 0.3, RUN off", at(1), 198, false, true, r, true});
    }
    {
        // Points on the plot's border count as outside: x = 0 and x = 660 on the sides, y = 40 on
        // top.
        cases.push_back({"on the plot's left edge", at(0), 660, true, true, EmptyLabels(), false});
        cases.push_back({"on the right edge", at(660), 660, true, true, EmptyLabels(), false});
        cases.push_back({"on the top edge", {400, 40}, 660, true, true, EmptyLabels(), false});
        cases.push_back({"in the margin", {30, 240}, 660, true, true, EmptyLabels(), false});
        cases.push_back({"left the chart", at(40), 660, true, false, EmptyLabels(), false});
        CursorReadout r = EmptyLabels();
        // With RUN off the main window is told even off the plot: x = 58 is 12 px left of the
        // plot, so it gets time -12 with empty values and zero cells.
        r.Main = MainWindowReadout{-12, CursorSampleValues{}, SampleCells{}};
        cases.push_back({"in the margin, RUN off", {58, 240}, 660, false, true, r, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clearing the cell-bar type before each move keeps the level from depending on an earlier
        // case; the inside cases expect 84 and the outside ones the default.
        Doc().CellBarType = kNoCellBarType;
        // The flag is preset to the opposite of the expected outcome, so the last check proves
        // that the move wrote it.
        Doc().PointerInPlot = c.InPlot ? kFlagOff : kFlagOn;
        const CursorReadout r = Move(c.Pointer, c.Span, c.RunEnabled, c.OverChart);
        EXPECT_EQ(r.Capacity, c.Expected.Capacity);
        EXPECT_EQ(r.Voltage, c.Expected.Voltage);
        EXPECT_EQ(r.Current, c.Expected.Current);
        EXPECT_EQ(r.Temperature, c.Expected.Temperature);
        EXPECT_EQ(r.Time, c.Expected.Time);
        EXPECT_EQ(r.ResetCellBars, c.Expected.ResetCellBars);
        EXPECT_EQ(r.CellBarLevelPercent, c.Expected.CellBarLevelPercent);
        EXPECT_EQ(r.CursorCells, c.Expected.CursorCells);
        EXPECT_EQ(r.LastCells, c.Expected.LastCells);
        EXPECT_EQ(r.Main, c.Expected.Main);
        EXPECT_EQ(IsOn(Doc().PointerInPlot), c.InPlot);
    }
}

TEST_F(CursorReadoutTest, CurvesAtOrLeftOfTheFirstPointAndWhileRefilling) {
    Record(10);
    for (const double x : {0.0, -0.2, -3.0}) {
        // Position 0 and anything left of it read an empty label.
        EXPECT_EQ(ReadCurve(model, SeriesKind::Voltage, x, '.'), "") << x;
    }
    // Point 2 is sample 3, so 10.03 V, printed with a comma.
    EXPECT_EQ(ReadCurve(model, SeriesKind::Voltage, 2.5, ','), "10,03 V");    // R(2.5) = 2
    // The extra argument gives one decimal: 7.4 reads point 7, which is sample 8.
    EXPECT_EQ(ReadCurve(model, SeriesKind::Voltage, 7.4, '.', 1), "10.1 V");  // 10.08 V
    // A series being refilled is not read; its label keeps what it shows.
    Doc().SeriesLive[SeriesIndex(SeriesKind::Current)] = kFlagOff;
    // kInside at span 9 is position 4.5, inside the ten-point run.
    const CursorReadout r = Move(kInside, 9);
    EXPECT_EQ(r.Current, std::nullopt);
    EXPECT_TRUE(r.Voltage && !r.Voltage->empty());
    EXPECT_EQ(ReadCurve(model, SeriesKind::Current, 0.0, '.'), "");
}

TEST_F(CursorReadoutTest, FahrenheitRun) {
    Record(20);
    Doc().Header.Fahrenheit = 1;
    const CursorReadout r = Move({70 + 330, 240}, 20, false);  // x = 10
    EXPECT_EQ(r.Temperature, "21 F");                          // point 10 is TimeIndex 11
    ASSERT_TRUE(r.Main && r.Main->Values);
    // The label keeps the stored degrees and only changes the letter, while the main window gets
    // sample 10's 20 + 10 % 5 = 20 degrees as 1020 in a Fahrenheit run.
    EXPECT_EQ(r.Main->Values->Temperature, 1020);
}

TEST_F(CursorReadoutTest, NoSeriesShownReadsNothing) {
    Record(100);
    // This frame is built with false as its third argument over the same 101 positions; at kInside
    // no curve is read, and both the label time and the main-window time come back 0.
    const PlotFrame hidden = MakePlotFrame(kChart, 101, false);
    const CursorReadout r = PointerMoved(model, hidden, kInside, true, {false, false, '.'});
    EXPECT_EQ(r.Voltage, "");
    EXPECT_EQ(r.Time, "00:00");
    ASSERT_TRUE(r.Main);
    EXPECT_EQ(r.Main->Time, 0);
}

TEST_F(CursorReadoutTest, ClickReadsTheVoltageWithOneDecimal) {
    Record(100);
    // With RUN on, a click sets only the voltage label, rounded to one decimal, and tells the main
    // window nothing.
    const CursorReadout on = PointerClicked(model, Frame(660), {70 + 40, 300}, {true, false, '.'});
    EXPECT_EQ(on.Voltage, "10.4 V");  // point 40: 10.41 V
    EXPECT_FALSE(on.Capacity || on.Current || on.Temperature || on.Time || on.Main);

    const CursorReadout off =
        PointerClicked(model, Frame(660), {70 + 40, 300}, {false, false, '.'});
    ASSERT_TRUE(off.Main);
    EXPECT_EQ(off.Main->Time, 40);
    EXPECT_EQ(off.Main->Values, (CursorSampleValues{2, 1, 1040, 4000, 400, 20}));
    EXPECT_EQ(off.Main->CellBars, CellsAt(40));

    const CursorReadout past =
        PointerClicked(model, Frame(660), {70 + 200, 300}, {false, false, '.'});
    ASSERT_TRUE(past.Main);
    EXPECT_EQ(past.Main->Time, 200);
    EXPECT_FALSE(past.Main->Values || past.Main->CellBars);
}

// The cross-hair's states: none (-1), drawn at (CrossX, CrossY), suspended after a mouse-up.
TEST_F(CursorReadoutTest, CrossHairStates) {
    Record(100);
    // A span of 99 matches the run's 100 points.
    const PlotFrame frame = Frame(99);
    GraphDocument& d = Doc();
    const auto cross = [&d] { return Point{d.CrossX, d.CrossY}; };
    constexpr Point kNone{-1, -1};

    // Only the document's cross-hair fields are checked here; the cast discards the nodiscard
    // readout.
    static_cast<void>(Move(kInside, 99));
    EXPECT_EQ(cross(), kNone) << "CursorOn is off";
    d.Header.CursorOn = kFlagOn;
    static_cast<void>(Move(kInside, 99));
    EXPECT_EQ(cross(), kInside);
    static_cast<void>(Move({70, 100}, 99));  // the edge: labels empty, cross-hair drawn
    EXPECT_EQ(cross(), (Point{70, 100}));
    // One pixel left of the plot (x = 69) or below it (y = 441) clears the cross-hair, while y =
    // 440, the bottom edge, still draws it.
    static_cast<void>(Move({69, 100}, 99));
    EXPECT_EQ(cross(), kNone);
    static_cast<void>(Move({300, 441}, 99));
    EXPECT_EQ(cross(), kNone);
    static_cast<void>(Move({300, 440}, 99));
    EXPECT_EQ(cross(), (Point{300, 440}));
    static_cast<void>(Move({300, 200}, 99, true, false));  // the pointer left the chart
    EXPECT_EQ(cross(), kNone);

    // A release without a press does nothing.
    static_cast<void>(Move(kInside, 99));
    EXPECT_FALSE(CursorMouseUp(d));
    EXPECT_EQ(cross(), kInside);
    // A press followed by a release clears the cross-hair and marks recovery pending, so later
    // moves draw nothing.
    CursorMouseDown(d);
    EXPECT_TRUE(CursorMouseUp(d));
    EXPECT_EQ(cross(), kNone);
    EXPECT_TRUE(IsOn(d.CursorRecoveryPending));
    static_cast<void>(Move({200, 200}, 99));
    EXPECT_EQ(cross(), kNone) << "suspended";
    // With a live window the first kCursorRecoveryTicks - 1 ticks report nothing; the last one
    // returns true and clears the pending flag.
    for (int tick = 1; tick < kCursorRecoveryTicks; ++tick) {
        EXPECT_FALSE(CursorRecoveryTick(d, true)) << tick;
    }
    EXPECT_TRUE(CursorRecoveryTick(d, true));
    EXPECT_FALSE(IsOn(d.CursorRecoveryPending));
    EXPECT_FALSE(CursorRecoveryTick(d, true)) << "nothing pending";
    // Once recovery is over, MoveCrossHair places the cross-hair directly.
    MoveCrossHair(d, frame, Point{210, 220});
    EXPECT_EQ(cross(), (Point{210, 220}));

    // A window that is not live waits for the next move.
    CursorMouseDown(d);
    EXPECT_TRUE(CursorMouseUp(d));
    // For a window that is not live every tick returns false, yet after the full count the pending
    // flag is cleared, so the next move draws again.
    for (int tick = 1; tick <= kCursorRecoveryTicks; ++tick) {
        EXPECT_FALSE(CursorRecoveryTick(d, false)) << tick;
    }
    EXPECT_FALSE(IsOn(d.CursorRecoveryPending));
    static_cast<void>(Move(kInside, 99));
    EXPECT_EQ(cross(), kInside);
}

TEST_F(CursorReadoutTest, CrossHairAfterAPaintingOfTheChart) {
    Record(10);
    const PlotFrame frame = Frame(9);
    struct Case {
        const char* Name;
        bool Live;
        bool CursorOn;
        bool Pending;
        std::optional<Point> Pointer;
        Point Expected;
    };
    constexpr Point kBefore{300, 300};
    // Only a live window redraws, and only at the pointer when the cursor is on, nothing is
    // pending and the pointer is inside the plot; a window that is not live keeps its cross-hair
    // unless the cursor is off.
    const std::vector<Case> cases = {
        {"live: at the pointer", true, true, false, kInside, kInside},
        {"live: pointer off the plot", true, true, false, Point{20, 20}, {-1, -1}},
        {"live: pointer off the chart", true, true, false, std::nullopt, {-1, -1}},
        {"live: suspended", true, true, true, kInside, {-1, -1}},
        {"live: cursor off", true, false, false, kInside, {-1, -1}},
        {"not live: stays", false, true, false, kInside, kBefore},
        {"not live, cursor off: gone", false, false, false, kInside, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from kBefore, so a cross-hair that stays can be told apart from a fresh
        // draw or a clear.
        Doc().CrossX = kBefore.X;
        Doc().CrossY = kBefore.Y;
        Doc().Header.CursorOn = c.CursorOn ? kFlagOn : kFlagOff;
        Doc().CursorRecoveryPending = c.Pending ? kFlagOn : kFlagOff;
        CrossHairAfterPainting(Doc(), frame, c.Pointer, c.Live);
        EXPECT_EQ((Point{Doc().CrossX, Doc().CrossY}), c.Expected);
    }
}

TEST_F(CursorReadoutTest, CellBarThresholdByBatteryType) {
    // Types 1, 2 and 3 give 84, 72 and 82; type 4 and the values 0 and 6 tried here all give 98.
    // The final 1, coming after 6, shows that a type is reported again once another has been set
    // in between.
    const std::vector<std::pair<std::uint8_t, int>> cases = {{1, 84}, {2, 72}, {3, 82}, {4, 98},
                                                             {0, 98}, {6, 98}, {1, 84}};
    for (const auto& [type, percent] : cases) {
        EXPECT_EQ(SetCellBarThreshold(Doc(), type), percent) << int{type};
        EXPECT_EQ(Doc().CellBarType, type);
        // Setting the same type a second time reports nothing, though the type stays stored.
        EXPECT_EQ(SetCellBarThreshold(Doc(), type), std::nullopt) << "the same type again";
    }
}

TEST(TellOtherWindows, CellViewFirstThenTheMainWindowInItsOrder) {
    class Log final : public CursorReadoutSink {
      public:
        void ShowCursorCells(const SampleCells& c) override { Calls.push_back("cursor " + N(c)); }
        void ShowLastCells(const SampleCells& c) override { Calls.push_back("last " + N(c)); }
        void ShowCursorTime(std::int32_t s) override {
            Calls.push_back("time " + std::to_string(s));
        }
        void ShowCursorValues(const CursorSampleValues& v) override {
            Calls.push_back("values " + std::to_string(v.Voltage));
        }
        void ShowCursorCellBars(const SampleCells& c) override { Calls.push_back("bars " + N(c)); }
        std::vector<std::string> Calls;

      private:
        // N prints only the first cell: CellsAt(1)[0] = 300 + 10 = 310, CellsAt(2)[0] = 320,
        // CellsAt(3)[0] = 330.
        static std::string N(const SampleCells& c) { return std::to_string(c[0]); }
    };
    CursorReadout r;
    r.CursorCells = CellsAt(1);
    r.LastCells = CellsAt(2);
    r.Main = MainWindowReadout{7, CursorSampleValues{0, 0, 1234, 0, 0, 0}, CellsAt(3)};
    Log all;
    // The sink sees the cursor cells and the last cells first, then the main window's time, values
    // and cell bars.
    TellOtherWindows(r, all);
    EXPECT_EQ(all.Calls, (std::vector<std::string>{"cursor 310", "last 320", "time 7",
                                                   "values 1234", "bars 330"}));
    Log none;
    // A default readout has none of its parts set, so the sink gets no call at all.
    TellOtherWindows(CursorReadout{}, none);
    EXPECT_TRUE(none.Calls.empty());
}

}  // namespace
}  // namespace volt
