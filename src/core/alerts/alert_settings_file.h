#pragma once
// "Alerts.ini" among the data files, so that a user or a script can set the alerts without the
// dialog:
//   [Alerts]
//   RunEnded=1
//   LinkLost=1
//   Temperature=1
//   Cells=1
//   Status3=1
//   Sound=0
//   TemperatureC=45
//   CellSpreadMv=30
// Kinds and Sound are 1 or 0. A missing file or key means the default; a value that is not
// understood means the default for that key and a note for the status bar, as does a file that
// is not text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alerts/alert_settings.h"

namespace volt {

inline constexpr std::string_view kAlertsFileName = "Alerts.ini";
inline constexpr std::string_view kAlertsSection = "Alerts";
inline constexpr std::int32_t kMinAlertTemperatureC = 1;
inline constexpr std::int32_t kMaxAlertTemperatureC = 120;
inline constexpr std::int32_t kMaxCellSpreadMv = 1000;

struct AlertSettingsRead {
    AlertSettings Settings;
    // What was not understood ("TemperatureC=hot"); empty for a good or missing file.
    std::vector<std::string> Problems;
};

[[nodiscard]] AlertSettingsRead ParseAlertSettings(std::string_view text);

// directory / "Alerts.ini" through the bounded reader of the data files.
[[nodiscard]] AlertSettingsRead LoadAlertSettings(const std::filesystem::path& directory);

// One line for the status bar: which values were not understood and that defaults stand in for
// them; empty when there were none.
[[nodiscard]] std::string AlertSettingsNote(const AlertSettingsRead& read);

[[nodiscard]] std::string AlertSettingsText(const AlertSettings& settings);

// Replaces directory / "Alerts.ini" safely; the platform's message on failure.
[[nodiscard]] std::optional<std::string> SaveAlertSettings(const std::filesystem::path& directory,
                                                           const AlertSettings& settings);

}  // namespace volt
