/*
 * Wires an AlertFeed between the decoder's per-channel calls and a real RunTracker, and checks the
 * alerts it raises. The feed passes each channel call on to the tracker and is the tracker's run
 * observer. It hands every run event on to a next observer, here the journals, and reports alerts
 * to a sink together with the run's graph window. The tests cover a heat alert and a normal run
 * end on the second channel. They also cover a lost link, where the sink hears the link-lost alert
 * with the run's summary before the run's end.
 */
#include "monitor/alert_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/battery_type_names.h"
#include "monitor/run_tracker.h"
#include "support/fake_windows.h"

namespace volt {
namespace {

using test::FakeClock;
using test::FakeMonitorView;

// One alert flattened to the fields the tests compare, so a whole sequence can be checked by
// index.
struct Raised {
    AlertKind Kind;
    int Channel;
    GraphWindowOps* Window;
    std::string RunTitle;
    std::int32_t Capacity;  // of the summary, -1 without one
};

// Records each alert in order. Whether the link loss caused it is kept in a parallel vector with
// the same indexes.
class RecordingSink final : public AlertSink {
  public:
    void AlertRaised(const AlertEvent& event, GraphWindowOps* window) override {
        Seen.push_back({event.Kind, event.Channel, window, event.RunTitle,
                        event.Summary ? event.Summary->capacity_mah : -1});
        ToldByLinkLost.push_back(event.ToldByLinkLost);
    }
    std::vector<Raised> Seen;
    std::vector<bool> ToldByLinkLost;
};

// Appends S, r or E per call, so the order of run events compares as a single string.
class CountingObserver final : public RunObserver {
  public:
    void RunStarted(int, GraphWindowOps&) override { Calls += "S"; }
    void SampleRecorded(int, GraphWindowOps&) override { Calls += "r"; }
    void RunEnded(int, GraphWindowOps&) override { Calls += "E"; }
    std::string Calls;
};

// The feed's clock: always 1000 ms.
std::chrono::milliseconds FixedNow() {
    return std::chrono::milliseconds{1000};
}

// The feed between a real tracker and its decoder's calls, as the main window wires it.
class AlertFeedTest : public ::testing::Test {
  protected:
    // The tracker reports runs to the feed, and the feed passes them on to the journals. Without
    // SetRunObserver the feed would see no runs, and without SetNextObserver the journals would
    // hear nothing.
    AlertFeedTest() {
        view.Tracker = &tracker;
        feed.SetNextObserver(&journals);
        feed.SetSink(&sink);
        tracker.SetRunObserver(&feed);
    }

    // What the decoder calls for one channel of one frame.
    void Frame(int channel, std::uint8_t status, std::int32_t temperature, std::int32_t mah) {
        // Only status, capacity and temperature vary between frames. The other values stay the
        // same for every frame.
        feed.UpdateChannelStatus(channel, status, 1, 1200, 150, mah, temperature);
        // Three cells at 400 and the rest zero, followed by the same limits for every frame.
        CellVoltages cells{};
        cells.fill(0);
        cells[0] = cells[1] = cells[2] = 400;
        feed.UpdateChannelCells(channel, cells);
        feed.StoreChannelLimits(channel, 1260, 2400, 0, 0);
    }

    FakeMonitorView view;
    FakeClock clock;
    BatteryTypeNames names;
    RunTracker tracker{view, clock, names};
    AlertMonitor alerts{clock};
    AlertFeed feed{tracker, alerts, &FixedNow};
    CountingObserver journals;
    RecordingSink sink;
};

TEST_F(AlertFeedTest, HeatAndEndOfAChannel2RunReachTheSinkWithTheRunsWindow) {
    // Status 2 with two timer ticks records two samples ("rr"), and the final status 0 ends the
    // run. The sink sees one Temperature alert and then RunEnded, whose summary carries the last
    // frame's 120 mAh.
    Frame(1, 0, 0, 0);
    Frame(1, 2, 40, 0);
    tracker.GrapMainTimerTimer();
    Frame(1, 2, 46, 120);
    tracker.GrapMainTimerTimer();
    Frame(1, 0, 0, 0);
    ASSERT_EQ(view.Windows.size(), 1U);
    GraphWindowOps* run = &view.Window(0);
    const std::string title = "Charge[Ch2,LiPo]  09/Dec 14:05";
    ASSERT_EQ(sink.Seen.size(), 2U);
    EXPECT_EQ(sink.Seen[0].Kind, AlertKind::Temperature);
    EXPECT_EQ(sink.Seen[0].Channel, 1);
    EXPECT_EQ(sink.Seen[0].Window, run);
    EXPECT_EQ(sink.Seen[0].RunTitle, title);
    EXPECT_EQ(sink.Seen[1].Kind, AlertKind::RunEnded);
    EXPECT_EQ(sink.Seen[1].Window, run);
    EXPECT_EQ(sink.Seen[1].Capacity, 120);
    // The journals still hear every run's start, samples and end.
    EXPECT_EQ(journals.Calls, "SrrE");
}

// No status-0 frame ends this run; LinkLost does. The sink gets LinkLost first with the summary's
// 80 mAh, then RunEnded marked as told by the link loss.
TEST_F(AlertFeedTest, ALostLinkIsToldWithTheRunsSummaryBeforeTheRunsEnd) {
    Frame(0, 2, 25, 0);
    tracker.GrapMainTimerTimer();
    Frame(0, 2, 25, 80);
    tracker.GrapMainTimerTimer();
    feed.LinkLost();
    ASSERT_EQ(sink.Seen.size(), 2U);
    EXPECT_EQ(sink.Seen[0].Kind, AlertKind::LinkLost);
    EXPECT_EQ(sink.Seen[0].Capacity, 80);
    EXPECT_EQ(sink.Seen[0].Window, &view.Window(0));
    EXPECT_EQ(sink.Seen[1].Kind, AlertKind::RunEnded);
    EXPECT_TRUE(sink.ToldByLinkLost[1]);
    // The tracker ended the run as a lost link does.
    EXPECT_FALSE(IsOn(tracker.Channel(0).Recording));
    EXPECT_NE(view.Window(0).CaptionText.find("[ END ]"), std::string::npos);
}

}  // namespace
}  // namespace volt
