#pragma once
// Which alerts the run library keeps with a run, and as what. A run's end is left out: its
// duration, capacity and energy are the row's own columns, and a run that raised nothing then
// counts 0. A lost link that ended the run is kept.

#include <optional>

#include "alerts/alert_event.h"
#include "library/library_run.h"

namespace volt {

[[nodiscard]] std::optional<RunAlert> RunAlertOf(const AlertEvent& event);

}  // namespace volt
