#pragma once
// The alerts the library keeps with a run (library/library_run.h's RunAlert): how many a run may
// hold, when one is stamped, and how they read in the library's tooltip. The monitor hands over
// a run's list when the run is filed; the store keeps it in packs.json and the index.

#include <cstddef>
#include <string>
#include <vector>

#include "common/local_clock.h"
#include "library/library_run.h"

namespace volt {

// Far more than a run raises (each condition fires once per crossing); a condition that comes
// and goes all night cannot grow packs.json without end.
inline constexpr std::size_t kMaxRunAlerts = 100;
// Lines of alerts in a tooltip; the rest are counted.
inline constexpr std::size_t kTooltipAlerts = 12;

// "2026-12-13T14:05:12".
[[nodiscard]] std::string RunAlertStamp(const LocalDateTime& when);

// Adds an alert to a run's list. A full list keeps its first alerts and the newest, whose
// place the one before it gives up: the last word of a run is what a user looks for.
void AppendRunAlert(std::vector<RunAlert>& alerts, RunAlert alert);

// "14:05:12" of a stamp; a time typed into packs.json by hand shows as it is.
[[nodiscard]] std::string RunAlertTimeText(const std::string& stamp);

// The tooltip's lines: "Alerts:", then "14:05:12  text" for each up to kTooltipAlerts and
// "... and N more"; empty without alerts.
[[nodiscard]] std::string RunAlertsText(const std::vector<RunAlert>& alerts);

}  // namespace volt
