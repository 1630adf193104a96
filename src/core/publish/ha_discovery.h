#pragma once
// Home Assistant's MQTT discovery: retained config messages that make Home Assistant list the
// charger as one device ("Voltaris on <host>") with a sensor per channel value and the link.
// Each config reads its value out of the channel's state payload (publish/mqtt_payloads.h), and
// every entity is available while the status topic says "online". Clearing publishes an empty
// retained message to each config topic, which removes the entity.

#include <string>
#include <string_view>
#include <vector>

namespace volt {

inline constexpr std::string_view kDiscoveryPrefix = "homeassistant";

struct RetainedMessage {
    std::string Topic;
    std::string Payload;

    friend bool operator==(const RetainedMessage&, const RetainedMessage&) = default;
};

// The configs of one device id (sanitised) on the named host, both channels.
[[nodiscard]] std::vector<RetainedMessage> DiscoveryConfigs(std::string_view deviceId,
                                                            std::string_view hostName);
// The same topics with empty payloads.
[[nodiscard]] std::vector<RetainedMessage> DiscoveryClears(std::string_view deviceId);

}  // namespace volt
