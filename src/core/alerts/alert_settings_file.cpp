/*
 * Reads and writes the alert settings as the [Alerts] section of an INI text, driven by two tables
 * that tie each key to its AlertSettings member. Parsing starts from the default settings and
 * overwrites only the keys that are present and understood. Each rejected value is kept as
 * "key=value" in Problems, which AlertSettingsNote joins into one status-bar line. Writing walks
 * the same tables, so every key is written, flags as 1 or 0. Loading goes through the bounded
 * ReadRegularFile, and saving goes through ReplaceFileContents.
 */
#include "alerts/alert_settings_file.h"

#include <cstdint>
#include <span>

#include "common/file_replace.h"
#include "common/regular_file.h"
#include "files/ini_file.h"

namespace volt {
namespace {

// A key and the bool member it sets through a pointer to member, so one loop reads and one loop
// writes all the flags.
struct FlagKey {
    std::string_view Key;
    bool AlertSettings::*Field;
};

// The order here is the order AlertSettingsText writes the keys; reading looks each key up on its
// own, so the order does not matter there.
constexpr FlagKey kFlags[] = {
    {"RunEnded", &AlertSettings::RunEnded},       {"LinkLost", &AlertSettings::LinkLost},
    {"Temperature", &AlertSettings::Temperature}, {"Cells", &AlertSettings::Cells},
    {"Status3", &AlertSettings::Status3},         {"Sound", &AlertSettings::Sound},
};

// Min and Max are inclusive; a number outside them is rejected and the default kept, never
// clamped.
struct NumberKey {
    std::string_view Key;
    std::int32_t AlertSettings::*Field;
    std::int32_t Min;
    std::int32_t Max;
};

// TemperatureC accepts 1..120 and CellSpreadMv accepts 0..1000, where 0 is a valid value rather
// than an error.
constexpr NumberKey kNumbers[] = {
    {"TemperatureC", &AlertSettings::TemperatureC, kMinAlertTemperatureC, kMaxAlertTemperatureC},
    {"CellSpreadMv", &AlertSettings::CellSpreadMv, 0, kMaxCellSpreadMv},
};

// Text files carry no NUL and no other control character but tab and line ends.
bool LooksLikeText(std::string_view text) noexcept {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The cast to unsigned makes bytes 0x80 and above pass, so UTF-8 text is accepted even
        // where char is signed; DEL passes too, and an empty text counts as text.
        if (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') {
            return false;
        }
    }
    return true;
}

}  // namespace

AlertSettingsRead ParseAlertSettings(std::string_view text) {
    AlertSettingsRead read;
    // A text that fails the check gives one problem and all defaults, without reading any key.
    if (!LooksLikeText(text)) {
        read.Problems.emplace_back("not a text file");
        return read;
    }
    const IniFile ini = IniFile::Parse(text);
    // The raw value goes into the problem as found, e.g. "TemperatureC=hot".
    const auto bad = [&](std::string_view key, std::string_view value) {
        read.Problems.push_back(std::string(key) + "=" + std::string(value));
    };
    for (const FlagKey& flag : kFlags) {
        const std::optional<std::string_view> value = ini.ReadString(kAlertsSection, flag.Key);
        if (!value) {
            continue;
        }
        // Only exactly "1" or "0" is understood: "true" or "2" leaves the default and adds
        // "Sound=true" or "Sound=2".
        if (*value == "1" || *value == "0") {
            read.Settings.*flag.Field = *value == "1";
        } else {
            bad(flag.Key, *value);
        }
    }
    for (const NumberKey& number : kNumbers) {
        const std::optional<std::string_view> value = ini.ReadString(kAlertsSection, number.Key);
        if (!value) {
            continue;
        }
        const std::optional<std::int32_t> parsed = ParseIniInteger(*value);
        // TemperatureC=150 parses but exceeds 120, so TemperatureC stays 45 and "TemperatureC=150"
        // is recorded.
        if (parsed && *parsed >= number.Min && *parsed <= number.Max) {
            read.Settings.*number.Field = *parsed;
        } else {
            bad(number.Key, *value);
        }
    }
    return read;
}

AlertSettingsRead LoadAlertSettings(const std::filesystem::path& directory) {
    const std::optional<std::string> text =
        ReadRegularFile(directory / kAlertsFileName, kMaxSettingsFileBytes);
    // When the read gives no text, the defaults come back with no problems, so AlertSettingsNote
    // returns an empty string.
    return text ? ParseAlertSettings(*text) : AlertSettingsRead{};
}

std::string AlertSettingsNote(const AlertSettingsRead& read) {
    if (read.Problems.empty()) {
        return {};
    }
    // With Problems {"Sound=yes", "TemperatureC=hot"} the line is "Alerts.ini: Sound=yes,
    // TemperatureC=hot not understood; the defaults stand in."
    std::string note = std::string(kAlertsFileName) + ": ";
    for (std::size_t i = 0; i < read.Problems.size(); ++i) {
        note += (i == 0 ? "" : ", ") + read.Problems[i];
    }
    return note + " not understood; the defaults stand in.";
}

std::string AlertSettingsText(const AlertSettings& settings) {
    IniWriter writer;
    // Flags first, then numbers; every key is written even at its default, so the file always
    // lists all eight.
    for (const FlagKey& flag : kFlags) {
        writer.WriteInteger(kAlertsSection, flag.Key, settings.*flag.Field ? 1 : 0);
    }
    for (const NumberKey& number : kNumbers) {
        writer.WriteInteger(kAlertsSection, number.Key, settings.*number.Field);
    }
    return writer.Text();
}

std::optional<std::string> SaveAlertSettings(const std::filesystem::path& directory,
                                             const AlertSettings& settings) {
    const std::string text = AlertSettingsText(settings);
    // The string's bytes are viewed as uint8_t through a span; the result of ReplaceFileContents
    // is handed back unchanged.
    return ReplaceFileContents(
        directory / kAlertsFileName,
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace volt
