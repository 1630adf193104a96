/*
 * Drives LiveReadout through a real RunTracker built on a fake view, a fake clock and battery type
 * names. The fixture's Frame hands one channel's status frame to the tracker. Each test then asks
 * the readout for gauges and labels, status boxes, cursor values, elapsed time or cell bars. A
 * LiveReadout keeps its grown gauge ranges between calls, so a case that needs start ranges builds
 * a fresh one, while the other tests reuse the fixture's readout and depend on the order of their
 * calls. The constructor's string is the decimal separator used in every label.
 */
#include "monitor/live_readout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "monitor/run_tracker.h"
#include "support/fake_windows.h"

namespace volt {
namespace {

using test::FakeClock;
using test::FakeMonitorView;

// Indices into the Gauges arrays of the looks, one per ValueGauge.
constexpr auto kVoltage = static_cast<std::size_t>(ValueGauge::Voltage);
constexpr auto kCurrent = static_cast<std::size_t>(ValueGauge::Current);
constexpr auto kCapacity = static_cast<std::size_t>(ValueGauge::Capacity);
constexpr auto kTemperature = static_cast<std::size_t>(ValueGauge::Temperature);

// Packs a look's scale and indicators in GaugeRange order, so whole ranges compare in one
// EXPECT_EQ.
GaugeRange RangeOf(const GaugeLook& look) {
    return {look.Scale, look.LowerIndicator, look.UpperIndicator};
}

class LiveReadoutTest : public ::testing::Test {
  protected:
    // Members are initialised before the constructor body runs, so the tracker already exists when
    // the view is given the pointer to it.
    LiveReadoutTest() { view.Tracker = &tracker; }

    // As the cases show, voltage and current are in hundredths: 1260 reads 12.60 V and 250 reads
    // 2.50 A. Battery type 1 is named LiPo.
    void Frame(int channel, std::uint8_t status, std::int32_t voltage, std::int32_t current = 0,
               std::int32_t capacity = 0, std::int32_t temperature = 25,
               std::uint8_t batteryType = 1) {
        tracker.UpdateChannelStatus(channel, status, batteryType, voltage, current, capacity,
                                    temperature);
    }

