/*
 * Reads and writes the MQTT settings file. kFlags and kTexts map key names to MqttSettings
 * members, so parsing runs one loop per kind, and saving checks every text field before
 * MqttSettingsText writes the keys in a fixed order. Parsing starts from the defaults and keeps
 * the default for any key it cannot use, adding the key and value to Problems for
 * MqttSettingsNote.
 */
#include "publish/mqtt_settings_file.h"

#include <cstdint>
#include <span>

#include "common/file_replace.h"
#include "common/regular_file.h"
#include "files/ini_file.h"

namespace volt {
namespace {

constexpr int kMaxPort = 65535;
constexpr std::string_view kPasswordKey = "Password";

// A member pointer lets one loop read or write the field named by each key.
struct FlagKey {
    std::string_view Key;
    bool MqttSettings::*Field;
};

constexpr FlagKey kFlags[] = {
    {"Enabled", &MqttSettings::Enabled},
    {"Tls", &MqttSettings::Tls},
    {"Discovery", &MqttSettings::Discovery},
};

struct TextKey {
    std::string_view Key;
    std::string MqttSettings::*Field;
};

constexpr TextKey kTexts[] = {
    {"Host", &MqttSettings::Host},         {"CaFile", &MqttSettings::CaFile},
    {"User", &MqttSettings::User},         {kPasswordKey, &MqttSettings::Password},
    {"DeviceId", &MqttSettings::DeviceId},
};

bool IsControl(char c) noexcept {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
}

// Text files carry no NUL and no other control character but tab and line ends.
bool LooksLikeText(std::string_view text) noexcept {
    for (const char c : text) {
        if (IsControl(c) && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

// A value a line of the file can hold and read back the same.
bool FitsALine(std::string_view value) noexcept {
    if (value.size() > kMaxMqttTextLength) {
        return false;
    }
    for (const char c : value) {
        if (IsControl(c)) {
            return false;
        }
    }
    // Tab passes LooksLikeText but is refused here, like every other control character.
    return value.empty() || (value.front() != ' ' && value.back() != ' ');
}

}  // namespace

MqttSettingsRead ParseMqttSettings(std::string_view text) {
    MqttSettingsRead read;
    if (!LooksLikeText(text)) {
        // A file with any other control byte is rejected whole, so every key keeps its default.
        read.Problems.emplace_back("not a text file");
        return read;
    }
    const IniFile ini = IniFile::Parse(text);
    const auto bad = [&](std::string_view key, std::string_view value) {
        // A bad password is recorded as "Password=...", so its value never reaches the note.
        read.Problems.push_back(std::string(key) + "=" +
                                (key == kPasswordKey ? std::string("...") : std::string(value)));
    };
    for (const FlagKey& flag : kFlags) {
        const std::optional<std::string_view> value = ini.ReadString(kMqttSection, flag.Key);
        if (!value) {
            continue;
        }
        // Only exactly "1" or "0" is accepted; "yes" is reported, and the flag keeps its default.
        if (*value == "1" || *value == "0") {
            read.Settings.*flag.Field = *value == "1";
        } else {
            bad(flag.Key, *value);
        }
    }
    for (const TextKey& key : kTexts) {
        const std::optional<std::string_view> value = ini.ReadString(kMqttSection, key.Key);
        if (!value) {
            continue;
        }
        if (value->size() <= kMaxMqttTextLength) {
            read.Settings.*key.Field = std::string(*value);
        } else {
            // Other values that are too long are quoted by their first 16 characters only.
            bad(key.Key, key.Key == kPasswordKey ? *value : value->substr(0, 16));
        }
    }
    if (const std::optional<std::string_view> port = ini.ReadString(kMqttSection, "Port")) {
        const std::optional<std::int32_t> parsed = ParseIniInteger(*port);
        // The port must parse and lie between 1 and 65535; "99999" is reported as Port=99999 and
        // the port keeps its default.
        if (parsed && *parsed >= 1 && *parsed <= kMaxPort) {
            read.Settings.Port = *parsed;
        } else {
            bad("Port", *port);
        }
    }
    return read;
}

MqttSettingsRead LoadMqttSettings(const std::filesystem::path& directory) {
    const std::optional<std::string> text =
        ReadRegularFile(directory / kMqttFileName, kMaxSettingsFileBytes);
    // A missing or unreadable file gives the defaults with no problems, so MqttSettingsNote
    // returns an empty note.
    return text ? ParseMqttSettings(*text) : MqttSettingsRead{};
}

std::string MqttSettingsNote(const MqttSettingsRead& read) {
    if (read.Problems.empty()) {
        return {};
    }
    std::string note = std::string(kMqttFileName) + ": ";
    for (std::size_t i = 0; i < read.Problems.size(); ++i) {
        // Two problems give "Mqtt.ini: Port=99999, Tls=yes not understood; the defaults stand in."
        note += (i == 0 ? "" : ", ") + read.Problems[i];
    }
    return note + " not understood; the defaults stand in.";
}

std::string MqttSettingsText(const MqttSettings& settings) {
    IniWriter writer;
    writer.WriteInteger(kMqttSection, "Enabled", settings.Enabled ? 1 : 0);
    writer.WriteString(kMqttSection, "Host", settings.Host);
    writer.WriteInteger(kMqttSection, "Port", settings.Port);
    writer.WriteInteger(kMqttSection, "Tls", settings.Tls ? 1 : 0);
    writer.WriteString(kMqttSection, "CaFile", settings.CaFile);
    writer.WriteString(kMqttSection, "User", settings.User);
    writer.WriteString(kMqttSection, kPasswordKey, settings.Password);
    writer.WriteString(kMqttSection, "DeviceId", settings.DeviceId);
    writer.WriteInteger(kMqttSection, "Discovery", settings.Discovery ? 1 : 0);
    return writer.Text();
}

std::optional<std::string> SaveMqttSettings(const std::filesystem::path& directory,
                                            const MqttSettings& settings) {
    // Every text field is checked before anything is written, so a refused value returns before
    // the file is touched.
    for (const TextKey& key : kTexts) {
        if (!FitsALine(settings.*key.Field)) {
            return std::string(key.Key) +
                   " holds a line break, a control character, a space at an end or more than " +
                   std::to_string(kMaxMqttTextLength) + " characters; it cannot be stored.";
        }
    }
    const std::string text = MqttSettingsText(settings);
    // The reinterpret_cast views the string's characters as the bytes the span parameter takes.
    return ReplacePrivateFileContents(
        directory / kMqttFileName,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace volt
