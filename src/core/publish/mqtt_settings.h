#pragma once
// The broker Voltdesk publishes to. Off by default; on with no host it is localhost:1883.

#include <cstdint>
#include <string>
#include <string_view>

namespace volt {

inline constexpr std::string_view kDefaultMqttHost = "localhost";
inline constexpr int kDefaultMqttPort = 1883;
inline constexpr int kDefaultMqttTlsPort = 8883;

struct MqttSettings {
    bool Enabled = false;
    std::string Host;  // empty: kDefaultMqttHost
    int Port = kDefaultMqttPort;
    bool Tls = false;
    std::string CaFile;  // empty: the system's CA store
    std::string User;    // empty: no user name, no password
    std::string Password;
    std::string DeviceId;  // empty: the host name, sanitised
    bool Discovery = true;

    friend bool operator==(const MqttSettings&, const MqttSettings&) = default;
};

// The host to connect to.
[[nodiscard]] std::string EffectiveHost(const MqttSettings& settings);
// The device id of the topics: the setting's, else the machine's host name, sanitised.
[[nodiscard]] std::string EffectiveDeviceId(const MqttSettings& settings,
                                            std::string_view hostName);

// Whether a change of settings must clear the discovery configs published so far: discovery or
// MQTT turned off, or the device id changed under them.
[[nodiscard]] bool ClearsDiscovery(const MqttSettings& before, const MqttSettings& after,
                                   std::string_view hostName);

}  // namespace volt