    // The tracker is built from view, clock and names, and members are initialised in declaration
    // order, so these three must stay declared first.
    FakeMonitorView view;
    FakeClock clock;
    BatteryTypeNames names;
    RunTracker tracker{view, clock, names};
    LiveReadout readout{"."};
};

TEST_F(LiveReadoutTest, SelectedChannelsGaugesAndLabels) {
    struct Case {
        const char* Name;
        std::int32_t Voltage, Current, Capacity, Temperature;
        std::size_t Gauge;
        GaugeRange Range;
        double Needle;
        std::string Label;
    };
    // The voltage needle is whole volts, truncated: 12.60 gives 12 and 11.99 gives 11. Reaching
    // the start range's upper indicator of 11 moves the scale to needle + 50, so 10.99 keeps the
    // start scale. Current 250 sits at 2500 on the needle, and 2500 + 50 = 2550. Capacity 1200 +
    // 500 gives 1700. A temperature of 1077 reads 77 F, while 25 reads 25 C.
    const Case cases[] = {
        {"12.60 V", 1260, 0, 0, 25, kVoltage, {62, 6, 56}, 12, "12.60 V"},
        {"11.99 V", 1199, 0, 0, 25, kVoltage, {61, 6, 55}, 11, "11.99 V"},
        {"10.99 V keeps the start scale", 1099, 0, 0, 25, kVoltage, {12, 1, 11}, 10, "10.99 V"},
        {"2.50 A", 0, 250, 0, 25, kCurrent, {2550, 255, 2295}, 2500, "2.50 A"},
        {"capacity", 0, 0, 1200, 25, kCapacity, {1700, 170, 1615}, 1200, "1200 mAh"},
        {"77 F", 0, 0, 0, 1077, kTemperature, {100, 5, 85}, 77, "77 F"},
        {"25 C", 0, 0, 0, 25, kTemperature, {100, 5, 85}, 25, "25 C"},
    };
    for (const Case& c : cases) {
        // A fresh readout per case starts every gauge at its start range, so one case's growth
        // cannot leak into the next. The tracker is shared, and each Frame overwrites channel 0.
        LiveReadout fresh{"."};
        Frame(0, 2, c.Voltage, c.Current, c.Capacity, c.Temperature);
        const GaugeReadout gauge = fresh.ChannelValues(tracker, names).Gauges[c.Gauge];
        EXPECT_EQ(RangeOf(gauge.Gauge), c.Range) << c.Name;
        EXPECT_EQ(gauge.Gauge.Needle, c.Needle) << c.Name;
        EXPECT_EQ(gauge.Label, c.Label) << c.Name;
    }
}

TEST_F(LiveReadoutTest, LabelsUseTheGivenDecimalSeparator) {
    LiveReadout comma{","};
    Frame(0, 2, 1260, 250);
    const ChannelValuesLook look = comma.ChannelValues(tracker, names);
    EXPECT_EQ(look.Gauges[kVoltage].Label, "12,60 V");
    EXPECT_EQ(look.Gauges[kCurrent].Label, "2,50 A");
    EXPECT_EQ(comma.InputVoltage(1195).Label, "11,95 V");
    // Cell voltages are hundredths too: 415 shows as 4,15 in the tooltip.
    CellVoltages cells{};
    cells[3] = 415;
    EXPECT_EQ(comma.Cells(cells)[3].Tooltip, "4,15");
}

TEST_F(LiveReadoutTest, SwitchingChannelsNeverShrinksAGrownGauge) {
    // 20 V sets the voltage scale to 20 + 50 = 70. A current of 400, which is 4000 on the needle,
    // sets the current scale to 4050.
    Frame(0, 2, 2000, 400);  // 20 V, 4 A
    Frame(1, 1, 500, 10);    // 5 V, 0.1 A
    tracker.SelectChannel(0);
    const ChannelValuesLook first = readout.ChannelValues(tracker, names);
    EXPECT_EQ(first.Gauges[kVoltage].Gauge.Scale, 70);
    EXPECT_EQ(first.Gauges[kCurrent].Gauge.Scale, 4050);

    tracker.SelectChannel(1);
    // Channel 1's smaller values stay below the grown upper indicators, so the ranges are kept and
    // only the needles and labels follow the newly selected channel.
    const ChannelValuesLook second = readout.ChannelValues(tracker, names);
    EXPECT_EQ(RangeOf(second.Gauges[kVoltage].Gauge), RangeOf(first.Gauges[kVoltage].Gauge));
    EXPECT_EQ(RangeOf(second.Gauges[kCurrent].Gauge), RangeOf(first.Gauges[kCurrent].Gauge));
    EXPECT_EQ(second.Gauges[kVoltage].Gauge.Needle, 5);
    EXPECT_EQ(second.Gauges[kVoltage].Label, "5.00 V");
    EXPECT_EQ(second.Gauges[kCurrent].Gauge.Needle, 100);

    // Nor does the end of a run, which zeroes the values.
    Frame(0, 0, 0);
    tracker.SelectChannel(0);
    const ChannelValuesLook idle = readout.ChannelValues(tracker, names);
    EXPECT_EQ(idle.Gauges[kVoltage].Gauge.Scale, 70);
    EXPECT_EQ(idle.Gauges[kVoltage].Label, "0.00 V");
}

TEST_F(LiveReadoutTest, StatusBoxIsRedWhileTheChannelIsNotRecorded) {
    struct Step {
        std::uint8_t Status;
        std::optional<Color> Background;
        std::string Text;
    };
    // A fourth state on an idle channel opens no window; a charge does, and it stays the
    // channel's window when the fourth state comes back; idle is silver again.
    const Step steps[] = {
        {0, kStatusSilver, ""}, {3, kStatusNotRecorded, ""}, {2, kStatusSilver, "Charge"},
        {3, kStatusSilver, ""}, {0, kStatusSilver, ""},
    };
    // Only channel 1 reports; channel 0 stays silver in every step. The battery type name shows
    // only while the status is not 0.
    for (const Step& step : steps) {
        Frame(1, step.Status, 1200);
        const ChannelValuesLook look = readout.ChannelValues(tracker, names);
        EXPECT_EQ(look.StatusBoxes[1].StatusBackground, step.Background) << int{step.Status};
        EXPECT_EQ(look.StatusBoxes[1].Status, step.Text) << int{step.Status};
        EXPECT_EQ(look.StatusBoxes[1].BatteryType, step.Status != 0 ? "LiPo" : "");
        EXPECT_EQ(look.StatusBoxes[0].StatusBackground, kStatusSilver);
    }
    // The window went away (closed, or refusing samples): red again while it reports a state.
    Frame(1, 3, 1200);
    // Dropping the window from the tracker is what turns the box red again; the status is still 3.
    tracker.ForgetGraph(view.Windows.back().get());
    EXPECT_EQ(readout.ChannelValues(tracker, names).StatusBoxes[1].StatusBackground,
              kStatusNotRecorded);
}

TEST_F(LiveReadoutTest, CursorValuesComeFromTheSampleAndShareTheGauges) {
    // The arguments are status, battery type, voltage, current, capacity and temperature. Here the
    // current is given in milliamperes, 2500 for 2.50 A, where a live frame gives 250 for the
    // same. A cursor's status box carries no background colour.
    const CursorValuesLook look = readout.CursorValues(2, 4, 1380, 2500, 300, 1077, names);
    EXPECT_EQ(look.Status.Status, "Charge");
    EXPECT_EQ(look.Status.BatteryType, "NiMh");
    EXPECT_FALSE(look.Status.StatusBackground.has_value());
    EXPECT_EQ(look.Gauges[kVoltage].Label, "13.80 V");
    EXPECT_EQ(look.Gauges[kCurrent].Label, "2.50 A");
    EXPECT_EQ(look.Gauges[kCurrent].Gauge.Needle, 2500);
    EXPECT_EQ(look.Gauges[kCapacity].Label, "300 mAh");
    EXPECT_EQ(look.Gauges[kTemperature].Label, "77 F");

    // The cursor grew the gauges the live values show next.
    Frame(0, 2, 100, 1);
    // The cursor's 13 V and 2500 grew the shared gauges to 13 + 50 = 63 and 2550. The live 1 V and
    // 10 on the current needle stay below those indicators, so the scales remain.
    const ChannelValuesLook live = readout.ChannelValues(tracker, names);
    EXPECT_EQ(live.Gauges[kVoltage].Gauge.Scale, 63);
    EXPECT_EQ(live.Gauges[kCurrent].Gauge.Scale, 2550);

    // Status 0 shows neither a status nor a battery type, even though type 4 is passed.
    const CursorValuesLook idle = readout.CursorValues(0, 4, 0, 0, 0, 0, names);
    EXPECT_EQ(idle.Status.Status, "");
    EXPECT_EQ(idle.Status.BatteryType, "");
}

TEST_F(LiveReadoutTest, ElapsedTimeTextAndTimeGauge) {
    struct Case {
        std::int32_t Seconds;
        std::string Text;
        std::string Caption;
        double Needle;
    };
    // The text is mm:ss under an hour and h:mm:ss from an hour on. The needle counts whole
    // minutes, so 3725 s gives 62. At 3 h the caption moves to 6h, and 50000 s shows 12h.
    const Case cases[] = {
        {59, "00:59", "3h", 0},
        {3725, "1:02:05", "3h", 62},
        {10800, "3:00:00", "6h", 180},
        {50000, "13:53:20", "12h", 180},  // beyond the scale: the needle stays
    };
    for (const Case& c : cases) {
        const GaugeReadout time = readout.ElapsedTime(c.Seconds);
        EXPECT_EQ(time.Label, c.Text) << c.Seconds;
        EXPECT_EQ(time.Gauge.Caption, c.Caption) << c.Seconds;
        EXPECT_EQ(time.Gauge.Needle, c.Needle) << c.Seconds;
    }
}

TEST_F(LiveReadoutTest, ABatteryTypeRecoloursTheBarsAtTheirPositions) {
    CellVoltages cells{};
    // 380 hundredths is 3.80 V, lighting 38 steps, one per 0.10 V. The colour of the top lit step
    // depends on where 3.80 V falls in the battery type's range.
    cells.fill(380);
    const auto isGreen = [](Color c) { return c.R == 0 && c.G > 0; };
    const auto isRed = [](Color c) { return c.R > 0 && c.G == 0; };
    const auto before = readout.Cells(cells);
    ASSERT_EQ(before[0].LitSteps, 38);
    EXPECT_TRUE(isGreen(before[0].StepColors[37]));  // 3.80 V is below 84 %
    // SetCellBarType returns true only when the type changes, so setting 2 a second time returns
    // false. CellLooks recolours the cells last given to Cells without taking new values.
    ASSERT_TRUE(readout.SetCellBarType(2));          // full at 3.60 V: 72 %
    const auto after = readout.CellLooks();
    EXPECT_EQ(after[0].LitSteps, 38);
    EXPECT_TRUE(isRed(after[0].StepColors[37]));
    EXPECT_FALSE(readout.SetCellBarType(2));
}

}  // namespace
}  // namespace volt
