#pragma once
// "Mqtt.ini" among the data files, so that the broker can be set without the dialog:
//   [Mqtt]
//   Enabled=1
//   Host=broker.lan
//   Port=1883
//   Tls=0
//   CaFile=
//   User=garage
//   Password=secret
//   DeviceId=garage
//   Discovery=1
// Flags are 1 or 0. A missing file or key means the default; a value that is not understood means
// the default for that key and a note for the status bar (which never quotes the password). The
// file holds a password: the program writes it with mode 0600.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publish/mqtt_settings.h"

namespace volt {

inline constexpr std::string_view kMqttFileName = "Mqtt.ini";
inline constexpr std::string_view kMqttSection = "Mqtt";
inline constexpr std::size_t kMaxMqttTextLength = 1024;  // host, user, password, file, id

struct MqttSettingsRead {
    MqttSettings Settings;
    // What was not understood ("Port=99999"); the password's value is never quoted.
    std::vector<std::string> Problems;
};

[[nodiscard]] MqttSettingsRead ParseMqttSettings(std::string_view text);

// directory / "Mqtt.ini" through the bounded reader of the data files.
[[nodiscard]] MqttSettingsRead LoadMqttSettings(const std::filesystem::path& directory);

// One line for the status bar; empty when everything was understood.
[[nodiscard]] std::string MqttSettingsNote(const MqttSettingsRead& read);

[[nodiscard]] std::string MqttSettingsText(const MqttSettings& settings);

// Replaces directory / "Mqtt.ini" safely with mode 0600; the platform's message on failure.
[[nodiscard]] std::optional<std::string> SaveMqttSettings(const std::filesystem::path& directory,
                                                          const MqttSettings& settings);

}  // namespace volt
