/*
 * Checks AlertMonitor against a table of cases and three hand-driven scenarios. Each case is a
 * list of steps, one frame of one channel each, fed one second apart after runs have started on
 * channels 0 and 1; the queued events are reduced to channel, kind, value, threshold and cell and
 * compared with the table in order. The second fixture calls RunStarted, Reading, LinkLost and
 * RunEnded directly with chosen times, checking run-end texts and summaries and when a link loss
 * is told and rearmed.
 */
#include "alerts/alert_monitor.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "support/fake_windows.h"

namespace volt {
namespace {

using std::chrono::milliseconds;

// Battery type codes for AlertReading::BatteryType; with kNiMh the cases expect a cell floor of 90
// and no spread alerts.
constexpr std::uint8_t kLiPo = 1;
constexpr std::uint8_t kNiMh = 4;

// One frame of one channel, a second after the one before.
struct Step {
    int Channel = 0;
    std::int32_t Temperature = 25;
    // Cell voltages in tens of millivolts, as the expected events show: 423 against a full charge
    // of 420 is 30 mV over, and a spread from 380 down to 376 is reported as 40.
    std::array<std::int16_t, 3> Cells = {380, 380, 380};  // cells 1 to 3; the rest unused
    std::uint8_t Type = kLiPo;
    std::int16_t Limit = 0;
    // 2 fires nothing in any case here; 3 fires Status3.
    std::uint8_t Status = 2;
};

// The part of an AlertEvent the table compares; Cell counts from 1 and is 0 for kinds not about a
// cell.
struct Fired {
    int Channel;
    AlertKind Kind;
    std::int32_t Value;
    std::int32_t Threshold;
    int Cell;

