/*
 * Tests RunTracker, which turns per-channel charger frames into graph windows, against a
 * FakeMonitorView that logs every call and a FakeClock that fixes the date in titles. A frame is
 * always fed as UpdateChannelStatus, then UpdateChannelCells, then StoreChannelLimits. A status
 * change opens or ends a run. GrapMainTimerTimer then appends one sample per tick to the recording
 * channel's window. Further tests cover the run button, the delayed window release queue, channel
 * selection and the title helpers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "common/battery_type_names.h"
#include "graph/run_title.h"
#include "link/frame_scanner.h"
#include "monitor/frame_decoder.h"
#include "monitor/frame_encoder.h"
#include "monitor/run_tracker.h"
#include "support/fake_windows.h"
#include "support/recording_channel_sink.h"

namespace volt {
namespace {

using test::FakeClock;
using test::FakeMonitorView;

// Title for a channel 0 charge run with battery type 1; its date part is whatever FakeClock
// yields, and every title check in this file expects this exact text.
const std::string kChargeTitle = "Charge[Ch1,LiPo]  09/Dec 14:05";

class RunTrackerTest : public ::testing::Test {
  protected:
    // Points the fake view at this fixture's tracker.
    RunTrackerTest() { view.Tracker = &tracker; }

    // Feeds one decoded frame for a channel: status, battery type 1, the given voltage, a current
    // of 150, all cells at 400 and a voltage limit of 420, in the order the tracker expects.
    void Frame(int channel, std::uint8_t status, std::int32_t voltage = 1200) {
        tracker.UpdateChannelStatus(channel, status, 1, voltage, 150, 20, 25);
        CellVoltages cells{};
        cells.fill(400);
        tracker.UpdateChannelCells(channel, cells);
        tracker.StoreChannelLimits(channel, 420, 0, 0, 0);
    }
    // Reads how many samples a window's document holds, taken from its header rather than by
    // walking the sample list.
    [[nodiscard]] std::int32_t Samples(std::size_t window) {
        return view.Window(window).Model.Document().Header.SampleCount;
    }

    FakeMonitorView view;
    FakeClock clock;
    BatteryTypeNames names;
    // Declared after view, clock and names because members are built in declaration order and the
    // tracker takes references to all three.
    RunTracker tracker{view, clock, names};
};

TEST_F(RunTrackerTest, ChargeRunOpensTitledWindowRecordsEachTickAndEndsOnIdle) {
    // An idle frame on an idle channel opens nothing.
    Frame(0, 0);
    EXPECT_TRUE(view.Windows.empty());
    // Cleared so that only the calls of the run start are compared below.
    view.Log.clear();
    Frame(0, 2);
    ASSERT_EQ(view.Windows.size(), 1U);
    // The exact order of view calls when a run starts: the caption gets the live suffix while the
    // chart title stays bare.
    const std::vector<std::string> start = {
        "CreateGraphWindow -> w0",
        "w0.SetCaption(" + kChargeTitle + " (>> Live <<))",
        "w0.SetChartTitle(" + kChargeTitle + ")",
        "w0.SetTitle",
        "ShowChannelButtons",
        "w0.BringToFront",
        "PaintChannelOutline",
        "w0.FormActivate",
        "ShowChannelValues",
        "ShowCells",
    };
    EXPECT_EQ(view.Log, start);
    EXPECT_EQ(TitleText(view.Window(0).Model.Document().Header), kChargeTitle);
    EXPECT_TRUE(IsOn(tracker.Channel(0).Recording));
    EXPECT_TRUE(tracker.RecordsInto(&view.Window(0)));

    // Each tick appends one sample and adds one second. No frame arrives before the third tick, so
    // a tick samples from the last frame seen rather than waiting for a new one.
    for (int second = 1; second <= 3; ++second) {
        tracker.GrapMainTimerTimer();
        EXPECT_EQ(Samples(0), second);
        EXPECT_EQ(tracker.Channel(0).ElapsedSeconds, second);
        if (second < 3) {
            Frame(0, 2);
        }
    }
    const CgmHeader& h = view.Window(0).Model.Document().Header;
    EXPECT_EQ(h.Mode, 2);
    EXPECT_EQ(h.BatteryType, 1);
    EXPECT_EQ(h.Channel, 0);
    EXPECT_EQ(h.VoltageLimit, 420);
    // The frame's current of 150 (1/100 A) is stored as 1500 mA.
    EXPECT_EQ(view.Window(0).Model.Document().ListTail->Current, 1500);  // 1/100 A x 10 = mA

    // Status 0 ends the run. The caption's live suffix becomes the end marker, and the channel's
    // readings and elapsed time are zeroed.
    Frame(0, 0);
    EXPECT_EQ(view.Window(0).CaptionText, kChargeTitle + " [ END ]");
    EXPECT_EQ(view.Window(0).ChartTitle, kChargeTitle);
    EXPECT_FALSE(IsOn(tracker.Channel(0).Recording));
    EXPECT_FALSE(tracker.RecordsInto(&view.Window(0)));
    EXPECT_EQ(tracker.Channel(0).ElapsedSeconds, 0);
    EXPECT_EQ(tracker.Channel(0).Voltage, 0);
    EXPECT_EQ(tracker.Channel(0).Cells, CellVoltages{});
    // A tick after the end adds nothing, so the count stays at 3.
    tracker.GrapMainTimerTimer();
    EXPECT_EQ(Samples(0), 3);
}

// One row of the run state table: a status sequence for channel 0 and what must hold after one
// tick that follows it.
struct StatusCase {
    const char* name;
    std::vector<std::uint8_t> statuses;
    std::vector<std::string> captionEnds;  // per window: "Live" or "END"
    bool recording;
    std::uint8_t lastSampleMode;  // of the last window after one more tick; 0 = no sample
};

class StatusSequences : public RunTrackerTest, public ::testing::WithParamInterface<StatusCase> {};

// Feeds all statuses, ticks once, then checks each window's caption suffix, the recording flag,
// and whether the newest window got a sample in the expected mode.
TEST_P(StatusSequences, FollowTheRunStateTable) {
    const StatusCase& c = GetParam();
    for (const std::uint8_t status : c.statuses) {
        Frame(0, status);
    }
    tracker.GrapMainTimerTimer();
    ASSERT_EQ(view.Windows.size(), c.captionEnds.size());
    for (std::size_t i = 0; i < c.captionEnds.size(); ++i) {
        const std::string& caption = view.Window(i).CaptionText;
        const std::string_view end = c.captionEnds[i] == "Live" ? kLiveCaptionSuffix : kEndMarker;
        EXPECT_TRUE(caption.ends_with(end)) << caption;
    }
    EXPECT_EQ(IsOn(tracker.Channel(0).Recording), c.recording);
    if (!view.Windows.empty()) {
        const GraphDocument& doc = view.Windows.back()->Model.Document();
        // A sample exists only if the channel was still recording at the tick.
        EXPECT_EQ(doc.Header.SampleCount, c.lastSampleMode == 0 ? 0 : 1);
        if (c.lastSampleMode != 0) {
            EXPECT_EQ(doc.Header.Mode, c.lastSampleMode);
        }
    }
}

// Status 3 opens no run from idle but keeps an open run recording and is sampled as mode 3. A
// straight change from charge to discharge opens a second window and leaves the first caption
// live.
INSTANTIATE_TEST_SUITE_P(
    RunTracker, StatusSequences,
    ::testing::Values(StatusCase{"IdleStaysIdle", {0, 0}, {}, false, 0},
                      StatusCase{"DischargeStarts", {0, 1}, {"Live"}, true, 1},
                      StatusCase{"SameStatusNoNewWindow", {2, 2, 2}, {"Live"}, true, 2},
                      StatusCase{
                          "ChargeThenDischargeTwoWindows", {2, 1}, {"Live", "Live"}, true, 1},
                      StatusCase{"FourthStateOnIdleNoWindow", {0, 3}, {}, false, 0},
                      StatusCase{"FourthStateKeepsRecording", {2, 3}, {"Live"}, true, 3},
                      StatusCase{"FourthStateThenIdleEnds", {2, 3, 0}, {"END"}, false, 0},
                      StatusCase{"IdleAfterFourthWithoutWindow", {3, 0}, {}, false, 0}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunTrackerTest, FullWindowRefusesAndNextFrameContinuesInFreshWindow) {
    Frame(0, 2);
    tracker.GrapMainTimerTimer();
    auto& first = view.Window(0);
    GraphDocument& doc = first.Model.Document();
    // Fills the window by hand up to kMaxSampleTime, keeping SampleCount in step, so that the next
    // tick finds it full.
    while (doc.ListTail->TimeIndex < kMaxSampleTime) {
        ASSERT_NE(AppendSampleNode(doc, {}), nullptr);
        ++doc.Header.SampleCount;
    }
    Frame(0, 2);
    view.Log.clear();
    tracker.GrapMainTimerTimer();
    // The refused append ends the window: the caption gets the end marker, the window is detached
    // and the elapsed time is shown.
    EXPECT_EQ(view.Log, (std::vector<std::string>{"w0.AppendSample(2,1200)",
                                                  "w0.SetCaption(" + kChargeTitle + " [ END ])",
                                                  "w0.DetachFromChannels", "ShowElapsedTime"}));
    EXPECT_EQ(doc.ListTail->TimeIndex, kMaxSampleTime);
    EXPECT_EQ(tracker.Channel(0).Graph, nullptr);
    // The channel loses its window and status but stays recording with its elapsed seconds, so a
    // later frame can continue the run.
    EXPECT_EQ(tracker.Channel(0).Status, 0);
    EXPECT_TRUE(IsOn(tracker.Channel(0).Recording));
    EXPECT_EQ(tracker.Channel(0).ElapsedSeconds, 2);

    // Without an idle frame in between, the next charge frame opens a second window.
    Frame(0, 2);  // the charger never reported idle
    ASSERT_EQ(view.Windows.size(), 2U);
    tracker.GrapMainTimerTimer();
    EXPECT_EQ(Samples(1), 1);
    // Elapsed time continues from 2 instead of restarting.
    EXPECT_EQ(tracker.Channel(0).ElapsedSeconds, 3);  // no idle frame came in between
}

// Frames every 500 ms through the real framing and decoding. The event loop stalls for 5 s while
// the charger turns from idle to charge, so the ten frames of the stall come in one read: the
// readout shows the newest of them at once, and each later frame in its own event.
TEST_F(RunTrackerTest, FramesOfAStalledReadAreAllDecodedAndTheReadoutStaysCurrent) {
    // The battery name callback does nothing, so names stay as the fixture built them.
    FrameDecoder decoder(tracker, names, [](BatteryTypeNames&, const char*) {});
    tracker.AttachDecoder(decoder);
    std::int32_t rxLed = 0;
    // The scanner splits the byte stream into frames and hands each one to the decoder; rxLed is
    // only its own counter.
    FrameScanner scanner(decoder, rxLed);
    const auto frame = [](std::uint8_t status, std::int32_t voltage) {
        ChannelReading reading;
        reading.Status = status;
        reading.BatteryType = 1;
        reading.Voltage = voltage;
        return EncodeTwoChannelFrame(reading, {});
    };
    scanner.ComPortRxChar(frame(0, 0));
    EXPECT_EQ(tracker.Channel(0).Status, 0);

    std::vector<std::uint8_t> stalled;
    // Frames 0 to 2 are idle and 3 to 9 are charge, each with voltage 1200 + k, so the last frame
    // reads 1209.
    for (int k = 0; k < 10; ++k) {
        const std::vector<std::uint8_t> bytes = frame(k < 3 ? 0 : 2, 1200 + k);
        stalled.insert(stalled.end(), bytes.begin(), bytes.end());
    }
    // All ten frames arrive in one read. The channel ends on the newest values, and the single
    // idle-to-charge change opens just one window.
    scanner.ComPortRxChar(stalled);
    EXPECT_EQ(tracker.Channel(0).Status, 2);
    EXPECT_EQ(tracker.Channel(0).Voltage, 1209);
    EXPECT_EQ(view.Windows.size(), 1U);

    // Each later frame updates the readout in its own read.
    for (int k = 10; k < 14; ++k) {
        scanner.ComPortRxChar(frame(2, 1200 + k));
        EXPECT_EQ(tracker.Channel(0).Voltage, 1200 + k) << "frame " << k;
    }
    tracker.GrapMainTimerTimer();
    EXPECT_EQ(Samples(0), 1);
}

TEST_F(RunTrackerTest, TickDoesNothingWhileDecoderBusy) {
    FrameDecoder decoder(tracker, names, "");
    tracker.AttachDecoder(decoder);
    Frame(0, 2);
    {
        // While the guard holds the decoder's busy flag, a tick takes no sample.
        const BusyGuard busy(decoder.DecoderBusy());
        tracker.GrapMainTimerTimer();
        EXPECT_EQ(Samples(0), 0);
    }
    tracker.GrapMainTimerTimer();
    EXPECT_EQ(Samples(0), 1);
    // The flag is cleared again when the guard leaves scope.
    EXPECT_FALSE(decoder.DecoderBusy().IsSet());
}

TEST_F(RunTrackerTest, IdleChannelHandsSelectionToTheRecordingOne) {
    Frame(0, 2);
    // A discharge frame on channel index 1 (labelled Ch2) takes the selection, because channel 0's
    // status is not idle.
    Frame(1, 1);
    EXPECT_EQ(tracker.SelectedChannel(), 1);
    EXPECT_EQ(view.Button2, (ChannelButtonLook{"2", kSelectChannel, true}));
    EXPECT_EQ(view.Button1, (ChannelButtonLook{"1", kUnSelectedChannel, false}));
    EXPECT_EQ(view.Window(1).CaptionText, "Discharge[Ch2,LiPo]  09/Dec 14:05 (>> Live <<)");
    // Channel 1 goes idle, so the selection moves to channel 0, which still records.
    Frame(1, 0);
    EXPECT_EQ(tracker.SelectedChannel(), 0);
    // Ending channel 0's run moves nothing, since channel 1 is no longer recording.
    Frame(0, 0);  // the other channel no longer records: the selection stays
    EXPECT_EQ(tracker.SelectedChannel(), 0);
}

// A single-channel charger hides the channel-2 controls, a two-channel one shows them again.
TEST_F(RunTrackerTest, ChannelTwoControlsFollowTheDecodedLayout) {
    FrameDecoder decoder(tracker, names, "");
    tracker.AttachDecoder(decoder);
    // Needed so that the single-channel frame is decoded at all.
    decoder.SetOldLayoutEnabled(true);
    decoder.DecodeFrame(EncodeSingleChannelFrame(ChannelReading{}));
    decoder.DecodeFrame(EncodeTwoChannelFrame(ChannelReading{}, ChannelReading{}));
    std::vector<std::string> shown;
    // Keeps only the channel 2 visibility calls from the whole log.
    std::copy_if(view.Log.begin(), view.Log.end(), std::back_inserter(shown),
                 [](const std::string& call) { return call.starts_with("ShowChannel2"); });
    EXPECT_EQ(shown, (std::vector<std::string>{"ShowChannel2(false)", "ShowChannel2(true)"}));
}

TEST(RunTrackerReset, LinkLostResetIsTheFixedChannelSinkSequence) {
    test::RecordingChannelSink sink;
    // Readings are set first so the reset visibly clears them.
    sink.Readings[1].Voltage = 1234;
    sink.Readings[1].Cells.fill(3);
    // Order expected: input voltages first, then status before cells for each channel.
    ResetChannels(sink);
    EXPECT_EQ(sink.Calls,
              (std::vector<std::string>{"SetInputVoltages(0,0)", "UpdateChannelStatus(0)",
                                        "UpdateChannelCells(0)", "UpdateChannelStatus(1)",
                                        "UpdateChannelCells(1)"}));
    EXPECT_EQ(sink.Reading(1), ChannelReading{});
}

struct RunPress {
    const char* name;
    MouseButton button;
    bool ctrl;
    bool leftHeldBefore;
    bool toggles;
};

class RunSwitch : public RunTrackerTest, public ::testing::WithParamInterface<RunPress> {};

// The run switch starts enabled. A press toggles it only with Ctrl held, or with the right button
// while the left is held; releasing the left button clears the held flag.
TEST_P(RunSwitch, TogglesOnlyWithCtrlOrRightWhileLeftHeld) {
    const RunPress& p = GetParam();
    if (p.leftHeldBefore) {
        tracker.RunBtnMouseDown(MouseButton::Left, false);
    }
    tracker.RunBtnMouseDown(p.button, p.ctrl);
    EXPECT_EQ(tracker.RunEnabled(), !p.toggles);
    EXPECT_EQ(tracker.LeftButtonHeld(), p.leftHeldBefore || p.button == MouseButton::Left);
    tracker.RunBtnMouseUp(MouseButton::Left);
    EXPECT_FALSE(tracker.LeftButtonHeld());
}

INSTANTIATE_TEST_SUITE_P(
    RunTracker, RunSwitch,
    ::testing::Values(RunPress{"PlainLeftClick", MouseButton::Left, false, false, false},
                      RunPress{"CtrlLeftClick", MouseButton::Left, true, false, true},
                      RunPress{"CtrlRightClick", MouseButton::Right, true, false, true},
                      RunPress{"RightWhileLeftHeld", MouseButton::Right, false, true, true},
                      RunPress{"PlainRightClick", MouseButton::Right, false, false, false},
                      RunPress{"SecondLeftWhileHeld", MouseButton::Left, false, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(RunTrackerTest, RunOffEndsTheRunLikeIdleAndOnStartsNothing) {
    FrameDecoder decoder(tracker, names, "");
    tracker.AttachDecoder(decoder);
    Frame(0, 2);
    tracker.GrapMainTimerTimer();
    // Set so that the switch-off can be seen to zero the input voltage.
    tracker.SetInputVoltages(1500, 0);
    // The cell bar type shown on switch-off is taken from the open window's header.
    view.Window(0).Model.Document().Header.BatteryType = 4;
    view.Log.clear();

    // Switching off ends the live run as an idle frame would: the caption gets the end marker and
    // recording stops.
    tracker.RunBtnMouseDown(MouseButton::Left, true);
    EXPECT_FALSE(tracker.RunEnabled());
    EXPECT_FALSE(decoder.RunEnabled());
    EXPECT_EQ(view.RunLook, (RunButtonLook{kRunOff, false, "Off", Color{128, 128, 128}, false}));
    EXPECT_EQ(view.Log.front(), "ShowRunButton(Off)");
    EXPECT_EQ(view.Log[1], "ShowInputVoltage");
    EXPECT_EQ(view.Log[view.Log.size() - 2], "SetCellBarType(4)");
    EXPECT_EQ(view.Log.back(), "ShowLiveOnPanel(128,8)");
    EXPECT_EQ(view.Window(0).CaptionText, kChargeTitle + " [ END ]");
    EXPECT_FALSE(IsOn(tracker.Channel(0).Recording));
    EXPECT_EQ(tracker.InputVoltage(0), 0);

    view.Log.clear();
    tracker.ShowRunButton();  // re-applying the off look leaves LiveOnPanel alone
    EXPECT_EQ(view.Log, std::vector<std::string>{"ShowRunButton(Off)"});

    // Switching on again opens no window by itself; the next charge frame does.
    tracker.RunBtnMouseDown(MouseButton::Left, true);
    EXPECT_TRUE(tracker.RunEnabled());
    EXPECT_TRUE(decoder.RunEnabled());
    EXPECT_EQ(view.RunLook, (RunButtonLook{kRunOn, true, "On", Color{0, 0, 255}, true}));
    EXPECT_EQ(view.Windows.size(), 1U);
    Frame(0, 2);
    EXPECT_EQ(view.Windows.size(), 2U);
}

TEST_F(RunTrackerTest, ReleaseQueueDestroysEachWindowTwoTicksAfterItReachesTheHead) {
    for (int i = 0; i < 3; ++i) {
        (void)view.CreateGraphWindow();
    }
    ASSERT_TRUE(tracker.ScheduleRelease(&view.Window(0)));
    ASSERT_TRUE(tracker.ScheduleRelease(&view.Window(1)));
    std::vector<std::size_t> destroyedAfterTick;
    for (int tick = 1; tick <= 5; ++tick) {
        tracker.ReleaseQueueTick();
        destroyedAfterTick.push_back(view.Destroyed.size());
    }
    // Window 0 is destroyed on tick 2 and window 1, which then reaches the head, on tick 4.
    EXPECT_EQ(destroyedAfterTick, (std::vector<std::size_t>{0, 1, 1, 2, 2}));
    EXPECT_EQ(view.Destroyed, (std::vector<GraphWindowOps*>{&view.Window(0), &view.Window(1)}));
    EXPECT_EQ(tracker.PendingReleases(), 0);
}

TEST_F(RunTrackerTest, ReleaseQueueRefuses33rdWindowAndForgetsDestroyedGraph) {
    Frame(0, 2);
    tracker.GrapMainTimerTimer();
    // An ended run still points at its window until that window is destroyed.
    Frame(0, 0);
    EXPECT_EQ(tracker.Channel(0).Graph, &view.Window(0));
    for (int i = 1; i <= 32; ++i) {
        (void)view.CreateGraphWindow();
    }
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_TRUE(tracker.ScheduleRelease(&view.Window(i))) << i;
    }
    // The queue holds at most 32 windows, so the 33rd is refused.
    EXPECT_FALSE(tracker.ScheduleRelease(&view.Window(32)));
    EXPECT_EQ(tracker.PendingReleases(), 32);
    // The second tick destroys window 0, and the channel's pointer to it is cleared.
    tracker.ReleaseQueueTick();
    tracker.ReleaseQueueTick();
    EXPECT_EQ(tracker.Channel(0).Graph, nullptr);
    EXPECT_TRUE(tracker.ScheduleRelease(&view.Window(32)));  // a slot is free again
}

// A status that flips on every frame (a damaged cable) starts a run per flip. A run that ends
// before the tick took a sample leaves no window, also when the flips outrun the release queue;
// a run with a sample keeps its window as before.
TEST_F(RunTrackerTest, RunsEndedBeforeTheirFirstSampleLeaveNoWindow) {
    // Channel 1 flips between charge and idle, channel 2 straight between the two modes: 60
    // runs, of which only channel 2's last is still live.
    for (int flip = 0; flip < 30; ++flip) {
        // Channel 0 starts a charge run on each even flip, giving 15 runs. Channel 1 switches mode
        // on every flip, giving 30 runs. Together they make 45 windows.
        Frame(0, flip % 2 == 0 ? 2 : 0);
        Frame(1, flip % 2 == 0 ? 1 : 2);
        if (flip % 10 == 0) {
            // Ticks the release queue now and then, so releases overlap with new runs.
            tracker.ReleaseQueueTick();
        }
    }
    // None of the 45 runs was sampled, and all but channel 1's live one are released, making 44
    // destroyed.
    ASSERT_EQ(view.Windows.size(), 45U);
    GraphWindowOps* live = &view.Window(44);
    EXPECT_EQ(tracker.Channel(1).Graph, live);
    EXPECT_EQ(tracker.Channel(0).Graph, nullptr);
    // Drains the queue with a bound, so a stuck queue fails the test instead of hanging.
    for (int tick = 0; tick < 200 && tracker.PendingReleases() > 0; ++tick) {
        tracker.ReleaseQueueTick();
    }
    EXPECT_EQ(tracker.PendingReleases(), 0);
    std::vector<GraphWindowOps*> released = view.Destroyed;
    std::sort(released.begin(), released.end());
    EXPECT_EQ(std::unique(released.begin(), released.end()), released.end()) << "destroyed twice";
    EXPECT_EQ(released.size(), 44U);
    EXPECT_EQ(std::count(released.begin(), released.end(), live), 0);

    // Once sampled, a run that changes straight to the other mode and one that ends keep theirs.
    tracker.GrapMainTimerTimer();
    // After a sample, a straight mode change opens window 45. The sampled window 44 is kept, and
    // so is 45 after its run ends.
    Frame(1, 1);
    tracker.GrapMainTimerTimer();
    Frame(1, 0);
    for (int tick = 0; tick < 10; ++tick) {
        tracker.ReleaseQueueTick();
    }
    EXPECT_EQ(view.Destroyed.size(), 44U);
    EXPECT_EQ(tracker.Channel(1).Graph, &view.Window(45));
    EXPECT_EQ(Samples(44), 1);
    EXPECT_EQ(Samples(45), 1);
}

TEST_F(RunTrackerTest, WindowClosedTwiceWhileWaitingIsDestroyedOnce) {
    (void)view.CreateGraphWindow();
    (void)view.CreateGraphWindow();
    ASSERT_TRUE(tracker.ScheduleRelease(&view.Window(0)));
    // A second request for a waiting window is accepted but not queued again, so two are pending.
    ASSERT_TRUE(tracker.ScheduleRelease(&view.Window(0)));
    ASSERT_TRUE(tracker.ScheduleRelease(&view.Window(1)));
    EXPECT_EQ(tracker.PendingReleases(), 2);
    for (int tick = 0; tick < 10; ++tick) {
        tracker.ReleaseQueueTick();
    }
    EXPECT_EQ(view.Destroyed, (std::vector<GraphWindowOps*>{&view.Window(0), &view.Window(1)}));
}

// Dates format as day/month-name hours:minutes; a month outside 1 to 12 leaves the name empty.
// EndTitle drops the text from the last '(' and appends the end marker.
TEST(RunTitles, DateTitleAndEndMarking) {
    EXPECT_EQ(RunDateText({2024, 3, 5, 9, 7, 59}), "05/Mar 09:07");
    EXPECT_EQ(RunDateText({2024, 12, 31, 23, 59, 0}), "31/Dec 23:59");
    EXPECT_EQ(RunDateText({2024, 13, 1, 0, 0, 0}), "01/ 00:00");
    EXPECT_EQ(RunTitle(1, 1, "NiMh", "05/Mar 09:07"), "Discharge[Ch2,NiMh]  05/Mar 09:07");
    EXPECT_EQ(EndTitle("abc"), "abc[ END ]");
    EXPECT_EQ(EndTitle("a(b)c(d)"), "a(b)c[ END ]");
    EXPECT_EQ(EndTitle(kChargeTitle + " (>> Live <<)"), kChargeTitle + " [ END ]");
}

// Cells are kept only while the status is not idle: status 0 stores zeros, status 3 stores them.
// Channels outside 0 and 1 are ignored without any view call.
TEST_F(RunTrackerTest, CellsFollowStatusAndOutOfRangeChannelsAreIgnored) {
    CellVoltages cells{};
    cells.fill(390);
    tracker.UpdateChannelStatus(0, 0, 1, 1200, 0, 0, 0);
    tracker.UpdateChannelCells(0, cells);
    EXPECT_EQ(tracker.Channel(0).Cells, CellVoltages{});
    tracker.UpdateChannelStatus(0, 3, 1, 1200, 0, 0, 0);
    tracker.UpdateChannelCells(0, cells);
    EXPECT_EQ(tracker.Channel(0).Cells, cells);
    view.Log.clear();
    tracker.UpdateChannelStatus(2, 2, 1, 1200, 0, 0, 0);
    tracker.UpdateChannelCells(-1, cells);
    tracker.StoreChannelLimits(7, 1, 1, 1, 1);
    EXPECT_TRUE(view.Log.empty());
    EXPECT_EQ(tracker.InputVoltage(5), 0);
}

}  // namespace
}  // namespace volt
