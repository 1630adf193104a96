#pragma once
// Feeds the alerts from what run tracking already has. The feed stands between the decoder and
// the tracker (a channel's reading is complete when its limits are stored, the decoder's last
// call for it), between the port search and the tracker (the lost link is told before the runs
// end, so their ends know why), and in front of the next run observer (the journals). Every call
// goes on to the tracker or the observer unchanged; then the AlertMonitor hears what the tracker
// now holds, and the alerts it decided go to an AlertSink with the channel's graph window.
// GUI thread; nothing here waits.

#include <chrono>

#include "alerts/alert_event.h"
#include "alerts/alert_monitor.h"
#include "link/link_lost_sink.h"
#include "monitor/channel_sink.h"
#include "monitor/run_observer.h"

namespace volt {

class GraphWindowOps;
class RunTracker;

// Whoever tells the user. `window` is the channel's graph window when the alert was decided (the
// run's, for a run's end), or nullptr.
class AlertSink {
  public:
    virtual ~AlertSink() = default;
    virtual void AlertRaised(const AlertEvent& event, GraphWindowOps* window) = 0;
};

// A steady time for the alert latches that need a clear to last.
using SteadyNow = std::chrono::milliseconds (*)();
[[nodiscard]] std::chrono::milliseconds SteadyClockNow();

class AlertFeed final : public ChannelSink, public LinkLostSink, public RunObserver {
  public:
    // All references must outlive the feed.
    AlertFeed(RunTracker& tracker, AlertMonitor& alerts, SteadyNow now = &SteadyClockNow);

    // The observer the tracker told before the feed came in between (the journals); nullptr for
    // none. The sink of the alerts; nullptr: they are decided and dropped.
    void SetNextObserver(RunObserver* next) noexcept { next_ = next; }
    void SetSink(AlertSink* sink) noexcept { sink_ = sink; }

    // ChannelSink
    void SetInputVoltages(std::int16_t channel1, std::int16_t channel2) override;
    [[nodiscard]] std::int16_t InputVoltage(int channel) const override;
    void UpdateChannelStatus(int channel, std::uint8_t Status, std::uint8_t BatteryType,
                             std::int32_t Voltage, std::int32_t Current, std::int32_t Capacity,
                             std::int32_t Temperature) override;
    void UpdateChannelCells(int channel, const CellVoltages& cells) override;
    void StoreChannelLimits(int channel, std::int16_t VoltageLimit, std::int32_t CapacityLimit,
                            std::int16_t TemperatureLimit, std::int16_t ExtraLimit) override;
    void ShowChannel2(bool visible) override;

    // LinkLostSink
    void LinkLost() override;

    // RunObserver
    void RunStarted(int channel, GraphWindowOps& window) override;
    void SampleRecorded(int channel, GraphWindowOps& window) override;
    void RunEnded(int channel, GraphWindowOps& window) override;

  private:
    void Deliver();

    RunTracker& tracker_;
    AlertMonitor& alerts_;
    SteadyNow now_;
    RunObserver* next_ = nullptr;
    AlertSink* sink_ = nullptr;
};

}  // namespace volt