    friend bool operator==(const Fired&, const Fired&) = default;
};

void PrintTo(const Fired& f, std::ostream* os) {
    *os << "{ch " << f.Channel << " kind " << static_cast<int>(f.Kind) << " value " << f.Value
        << " threshold " << f.Threshold << " cell " << f.Cell << "}";
}

struct Case {
    const char* Name;
    std::vector<Step> Steps;
    std::vector<Fired> Expected;
    AlertSettings Settings = {};
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

AlertReading ReadingOf(const Step& step) {
    AlertReading r;
    r.Status = step.Status;
    r.BatteryType = step.Type;
    r.Temperature = step.Temperature;
    r.TemperatureLimit = step.Limit;
    std::size_t c = 0;
    for (const std::int16_t v : step.Cells) {
        r.Cells[c++] = v;
    }
    return r;
}

std::vector<Fired> FiredOf(const std::vector<AlertEvent>& events) {
    std::vector<Fired> fired;
    for (const AlertEvent& e : events) {
        fired.push_back({e.Channel, e.Kind, e.Value, e.Threshold, e.Cell});
    }
    return fired;
}

// Steps of one channel: `values` of one field around a threshold.
std::vector<Step> Temperatures(int channel, std::initializer_list<std::int32_t> values,
                               std::int16_t limit = 0) {
    std::vector<Step> steps;
    for (const std::int32_t t : values) {
        steps.push_back({.Channel = channel, .Temperature = t, .Limit = limit});
    }
    return steps;
}

std::vector<Step> Status(std::initializer_list<std::uint8_t> values) {
    std::vector<Step> steps;
    for (const std::uint8_t s : values) {
        steps.push_back({.Status = s});
    }
    return steps;
}

std::vector<Step> Repeat(const Step& step, std::size_t times) {
    return std::vector<Step>(times, step);
}

// Concatenates in order; as every step is a second after the one before, joined parts share one
// clock even across channels.
std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Default settings with one switch, chosen by pointer to member, turned off.
AlertSettings Without(bool AlertSettings::*kind) {
    AlertSettings s;
    s.*kind = false;
    return s;
}

// Temperature cases use 45 unless a step sets the charger's limit: in 45, 44, 45, 43, 45 the first
// 45 fires, 44 is only one degree below and keeps it quiet, 43 rearms it and the last 45 fires
// again. Zeros neither fire nor rearm, and each channel keeps its own state, so channel 0's 51
// stays quiet after its 50.
constexpr auto T = AlertKind::Temperature;

// Cell and status alerts rearm after five seconds clear: in the first cell case 423 on cell 2
// fires, 424 stays quiet, one clear frame is too short for the next 423, and only after six clear
// frames, first and last five seconds apart, does 423 fire again. Status3 rearms the same way
// after six frames of 2. Spread fires above 30 mV, so 377 (30) stays quiet and 376 (40) fires, and
// a one-frame dip does not rearm it even when another cell drifts further.
const std::vector<Case> kCases = {
    {"TemperatureFiresOnceWhileItLasts",
     Temperatures(0, {40, 44, 45, 46, 47, 45, 44}),
     {{0, T, 45, 45, 0}}},
    {"TemperatureRearmsOnlyMoreThanOneDegreeBelow",
     Temperatures(0, {45, 44, 45, 43, 45}),
     {{0, T, 45, 45, 0}, {0, T, 45, 45, 0}}},
    {"TemperatureNoiseOfOneDigitAroundTheThresholdStaysQuiet",
     Temperatures(0, {44, 45, 46, 44, 45, 46, 44, 45, 44, 46}),
     {{0, T, 45, 45, 0}}},
    {"TemperatureZeroIsNoReadingAndClearsNothing",
     Temperatures(0, {0, 0, 46, 0, 0, 46, 1000}),
     {{0, T, 46, 45, 0}}},
    {"TemperatureFollowsTheChargersOwnLimit",
     Temperatures(0, {46, 49, 50}, 50),
     {{0, T, 50, 50, 0}}},
    {"TemperatureInFahrenheitUsesTheThresholdInFahrenheit",
     Temperatures(0, {1100, 1112, 1113, 1111, 1113, 1110, 1113}),
     {{0, T, 113, 113, 0}, {0, T, 113, 113, 0}}},
    {"TemperatureOfEachChannelFiresOnItsOwn",
     Join({Temperatures(0, {50, 50}), Temperatures(1, {40, 50}), Temperatures(0, {51})}),
     {{0, T, 50, 45, 0}, {1, T, 50, 45, 0}}},
    {"TemperatureOffInTheSettingsNeverFires",
     Temperatures(0, {50, 30, 50}),
     {},
     Without(&AlertSettings::Temperature)},
    {"CellMoreThan20MillivoltsAboveFullChargeFiresAndRearmsAfterFiveSecondsClear",
     Join({{{.Cells = {420, 421, 420}},
            {.Cells = {420, 422, 421}},
            {.Cells = {420, 423, 421}},
            {.Cells = {421, 424, 422}},
            {.Cells = {418, 418, 417}},
            {.Cells = {420, 423, 421}}},
           Repeat({.Cells = {418, 418, 417}}, 6),
           {{.Cells = {421, 423, 421}}}}),
     {{0, AlertKind::CellHigh, 423, 420, 2}, {0, AlertKind::CellHigh, 423, 420, 2}}},
    {"CellMoreThan20MillivoltsBelowTheFloorFiresAndRearmsAfterFiveSecondsClear",
     Join({{{.Cells = {100, 89, 100}, .Type = kNiMh},
            {.Cells = {100, 88, 100}, .Type = kNiMh},
            {.Cells = {100, 87, 100}, .Type = kNiMh},
            {.Cells = {100, 91, 100}, .Type = kNiMh},
            {.Cells = {100, 86, 100}, .Type = kNiMh},
            {.Cells = {100, 92, 100}, .Type = kNiMh},
            {.Cells = {100, 87, 100}, .Type = kNiMh}},
           Repeat({.Cells = {100, 92, 100}, .Type = kNiMh}, 6),
           {{.Cells = {100, 87, 100}, .Type = kNiMh}}}),
     {{0, AlertKind::CellLow, 87, 90, 2}, {0, AlertKind::CellLow, 87, 90, 2}}},
    {"CellSpreadAboveThirtyMillivoltsFiresOnceThroughNoise",
     {{.Cells = {380, 380, 377}},
      {.Cells = {380, 380, 376}},
      {.Cells = {380, 380, 377}},
      {.Cells = {380, 380, 376}},
      {.Cells = {381, 380, 378}}},
     {{0, AlertKind::CellSpread, 40, 30, 3}}},
    {"CellSpreadDippingForAFrameWhileACellDriftsAwayFiresOnce",
     {{.Cells = {380, 380, 376}}, {.Cells = {380, 379, 380}}, {.Cells = {380, 375, 380}}},
     {{0, AlertKind::CellSpread, 40, 30, 3}}},
    {"CellSpreadOfSixtyMillivoltsOnChannelTwo",
     {{.Channel = 1, .Cells = {380, 380, 380}}, {.Channel = 1, .Cells = {380, 374, 380}}},
     {{1, AlertKind::CellSpread, 60, 30, 2}}},
    {"CellSpreadIsNotWatchedForNickelPacks", {{.Cells = {140, 130, 120}, .Type = kNiMh}}, {}},
    {"CellsAtZeroAtTheStartAndAUsedCellDroppingToZeroFireNothing",
     {{.Cells = {0, 0, 0}},
      {.Cells = {380, 0, 0}},
      {.Cells = {380, 379, 380}},
      {.Cells = {380, 0, 380}},
      {.Cells = {0, 0, 0}},
      {.Cells = {380, 600, 380}}},
     {}},
    {"CellsOffInTheSettingsNeverFire",
     {{.Cells = {430, 290, 380}}},
     {},
     Without(&AlertSettings::Cells)},
    {"Status3FiresOnceAndRearmsAfterFiveSecondsWithout",
     Status({3, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2, 3}),
     {{0, AlertKind::Status3, 3, 0, 0}, {0, AlertKind::Status3, 3, 0, 0}}},
};

class AlertMonitorCases : public ::testing::TestWithParam<Case> {};

TEST_P(AlertMonitorCases, FireAsTheTableSays) {
    const Case& c = GetParam();
    test::FakeClock clock;
    AlertMonitor monitor(clock, c.Settings);
    // Both channels get a run before any frame; the first frame comes at 1000 ms.
    monitor.RunStarted(0, "Charge[Ch1,LiPo]  09/Dec 14:05");
    monitor.RunStarted(1, "Charge[Ch2,LiPo]  09/Dec 14:05");
    milliseconds now{0};
    for (const Step& step : c.Steps) {
        now += milliseconds{1000};
        monitor.Reading(step.Channel, ReadingOf(step), now);
    }
    EXPECT_EQ(FiredOf(monitor.TakeEvents()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Readings, AlertMonitorCases, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// 3723 seconds is 1:02:03 in the end text; samples counts one more than the seconds, and the fixed
// 4.5 Wh appears as 4.50 Wh.
RunSummary SummaryOf(std::int32_t seconds, std::int32_t mah) {
    RunSummary s;
    s.samples = seconds + 1;
    s.duration_s = seconds;
    s.capacity_mah = mah;
    s.energy_wh = 4.5;
    return s;
}

class AlertMonitorRuns : public ::testing::Test {
  protected:
    // One frame with Step's defaults on the given channel at an absolute time.
    void Frame(int channel, std::int64_t ms) {
        monitor.Reading(channel, ReadingOf({.Channel = channel}), milliseconds{ms});
    }

    test::FakeClock clock;
    AlertMonitor monitor{clock};
};

TEST_F(AlertMonitorRuns, IdleEndTellsTheSummaryAndAnIdleChannelsTemperatureIsNotWatched) {
    monitor.RunStarted(0, "Charge[Ch1,LiPo]  09/Dec 14:05");
    // The run ends before the hot frame, so the 60-degree reading with status 0 must add no
    // temperature alert; the only event is the end.
    monitor.RunEnded(0, SummaryOf(3723, 1234));
    monitor.Reading(0, ReadingOf({.Temperature = 60, .Status = 0}), milliseconds{1000});
    const std::vector<AlertEvent> events = monitor.TakeEvents();
    ASSERT_EQ(events.size(), 1U);
    const AlertEvent& end = events[0];
    EXPECT_EQ(end.Kind, AlertKind::RunEnded);
    EXPECT_EQ(end.EndedBy, RunEndCause::Idle);
    EXPECT_EQ(end.RunTitle, "Charge[Ch1,LiPo]  09/Dec 14:05");
    EXPECT_EQ(end.Text, "Run ended after 1:02:03, 1234 mAh, 4.50 Wh");
    EXPECT_EQ(end.Summary, SummaryOf(3723, 1234));
    EXPECT_EQ((std::array{end.When.Hour, end.When.Minute, end.When.Second}),
              (std::array{14, 5, 33}));
    EXPECT_FALSE(end.ToldByLinkLost);
}

TEST_F(AlertMonitorRuns, LinkLostDuringRunsTellsEachRunOnceThenLinkBackAndRearmsAfterFiveSeconds) {
    monitor.RunStarted(0, "A");
    monitor.RunStarted(1, "B");
    Frame(0, 1000);
    Frame(1, 1000);
    monitor.LinkLost(milliseconds{3000});
    monitor.LinkLost(milliseconds{3100});  // told twice: still one loss
    // Each run ending after the loss yields a LinkLost followed by its RunEnded, channel by
    // channel; the LinkLost carries the run's title and summary too.
    monitor.RunEnded(0, SummaryOf(2, 10));
    monitor.RunEnded(1, SummaryOf(2, 20));
    std::vector<AlertEvent> events = monitor.TakeEvents();
    ASSERT_EQ(events.size(), 4U);
    EXPECT_EQ(FiredOf(events), (std::vector<Fired>{{0, AlertKind::LinkLost, 0, 0, 0},
                                                   {0, AlertKind::RunEnded, 0, 0, 0},
                                                   {1, AlertKind::LinkLost, 0, 0, 0},
                                                   {1, AlertKind::RunEnded, 0, 0, 0}}));
    EXPECT_EQ(events[0].RunTitle, "A");
    EXPECT_EQ(events[0].Summary, SummaryOf(2, 10));
    EXPECT_EQ(events[1].EndedBy, RunEndCause::LinkLost);
    EXPECT_TRUE(events[1].ToldByLinkLost);
    // Under an hour the length reads as minutes and seconds, 00:02.
    EXPECT_EQ(events[2].Text, "Link lost during the run; it ended after 00:02, 20 mAh, 4.50 Wh");

    // Frames again: link back for each run that was told, once.
    Frame(0, 10000);
    Frame(1, 10000);
    // One LinkBack per run whose loss was told.
    EXPECT_EQ(
        FiredOf(monitor.TakeEvents()),
        (std::vector<Fired>{{0, AlertKind::LinkBack, 0, 0, 0}, {1, AlertKind::LinkBack, 0, 0, 0}}));

    // Lost again 4 s after it came back: the run's end is told, the loss is not.
    monitor.RunStarted(0, "C");
    Frame(0, 14000);
    monitor.LinkLost(milliseconds{14000});
    monitor.RunEnded(0, SummaryOf(1, 1));
    events = monitor.TakeEvents();
    // EndedBy still names the link loss, but ToldByLinkLost is false since no LinkLost was queued.
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].Kind, AlertKind::RunEnded);
    EXPECT_EQ(events[0].EndedBy, RunEndCause::LinkLost);
    EXPECT_FALSE(events[0].ToldByLinkLost);

    // Up for 5 s: armed again.
    Frame(0, 20000);
    Frame(0, 25000);
    monitor.RunStarted(0, "D");
    // Told again: LinkLost precedes RunEnded as in the first loss.
    monitor.LinkLost(milliseconds{26000});
    monitor.RunEnded(0, SummaryOf(1, 1));
    EXPECT_EQ(
        FiredOf(monitor.TakeEvents()),
        (std::vector<Fired>{{0, AlertKind::LinkLost, 0, 0, 0}, {0, AlertKind::RunEnded, 0, 0, 0}}));
}

// Frames and a loss with no run started queue no event at all.
TEST_F(AlertMonitorRuns, LinkLostWithoutARunIsNoAlert) {
    Frame(0, 1000);
    monitor.LinkLost(milliseconds{3000});
    Frame(0, 9000);
    EXPECT_TRUE(monitor.TakeEvents().empty());
}

}  // namespace
}  // namespace volt
