#pragma once
// Where the desktop's notifications go: an adapter to the desktop's notification service, or a
// test's stand-in. Delivery never waits: the service answers later, through the listener.

#include <cstdint>
#include <string>

#include "alerts/alert_notice.h"

namespace volt {

class AlertDeliveryListener {
  public:
    virtual ~AlertDeliveryListener() = default;
    // The user activated the notification of this event.
    virtual void NoticeActivated(std::uint64_t eventId) = 0;
    // Notifications cannot be shown (no session bus, no notification service): told once.
    virtual void DeliveryUnavailable(const std::string& why) = 0;
};

class AlertDelivery {
  public:
    virtual ~AlertDelivery() = default;
    // `sound`: ask the desktop to sound the notification (critical alerts with the sound on).
    virtual void Deliver(const AlertNotice& notice, bool sound) = 0;
};

}  // namespace volt
