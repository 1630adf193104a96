/*
 * Turns an alert event into the run library's record, stamping its time and keeping its text; a
 * run's end gives nothing.
 */
#include "alerts/run_alert_record.h"

#include "library/run_alerts.h"

namespace volt {

std::optional<RunAlert> RunAlertOf(const AlertEvent& event) {
    if (event.Kind == AlertKind::RunEnded) {
        return std::nullopt;
    }
    return RunAlert{RunAlertStamp(event.When), event.Text};
}

}  // namespace volt
