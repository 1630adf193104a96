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

}  // namespace volt
