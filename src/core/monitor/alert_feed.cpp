/*
 * Forwards decoder, link and run-observer calls to the run tracker or the next observer, then
 * tells the alert monitor what the tracker now holds. StoreChannelLimits, LinkLost and RunEnded
 * each end in Deliver, which takes the monitor's decided events and passes them on with the
 * channel's graph window. RunStarted gives the monitor the run's title but delivers nothing until
 * a later call.
 */
#include "monitor/alert_feed.h"

#include <string>

#include "common/cp1252.h"
#include "graph/graph_document.h"
#include "graph/graph_window_ops.h"
#include "library/run_summary.h"
#include "monitor/run_tracker.h"

namespace volt {

// Only differences between two readings mean anything; the epoch is the steady clock's.
std::chrono::milliseconds SteadyClockNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

AlertFeed::AlertFeed(RunTracker& tracker, AlertMonitor& alerts, SteadyNow now)
    : tracker_(tracker), alerts_(alerts), now_(now) {}

void AlertFeed::SetInputVoltages(std::int16_t channel1, std::int16_t channel2) {
    tracker_.SetInputVoltages(channel1, channel2);
}

std::int16_t AlertFeed::InputVoltage(int channel) const {
    return tracker_.InputVoltage(channel);
}

void AlertFeed::UpdateChannelStatus(int channel, std::uint8_t Status, std::uint8_t BatteryType,
                                    std::int32_t Voltage, std::int32_t Current,
                                    std::int32_t Capacity, std::int32_t Temperature) {
    tracker_.UpdateChannelStatus(channel, Status, BatteryType, Voltage, Current, Capacity,
                                 Temperature);
}

void AlertFeed::UpdateChannelCells(int channel, const CellVoltages& cells) {
    tracker_.UpdateChannelCells(channel, cells);
}

void AlertFeed::StoreChannelLimits(int channel, std::int16_t VoltageLimit,
                                   std::int32_t CapacityLimit, std::int16_t TemperatureLimit,
                                   std::int16_t ExtraLimit) {
    // The tracker stores the limits first, so the reading built below carries the new temperature
    // limit. An out-of-range channel still reaches the tracker, but nothing is read back for it.
    tracker_.StoreChannelLimits(channel, VoltageLimit, CapacityLimit, TemperatureLimit, ExtraLimit);
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    const ChannelState& ch = tracker_.Channel(channel);
    // The monitor's reading takes only status, battery type, temperature, its limit and the cells;
    // voltage, current and capacity stay with the tracker.
    AlertReading reading;
    reading.Status = ch.Status;
    reading.BatteryType = ch.BatteryType;
    reading.Temperature = ch.Temperature;
    reading.TemperatureLimit = ch.TemperatureLimit;
    reading.Cells = ch.Cells;
    alerts_.Reading(channel, reading, now_());
    Deliver();
}

void AlertFeed::ShowChannel2(bool visible) {
    tracker_.ShowChannel2(visible);
}

void AlertFeed::LinkLost() {
    // The monitor hears of the loss before the tracker acts on it; the single Deliver afterwards
    // sends what both calls produced.
    alerts_.LinkLost(now_());
    tracker_.LinkLost();
    Deliver();
}

void AlertFeed::RunStarted(int channel, GraphWindowOps& window) {
    if (next_ != nullptr) {
        // The next observer is told before the monitor is.
        next_->RunStarted(channel, window);
    }
    const GraphDocument* document = window.RunDocument();
    // The title is taken from the run document's header when the window has one, else from the
    // window caption, and converted from CP1252 to UTF-8.
    alerts_.RunStarted(channel, Cp1252ToUtf8(document != nullptr ? TitleText(document->Header)
                                                                 : window.Caption()));
}

void AlertFeed::SampleRecorded(int channel, GraphWindowOps& window) {
    if (next_ != nullptr) {
        next_->SampleRecorded(channel, window);
    }
}

void AlertFeed::RunEnded(int channel, GraphWindowOps& window) {
    if (next_ != nullptr) {
        next_->RunEnded(channel, window);
    }
    const GraphDocument* document = window.RunDocument();
    // A window without a run document gives the monitor an empty summary.
    alerts_.RunEnded(channel, document != nullptr ? SummariseRun(*document) : RunSummary{});
    Deliver();
}

void AlertFeed::Deliver() {
    for (const AlertEvent& event : alerts_.TakeEvents()) {
        // With no sink, the events taken are dropped.
        if (sink_ == nullptr) {
            continue;
        }
        const int channel = event.Channel;
        // An event whose channel lies outside the tracker's range goes out with no window.
        GraphWindowOps* window =
            channel >= 0 && channel < kChannelCount ? tracker_.Channel(channel).Graph : nullptr;
        sink_->AlertRaised(event, window);
    }
}

}  // namespace volt
