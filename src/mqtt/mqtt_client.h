#pragma once
// The windows' side of the MQTT client: a BrokerOutlet that queues what the core decided for the
// client's thread (mqtt/broker_session.h) and tells the windows where the broker stands. Sending
// never waits on the network; the status arrives through the event loop, woken by the thread.

#include <QObject>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "publish/broker_status.h"
#include "publish/mqtt_feed.h"
#include "publish/mqtt_settings.h"

class QSocketNotifier;

namespace volt {

struct BrokerShared;

class MqttClient final : public QObject, public BrokerOutlet {
  public:
    using StatusListener = std::function<void(const BrokerStatus&)>;

    // Starts connecting at once. oneShot: one attempt that ends with Connected or the problem
    // ("Test connection"); nothing is published.
    MqttClient(const MqttSettings& settings, std::string deviceId, std::string hostName,
               StatusListener listener, bool oneShot = false, QObject* parent = nullptr);
    ~MqttClient() override;
    MqttClient(const MqttClient&) = delete;
    MqttClient& operator=(const MqttClient&) = delete;

    void Send(OutgoingMessage message) override;
    // The charger's link, for the retained message each new connection starts with.
    void SetLinkUp(bool up);
    // Ends the session: "offline" (and, with clearDiscovery, the discovery configs cleared) when
    // connected. Waits for the thread at most kStopWaitMs; a thread still busy (a name lookup)
    // is left to end on its own. Called by the destructor without clearing.
    void Stop(bool clearDiscovery);
    [[nodiscard]] BrokerStatus Status() const;
    [[nodiscard]] bool Finished() const;

    static constexpr int kStopWaitMs = 4000;

  private:
    void StatusNudged();

    std::shared_ptr<BrokerShared> shared_;
    std::thread thread_;
    int guiFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    StatusListener listener_;
    BrokerStatus shown_;
};

}  // namespace volt
