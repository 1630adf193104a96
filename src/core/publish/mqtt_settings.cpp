/*
 * Works out the host and device id that empty settings fall back to, and whether a settings change
 * must clear discovery configs already published.
 */
#include "publish/mqtt_settings.h"

#include "publish/mqtt_topics.h"

namespace volt {

std::string EffectiveHost(const MqttSettings& settings) {
    return settings.Host.empty() ? std::string(kDefaultMqttHost) : settings.Host;
}

std::string EffectiveDeviceId(const MqttSettings& settings, std::string_view hostName) {
    return SanitiseDeviceId(settings.DeviceId.empty() ? hostName
                                                      : std::string_view(settings.DeviceId));
}

bool ClearsDiscovery(const MqttSettings& before, const MqttSettings& after,
                     std::string_view hostName) {
    // Effective ids are compared, so setting DeviceId to the host name itself clears nothing: both
    // sides sanitise the same text.
    return before.Enabled && before.Discovery &&
           (!after.Enabled || !after.Discovery ||
            EffectiveDeviceId(after, hostName) != EffectiveDeviceId(before, hostName));
}

}  // namespace volt
