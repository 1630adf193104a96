#pragma once
// The MQTT client's own thread: it connects with libmosquitto, publishes what waits in the
// outbox, and retries a lost or refused broker after 1 s doubling to 60 s. Nothing here waits on
// the GUI thread, and the GUI thread waits on it only for a mutex held for a queue operation.
// The state it shares with the windows lives in BrokerShared, which the thread co-owns, so a
// thread stuck in a name lookup at the close can be left to end with the process.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "publish/broker_status.h"
#include "publish/mqtt_settings.h"
#include "publish/outbox.h"

namespace volt {

struct BrokerShared {
    std::mutex Mutex;
    std::condition_variable Wake;
    Outbox Box;
    BrokerStatus Status;
    bool Connected = false;
    bool Stop = false;
    bool ClearDiscovery = false;  // at the stop: MQTT or discovery was removed
    bool LinkUp = false;
    bool Finished = false;
    int NotifyFd = -1;  // the thread's end of the socket pair that wakes the GUI; owned here

    ~BrokerShared();
    // Tells the GUI that the status changed. Never blocks.
    void NudgeGui() const noexcept;
};

struct BrokerSessionConfig {
    MqttSettings Settings;
    std::string DeviceId;
    std::string HostName;
    bool OneShot = false;  // "Test connection": one attempt, then the thread ends
};

// Runs the session on a thread of its own until Stop.
[[nodiscard]] std::thread StartBrokerSession(BrokerSessionConfig config,
                                             std::shared_ptr<BrokerShared> shared);

}  // namespace volt
