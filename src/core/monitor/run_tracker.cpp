/*
 * Holds the state of both charger channels as decoded frames arrive and turns status changes into
 * runs. A change to status 1 or 2 opens a graph window through StartRun, and a change to 0 ends
 * the run. GrapMainTimerTimer then appends one sample per tick to each recording channel's window
 * and tells the observer. Windows that never received a sample are handed to a ReleaseQueue, with
 * an overflow list drained by ReleaseQueueTick. The RUN button toggles runEnabled_, which is
 * passed on to the decoder.
 */
#include "monitor/run_tracker.h"

#include "graph/graph_window_ops.h"
#include "graph/run_title.h"
#include "monitor/frame_decoder.h"
#include "monitor/run_observer.h"

namespace volt {

RunTracker::RunTracker(MonitorView& view, const LocalClock& clock, const BatteryTypeNames& names)
    : view_(view), clock_(clock), names_(names) {}

void RunTracker::AttachDecoder(FrameDecoder& decoder) noexcept {
    decoder_ = &decoder;
    // Passes on the current flag, so a toggle made before the decoder was attached still takes
    // effect.
    decoder.SetRunEnabled(runEnabled_);
}

void RunTracker::SetInputVoltages(std::int16_t channel1, std::int16_t channel2) {
    inputVoltages_ = {channel1, channel2};
    view_.ShowInputVoltage();
}

std::int16_t RunTracker::InputVoltage(int channel) const {
    // An invalid channel reads as 0.
    return ValidChannel(channel) ? inputVoltages_[static_cast<std::size_t>(channel)] : 0;
}

void RunTracker::UpdateChannelStatus(int channel, std::uint8_t Status, std::uint8_t BatteryType,
                                     std::int32_t Voltage, std::int32_t Current,
                                     std::int32_t Capacity, std::int32_t Temperature) {
    if (!ValidChannel(channel)) {
        return;
    }
    ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
    // Saved before the overwrite; the change test below compares the two.
    ch.PreviousStatus = ch.Status;
    ch.Status = Status;
    ch.BatteryType = BatteryType;
    // Readings are kept only for non-idle frames; idle frames also zero the elapsed time.
    if (Status != 0) {
        ch.Voltage = Voltage;
        ch.Current = Current;
        ch.Capacity = Capacity;
        ch.Temperature = Temperature;
    } else {
        // Every idle frame, not only the change to idle.
        ch.Voltage = 0;
        ch.Current = 0;
        ch.Capacity = 0;
        ch.Temperature = 0;
        ch.ElapsedSeconds = 0;
        view_.ShowElapsedTime();
    }
    if (ch.PreviousStatus != ch.Status) {
        if (ch.Status == 0) {
            // EndRun needs Recording still on, so it runs before Recording is cleared, and
            // wasRecording is read first.
            EndRun(channel, ch.Graph);
            const bool wasRecording = IsOn(ch.Recording);
            ch.Recording = kFlagOff;
            if (ch.Graph != nullptr) {
                ch.Graph->SetCaption(EndTitle(ch.Graph->Caption()));
            }
            if (wasRecording) {
                // Only a window that never got a sample is let go; sampled windows stay open.
                ReleaseUnsampledWindow(channel);
            }
            // With two channels, 1 - channel is the other one.
            const int other = 1 - channel;
            if (IsOn(channels_[static_cast<std::size_t>(other)].Recording)) {
                SelectChannel(other);
            }
        } else if (ch.Status == 1 || ch.Status == 2) {
            // Also on 1 to 2 or 2 to 1: StartRun ends the old run itself. Other non-zero statuses
            // change only the values.
            StartRun(channel);
        }
    }
    view_.ShowChannelValues();
}

void RunTracker::EndRun(int channel, GraphWindowOps* window) {
    const ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
    if (observer_ != nullptr && IsOn(ch.Recording) && window != nullptr) {
        observer_->RunEnded(channel, *window);
    }
}

void RunTracker::StartRun(int channel) {
    ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
    // A change straight from one mode to the other leaves the old window without more samples.
    EndRun(channel, ch.Graph);
    if (IsOn(ch.Recording)) {
        ReleaseUnsampledWindow(channel);
    }
    GraphWindowOps* window = view_.CreateGraphWindow();
    ch.Graph = window;
    // The new window starts unsampled, so ReleaseUnsampledWindow may still let it go.
    sampled_[static_cast<std::size_t>(channel)] = false;
    if (window != nullptr) {
        const std::string title =
            RunTitle(ch.Status, channel, names_[ch.BatteryType], RunDateText(clock_.Now()));
        window->SetCaption(title + std::string(kLiveCaptionSuffix));
        window->SetChartTitle(title);
        window->SetTitle(title);
    }
    SelectChannel(channel);
    if (!IsOn(ch.Recording)) {
        ch.Recording = kFlagOn;
    }
    if (window != nullptr && observer_ != nullptr) {
        // Told after the captions are set. The observer reads the window's document here.
        observer_->RunStarted(channel, *window);
    }
    if (window != nullptr) {
        window->FormActivate();
    }
}

void RunTracker::UpdateChannelCells(int channel, const CellVoltages& cells) {
    if (!ValidChannel(channel)) {
        return;
    }
    ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
    // An idle channel shows empty cells.
    ch.Cells = ch.Status != 0 ? cells : CellVoltages{};
    view_.ShowCells();
}

void RunTracker::StoreChannelLimits(int channel, std::int16_t VoltageLimit,
                                    std::int32_t CapacityLimit, std::int16_t TemperatureLimit,
                                    std::int16_t ExtraLimit) {
    if (!ValidChannel(channel)) {
        return;
    }
    ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
    ch.VoltageLimit = VoltageLimit;
    ch.CapacityLimit = CapacityLimit;
    ch.TemperatureLimit = TemperatureLimit;
    ch.ExtraLimit = ExtraLimit;
}

void RunTracker::ShowChannel2(bool visible) {
    view_.ShowChannel2(visible);
}

void RunTracker::SelectChannel(int channel) {
    if (!ValidChannel(channel)) {
        return;
    }
    selectedChannel_ = channel;
    const ChannelButtonLook selected{"", kSelectChannel, true};
    const ChannelButtonLook other{"", kUnSelectedChannel, false};
    ChannelButtonLook one = channel == 0 ? selected : other;
    ChannelButtonLook two = channel == 1 ? selected : other;
    one.Caption = "1";
    two.Caption = "2";
    view_.ShowChannelButtons(one, two);
    GraphWindowOps* window = channels_[static_cast<std::size_t>(channel)].Graph;
    if (window != nullptr) {
        window->BringToFront();
    }
    view_.PaintChannelOutline();
}

void RunTracker::GrapMainTimerTimer() {
    // The busy flag is shared with the decoder, so a tick during decoding is skipped whole;
    // without a decoder, ownBusy_ stands in.
    const BusyGuard busy(decoder_ != nullptr ? decoder_->DecoderBusy() : ownBusy_);
    if (!busy.Acquired()) {
        return;
    }
    for (int channel = 0; channel < kChannelCount; ++channel) {
        ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
        if (!IsOn(ch.Recording) || ch.Graph == nullptr) {
            continue;
        }
        // Counts up even on a tick whose append fails.
        ++ch.ElapsedSeconds;
        SampleReading reading;
        reading.Voltage = ch.Voltage;
        // Hundredths of an ampere become mA through 64 bits: 250 becomes 2500.
        reading.Current = static_cast<std::int32_t>(static_cast<std::int64_t>(ch.Current) * 10);
        reading.Capacity = ch.Capacity;
        reading.Temperature = ch.Temperature;
        reading.Cells = ch.Cells;
        GraphWindowOps* window = ch.Graph;
        if (window->AppendSample(ch.Status, reading)) {
            sampled_[static_cast<std::size_t>(channel)] = true;
            // Run info and limits are set before SampleRecorded, as RunObserver requires.
            window->SetRunInfo(channel, ch.Status, ch.BatteryType);
            window->SetLimits(ch.VoltageLimit, ch.CapacityLimit, ch.TemperatureLimit,
                              ch.ExtraLimit);
            if (observer_ != nullptr) {
                observer_->SampleRecorded(channel, *window);
            }
        } else {
            // A full list or no memory: the window has already let go of the channel.
            EndRun(channel, window);
            // The window has detached itself; the next discharge or charge frame is a change
            // and opens a fresh window. PreviousStatus and Recording stay as they are.
            ForgetGraph(window);
            // Status 0 makes the next frame with status 1 or 2 count as a change. StartRun then
            // finds Graph null, so it reports and releases nothing.
            ch.Status = 0;
        }
        if (channel == selectedChannel_) {
            // Only the selected channel's elapsed time is shown.
            view_.ShowElapsedTime();
        }
    }
}

RunButtonLook RunTracker::RunButton() const noexcept {
    if (runEnabled_) {
        return {kRunOn, true, "On", kRunOnFont, true};
    }
    return {kRunOff, false, "Off", kRunOffFont, false};
}

void RunTracker::RunBtnMouseDown(MouseButton button, bool ctrlHeld) {
    // Toggles on a Ctrl click or on a right press while the left button is held; the left state is
    // tracked by down and up.
    const bool toggle = ctrlHeld || (button == MouseButton::Right && leftButtonHeld_);
    if (toggle) {
        runEnabled_ = !runEnabled_;
        if (decoder_ != nullptr) {
            decoder_->SetRunEnabled(runEnabled_);
        }
        view_.ShowRunButton(RunButton());
        if (!runEnabled_) {
            ResetChannels();
            if (GraphWindowOps* active = view_.ActiveGraphWindow(); active != nullptr) {
                view_.SetCellBarType(active->BatteryType());
            }
            view_.ShowLiveOnPanel(kLiveOnPanelLeft, kLiveOnPanelTop);
        }
    }
    // Set after the test, so the left press itself never counts as the chord.
    if (button == MouseButton::Left) {
        leftButtonHeld_ = true;
    }
}

void RunTracker::RunBtnMouseUp(MouseButton button) {
    if (button == MouseButton::Left) {
        leftButtonHeld_ = false;
    }
}

void RunTracker::ShowRunButton() {
    view_.ShowRunButton(RunButton());
}

void RunTracker::ReleaseUnsampledWindow(int channel) {
    ChannelState& ch = channels_[static_cast<std::size_t>(channel)];
    GraphWindowOps* window = ch.Graph;
    // A sampled window holds a run and is never released here.
    if (window == nullptr || sampled_[static_cast<std::size_t>(channel)]) {
        return;
    }
    // Detached first, so the channel no longer touches a window that is waiting to be destroyed.
    ch.Graph = nullptr;
    // A full queue sends the window to the overflow list, which moves into the queue as slots free
    // up.
    if (!releaseQueue_.ScheduleRelease(window)) {
        unsampledWaiting_.push_back(window);
    }
    view_.ReleaseWaiting();
}

void RunTracker::ReleaseQueueTick() {
    GraphWindowOps* window = releaseQueue_.Tick();
    if (window != nullptr) {
        // Every reference is dropped before the window is destroyed.
        ForgetGraph(window);
        view_.DestroyGraphWindow(window);
    }
    // Drained in order and stops at the first refusal, so no window jumps the line.
    while (!unsampledWaiting_.empty() && releaseQueue_.ScheduleRelease(unsampledWaiting_.front())) {
        unsampledWaiting_.erase(unsampledWaiting_.begin());
    }
}

void RunTracker::ForgetGraph(const GraphWindowOps* window) noexcept {
    for (ChannelState& ch : channels_) {
        if (ch.Graph == window) {
            ch.Graph = nullptr;
        }
    }
    // A window forgotten before its turn leaves the overflow list too.
    std::erase(unsampledWaiting_, window);
}

bool RunTracker::RecordsInto(const GraphWindowOps* window) const noexcept {
    for (const ChannelState& ch : channels_) {
        // A window counts only while its channel is recording.
        if (window != nullptr && ch.Graph == window && IsOn(ch.Recording)) {
            return true;
        }
    }
    return false;
}

}  // namespace volt
