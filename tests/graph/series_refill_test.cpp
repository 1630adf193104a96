/*
 * Tests how chart series are refilled from the document's samples and how a series settles
 * competing refills. The Refill fixture builds a GraphModel over its own colour scheme and default
 * limits, appends sample nodes to the model's document, then starts a refill of one kind and joins
 * it before reading the axis values back. The ChartSeries tests drive one series directly.
 * BeginRefill hands out a generation, and only the newest one installs. Live appends are sorted
 * against a running refill, ListId changes only when the list is replaced, and Recolor reaches a
 * refill that is still running. The last tests check that a later refill of the same kind wins and
 * that view commands toggle header flags and leave refills to take.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <span>
#include <vector>

#include "appearance/color_scheme.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/series_refill.h"
#include "graph/view_commands.h"

namespace volt {
namespace {

class Refill : public ::testing::Test {
  protected:
    // Each quantity gets its own red value so that PointColor shows which scheme entry a refilled
    // series used; see the capacity and temperature checks below.
    Refill() {
        colors.Set(kCapacityArea, Color{0x20, 0, 0});
        colors.Set(kTemperatureColor, Color{0x17, 0, 0});
        colors.Set(kVoltageColor, Color{0x14, 0, 0});
    }
    // Every value goes into all four quantities of one sample, so any kind refilled afterwards
    // sees the same sequence. The header's sample count is raised with each node to keep it equal
    // to the nodes appended.
    void AddSamples(const std::vector<std::int32_t>& values) {
        GraphDocument& doc = model.Document();
        for (const std::int32_t v : values) {
            SampleValues s;
            s.Voltage = v;
            s.Current = v;
            s.Capacity = v;
            s.Temperature = v;
            ASSERT_NE(AppendSampleNode(doc, s), nullptr);
            ++doc.Header.SampleCount;
        }
    }
    // Joining waits for all running refills, so the copy holds what the install left rather than
    // the list from before the refill.
    std::vector<float> Refilled(SeriesKind kind) {
        model.StartSeriesRefill(kind);
        model.JoinRefills();
        std::vector<float> axis;
        for (const ChartPoint& p : model.Series(kind).CopyPoints()) {
            axis.push_back(p.Axis);
        }
        return axis;
    }
    CgmHeader& header() { return model.Document().Header; }

    ColorScheme colors;
    LimitSettings limits = kDefaultLimitSettings;
    // Declared after colors and limits because members are built in declaration order, and the
    // model is constructed from both of them.
    GraphModel model{colors, limits};
};

TEST_F(Refill, EmptyListClearsAndShowsTheSeriesByItsFlag) {
    // The refill must remove this point even though the document has no samples: an empty refill
    // still replaces the list.
    model.Series(SeriesKind::Voltage).Append(5.0, Color{1, 0, 0});
    header().VoltageLimitShown = kFlagOn;
    // Made visible first, so the hidden result can only come from the off CapacityLimitShown flag.
    model.Series(SeriesKind::MaxLineCapacity).SetVisible(true);
    header().CapacityLimitShown = kFlagOff;
    header().CurrentVisible = kFlagOff;
    for (const SeriesKind kind : {SeriesKind::Voltage, SeriesKind::Current,
                                  SeriesKind::MaxLineVoltage, SeriesKind::MaxLineCapacity}) {
        model.StartSeriesRefill(kind);
    }
    model.JoinRefills();
    EXPECT_EQ(model.Series(SeriesKind::Voltage).PointCount(), 0U);
    EXPECT_TRUE(model.Series(SeriesKind::Voltage).Visible());
    EXPECT_FALSE(model.Series(SeriesKind::Current).Visible());
    EXPECT_TRUE(model.Series(SeriesKind::MaxLineVoltage).Visible());
    EXPECT_FALSE(model.Series(SeriesKind::MaxLineCapacity).Visible());
    // BeginRefill turns a series' live flag off (see the generations test). Once every refill has
    // installed, each flag in the document is on again.
    for (const auto& live : model.Document().SeriesLive) {
        EXPECT_TRUE(IsOn(live.load()));
    }
}

TEST_F(Refill, SmoothingStepsTheFollowerTheSameWayUpAndDown) {
    header().CapacityMin = 0;
    header().CapacityMax = 1000;  // axis value = value
    header().TemperatureMin = 0;
    header().TemperatureMax = 1000;
    header().Smoothing = kFlagOn;
    // Axis value equals value here. The follower stays at 0 for 0 and 0, moves only 10 toward 500,
    // and then reaches 8 directly from 10. That gives 0, 0, 10, 8.
    AddSamples({0, 0, 500, 8});
    EXPECT_EQ(Refilled(SeriesKind::Capacity), (std::vector<float>{0, 0, 10, 8}));
    // The document's capacity track ends at the follower's last value, 8.
    EXPECT_EQ(model.Document().CapacityTrack.load(), 8);
    // The temperature refill starts again from the first sample, so its first four points match
    // the capacity ones.
    AddSamples({2000, 2000, 0});
    // 8 -> 2000 is d = 1992: +50; then +50; then down to 0 from 108: -10 (as the temperature).
    EXPECT_EQ(Refilled(SeriesKind::Temperature), (std::vector<float>{0, 0, 10, 8, 58, 108, 98}));
    EXPECT_EQ(model.Document().TemperatureTrack.load(), 98);
    // Point colours come from the scheme entries set in the fixture, not from the samples.
    EXPECT_EQ(model.Series(SeriesKind::Capacity).PointColor(0), (Color{0x20, 0, 0}));
    EXPECT_EQ(model.Series(SeriesKind::Temperature).PointColor(0), (Color{0x17, 0, 0}));

    header().CapacityMin = 100;  // a smoothed follower below the range is drawn at 0
    AddSamples({0});
    // Only the first point is checked: it is the below-range follower.
    const std::vector<float> capacity = Refilled(SeriesKind::Capacity);
    EXPECT_EQ(capacity.front(), 0.0F);
}

TEST_F(Refill, UnsmoothedPointsAreScaledAndRoundedHalfToEven) {
    header().VoltageMin = 0;
    header().VoltageMax = 2000;  // half an axis unit per value unit
    header().CapacityMin = 0;
    header().CapacityMax = 2000;
    AddSamples({5, 7, 1, -3});
    // Each value is halved and then rounded half to even: 5 gives 2.5 and then 2, 7 gives 3.5 and
    // then 4, 1 gives 0.5 and then 0, and -3 gives -1.5 and then -2.
    EXPECT_EQ(Refilled(SeriesKind::Voltage), (std::vector<float>{2, 4, 0, -2}));
    EXPECT_EQ(Refilled(SeriesKind::Capacity), (std::vector<float>{2, 4, 0, -2}));
    // Without smoothing, the track keeps the last raw value, -3, not its scaled -2.
    EXPECT_EQ(model.Document().CapacityTrack.load(), -3);
    header().VoltageLimit = 1001;
    // The limit line repeats the scaled limit once per sample: 1001 gives 500.5, which rounds to
    // the even 500.
    EXPECT_EQ(Refilled(SeriesKind::MaxLineVoltage), (std::vector<float>{500, 500, 500, 500}));
    // Index i is labelled with i + 1 seconds, padded with three spaces on each side; the current
    // series gives no label.
    EXPECT_EQ(model.Series(SeriesKind::Voltage).Label(0), "   00:01   ");
    EXPECT_EQ(model.Series(SeriesKind::Voltage).Label(3599), "   1:00:00   ");
    EXPECT_EQ(model.Series(SeriesKind::Current).Label(0), "");
}

TEST(ChartSeriesGenerations, OnlyTheNewestRefillInstallsAndMakesTheSeriesLive) {
    std::atomic<std::int32_t> live{kFlagOn};
    ChartSeries series(SeriesKind::Voltage, live);
    // Beginning the newer refill makes the older generation stale. A begun refill also turns the
    // live flag off and hides the series.
    const std::uint64_t older = series.BeginRefill(true);
    const std::uint64_t newer = series.BeginRefill(true);
    EXPECT_FALSE(series.IsNewestRefill(older));
    EXPECT_FALSE(IsOn(live.load()));
    EXPECT_FALSE(series.Visible());

    std::vector<ChartPoint> newPoints = {{1.0F, Color{1, 0, 0}}, {2.0F, Color{1, 0, 0}}};
    std::vector<ChartPoint> oldPoints = {{9.0F, Color{9, 0, 0}}};
    // The user hides the curve while the refill runs: the install keeps it hidden.
    series.SetVisible(false);
    // The newest generation installs and turns the live flag back on, but leaves visibility as the
    // user set it during the refill.
    EXPECT_TRUE(series.InstallRefill(newer, [&](auto& points) { points.swap(newPoints); }));
    EXPECT_TRUE(IsOn(live.load()));
    EXPECT_FALSE(series.Visible());
    // An older refill that ends later changes nothing.
    EXPECT_FALSE(series.InstallRefill(older, [&](auto& points) { points.swap(oldPoints); }));
    // The list is still the newer refill's two points.
    EXPECT_EQ(series.CopyPoints(),
              (std::vector<ChartPoint>{{1.0F, Color{1, 0, 0}}, {2.0F, Color{1, 0, 0}}}));
}

TEST(ChartSeriesGenerations, LiveAppendLeavesSamplesToARefillAndNeverDrawsOneTwice) {
    std::atomic<std::int32_t> live{kFlagOn};
    ChartSeries series(SeriesKind::Current, live);
    int made = 0;
    // The counter records how many points AppendLive actually made.
    const auto make = [&] {
        ++made;
        return ChartPoint{3.0F, Color{3, 0, 0}};
    };
    const auto inside = [] { return false; };
    // The sample arrives before any refill, so it is added and makes a point (made becomes 1).
    EXPECT_EQ(series.AppendLive(1, inside, make), LiveAppend::Added);
    const std::uint64_t generation = series.BeginRefill(true);
    // While a refill is running, a live sample is left to that refill and no point is made.
    EXPECT_EQ(series.AppendLive(2, inside, make), LiveAppend::Skipped);
    // The install drew samples 1 to 3 (3 was linked just before the append below took the lock).
    ASSERT_TRUE(series.InstallRefill(generation, [](auto& points) {
        points = {{1.0F, Color{1, 0, 0}}, {2.0F, Color{1, 0, 0}}, {3.0F, Color{1, 0, 0}}};
    }));
    // Sample 3 is already among the installed points, so it is neither made nor added again.
    EXPECT_EQ(series.AppendLive(3, inside, make), LiveAppend::AlreadyDrawn);
    // When the predicate returns true, the result is Widened and no point is made; the same sample
    // with false then adds the fourth point.
    EXPECT_EQ(series.AppendLive(
                  4, [] { return true; }, make),
              LiveAppend::Widened);
    EXPECT_EQ(series.AppendLive(4, inside, make), LiveAppend::Added);
    // Only the two Added calls called make.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(series.PointCount(), 4U);
}

// A reader that keeps something about the first points of the list (the chart's envelope)
// trusts it while the list's id stays; the id must change with every replacement.
TEST(ChartSeriesGenerations, ListIdChangesWhenTheListIsReplacedNotWhenItGrows) {
    std::atomic<std::int32_t> live{kFlagOn};
    ChartSeries series(SeriesKind::Capacity, live);
    const auto inside = [] { return false; };
    const auto make = [] { return ChartPoint{4.0F, Color{4, 0, 0}}; };
    // Set by the refill steps and read by the install steps; the lambdas capture by reference, so
    // the steps must run in this order.
    std::uint64_t superseded = 0;
    std::uint64_t newest = 0;
    struct Step {
        const char* Name;
        std::function<void()> Run;
        bool Replaces;
    };
    // Replaces says whether ListId must differ after the step. Growing, live appends and hiding
    // keep the id; Clear, each BeginRefill, the newest install and Recolor change it.
    const std::vector<Step> steps = {
        {"append",
         [&] {
             series.Append(1.0, Color{1, 0, 0});
         },
         false},
        {"live append", [&] { (void)series.AppendLive(2, inside, make); }, false},
        {"hide", [&] { series.SetVisible(false); }, false},
        {"clear", [&] { series.Clear(); }, true},
        {"append after clear",
         [&] {
             series.Append(2.0, Color{1, 0, 0});
         },
         false},
        {"refill begins", [&] { superseded = series.BeginRefill(true); }, true},
        {"newer refill begins", [&] { newest = series.BeginRefill(true); }, true},
        {"superseded refill installs",
         [&] {
             EXPECT_FALSE(series.InstallRefill(superseded, [](auto& points) { points.clear(); }));
         },
         false},
        {"newest refill installs",
         [&] {
             EXPECT_TRUE(series.InstallRefill(newest, [](auto& points) {
                 points = {{5.0F, Color{5, 0, 0}}};
             }));
         },
         true},
        {"live append after install", [&] { (void)series.AppendLive(2, inside, make); }, false},
        {"recolour",
         [&] {
             series.Recolor(Color{6, 0, 0});
         },
         true},
    };
    std::uint64_t id = series.ListId();
    for (const Step& step : steps) {
        step.Run();
        const std::uint64_t now = series.ListId();
        EXPECT_EQ(now != id, step.Replaces) << step.Name;
        std::uint64_t readId = 0;
        std::size_t readCount = 0;
        // ReadList must hand over the points and the id together, and both must match PointCount
        // and ListId as they are now.
        series.ReadList([&](std::span<const ChartPoint> points, std::uint64_t listId) {
            readId = listId;
            readCount = points.size();
        });
        EXPECT_EQ(readId, now) << step.Name;
        EXPECT_EQ(readCount, series.PointCount()) << step.Name;
        id = now;
    }
    // The newest install's single point plus the live append that follows it.
    EXPECT_EQ(series.PointCount(), 2U);
}

// The colour dialog's apply recolours the curve drawn so far; a refill that was running then
// began with the old colour, so its points take the new one when it installs. A refill begun
// after the apply takes the colours it is given.
TEST(ChartSeriesRecolor, EveryPointTakesTheColourAndSoDoesARunningRefillsInstall) {
    constexpr Color kOld{0, 0, 255};
    constexpr Color kNew{0, 160, 0};
    std::atomic<std::int32_t> live{kFlagOn};
    ChartSeries series(SeriesKind::Voltage, live);
    series.Append(1.0, kOld);
    series.Append(2.0, kOld);
    series.Recolor(kNew);
    EXPECT_EQ(series.CopyPoints(), (std::vector<ChartPoint>{{1.0F, kNew}, {2.0F, kNew}}));

    // The refill begins while the points are kNew. The two later recolours leave kOld as the
    // colour at install time.
    const std::uint64_t running = series.BeginRefill(true);
    series.Recolor(Color{9, 9, 9});
    series.Recolor(kOld);
    ASSERT_TRUE(series.InstallRefill(running, [&](auto& points) {
        points = {{3.0F, kNew}, {4.0F, kNew}};
    }));
    // The installed points, given as kNew, take kOld: the colour last applied while the refill
    // ran.
    EXPECT_EQ(series.CopyPoints(), (std::vector<ChartPoint>{{3.0F, kOld}, {4.0F, kOld}}));

    const std::uint64_t later = series.BeginRefill(true);
    // Nothing was recoloured after this refill began, so its given colour stays.
    ASSERT_TRUE(series.InstallRefill(later, [&](auto& points) { points = {{5.0F, kNew}}; }));
    EXPECT_EQ(series.CopyPoints(), (std::vector<ChartPoint>{{5.0F, kNew}}));
}

TEST_F(Refill, NewerRefillOfTheSameKindWinsAndCompletionIsReported) {
    std::atomic<int> notified{0};
    // Completion notices are counted on an atomic; the test only requires at least one.
    GraphModel notifying(colors, limits, [&] { notified.fetch_add(1); });
    GraphDocument& doc = notifying.Document();
    doc.Header.VoltageMin = 0;
    doc.Header.VoltageMax = 1000;
    for (int i = 0; i < 5000; ++i) {
        SampleValues s;
        s.Voltage = i % 1000;
        ASSERT_NE(AppendSampleNode(doc, s), nullptr);
        ++doc.Header.SampleCount;
    }
    notifying.StartSeriesRefill(SeriesKind::Voltage);
    doc.Header.VoltageMax = 2000;  // the range changes: a second refill supersedes the first
    notifying.StartSeriesRefill(SeriesKind::Voltage);
    notifying.JoinRefills();
    const std::vector<ChartPoint> points = notifying.Series(SeriesKind::Voltage).CopyPoints();
    ASSERT_EQ(points.size(), 5000U);
    EXPECT_EQ(points[999].Axis, 500.0F);  // 999 of 2000 -> 499.5 -> 500 (even)
    EXPECT_EQ(points[998].Axis, 499.0F);  // the older refill would have drawn 998
    // The bitmask holds only the voltage bit even though two refills were started, and taking it
    // clears it, so the second call gives 0.
    EXPECT_EQ(notifying.TakeInstalledRefills(), 1U << SeriesIndex(SeriesKind::Voltage));
    EXPECT_EQ(notifying.TakeInstalledRefills(), 0U);
    EXPECT_GE(notified.load(), 1);
}

TEST_F(Refill, ViewCommandsToggleFlagsAndGiveTheButtonLooks) {
    // With no model, a command gives nothing. A fresh document's buttons equal a default
    // ViewButtons.
    EXPECT_EQ(RunViewCommand(nullptr, ViewCommand::Voltage), std::nullopt);
    EXPECT_EQ(UpdateViewButtons(model.Document()), ViewButtons{});

    // Voltage starts shown, so the first toggle hides it (image 9, unchecked) and the second shows
    // it again (image 8, checked).
    auto buttons = RunViewCommand(&model, ViewCommand::Voltage);
    ASSERT_TRUE(buttons.has_value());
    EXPECT_EQ(buttons->VoltageImage, 9);
    EXPECT_FALSE(buttons->VoltageChecked);
    EXPECT_FALSE(model.Series(SeriesKind::Voltage).Visible());
    buttons = RunViewCommand(&model, ViewCommand::Voltage);
    EXPECT_EQ(buttons->VoltageImage, 8);
    EXPECT_TRUE(buttons->VoltageChecked);
    EXPECT_TRUE(IsOn(header().VoltageVisible));

    const std::vector<std::pair<ViewCommand, SeriesKind>> quantities = {
        {ViewCommand::Current, SeriesKind::Current},
        {ViewCommand::Capacity, SeriesKind::Capacity},
        {ViewCommand::Temperature, SeriesKind::Temperature}};
    // Current, capacity and temperature start shown, and each toggle hides its series.
    for (const auto& [command, kind] : quantities) {
        EXPECT_TRUE(RunViewCommand(&model, command).has_value());
        EXPECT_FALSE(model.Series(kind).Visible());
    }
    buttons = RunViewCommand(&model, ViewCommand::Cursor);
    EXPECT_EQ(buttons->CursorImage, 17);
    EXPECT_TRUE(buttons->CursorChecked);
    // The digital command turns the header's Smoothing flag on.
    buttons = RunViewCommand(&model, ViewCommand::Digital);
    EXPECT_EQ(buttons->DigitalImage, 21);
    EXPECT_TRUE(IsOn(header().Smoothing));
    const ViewButtons expected{8, 11, 13, 15, 17, 21, true, false, false, false, true};
    EXPECT_EQ(*buttons, expected);
    // Joined first, so every refill the commands started has installed before the bitmask is
    // taken.
    model.JoinRefills();
    EXPECT_EQ(model.TakeInstalledRefills(), (1U << 0) | (1U << 3));
    // The refills end by showing the series by their (now off) flags.
    EXPECT_FALSE(model.Series(SeriesKind::Capacity).Visible());
}

}  // namespace
}  // namespace volt
