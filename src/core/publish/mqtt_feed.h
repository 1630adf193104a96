#pragma once
// Turns what the monitor knows into messages for the broker: each linked channel's state once a
// second, a run's start (seen when its channel starts recording) and its end (when its run file
// is filed, with the file's summary), the alerts and the charger's link. The messages go to a
// BrokerOutlet: the MQTT client, or a test's recorder. GUI thread.

#include <array>
#include <string>
#include <vector>

#include "alerts/alert_event.h"
#include "publish/mqtt_payloads.h"
#include "publish/outbox.h"

namespace volt {

class BrokerOutlet {
  public:
    virtual ~BrokerOutlet() = default;
    // Never waits: the message is queued (publish/outbox.h) for the client's thread.
    virtual void Send(OutgoingMessage message) = 0;
};

inline constexpr int kEventQos = 1;

class MqttFeed {
  public:
    MqttFeed(std::string deviceId, BrokerOutlet& outlet)
        : deviceId_(std::move(deviceId)), outlet_(outlet) {}

    // The recording tick, for each linked channel: its state, and its run's start when it has
    // just begun to record.
    void ChannelTick(const PublishedState& state, bool recording, const LocalDateTime& now);
    // A channel that is not linked (no frames, or a one-channel charger) starts afresh.
    void ChannelUnlinked(int channel);
    void RunFiled(const PublishedRunEnd& run);
    void Alert(const AlertEvent& event);
    void LinkChanged(bool up);
    [[nodiscard]] bool LinkUp() const noexcept { return linkUp_; }

  private:
    std::string deviceId_;
    BrokerOutlet& outlet_;
    std::array<bool, 2> recording_{};
    bool linkUp_ = false;
};

// What a new connection publishes first, all retained: "online", the charger's link, and the
// discovery configs (or, with discovery off, their clearing).
[[nodiscard]] std::vector<OutgoingMessage> SessionMessages(const std::string& deviceId,
                                                           const std::string& hostName,
                                                           bool discovery, bool linkUp);
// The last will, and the clean close's last word.
[[nodiscard]] OutgoingMessage OfflineMessage(const std::string& deviceId);
// Removing MQTT or discovery: every discovery config cleared.
[[nodiscard]] std::vector<OutgoingMessage> DiscoveryClearMessages(const std::string& deviceId);

}  // namespace volt
