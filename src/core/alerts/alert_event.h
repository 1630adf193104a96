#pragma once
// Alerts: what happens to a charge while nobody watches the screen. The monitor feeds an
// AlertMonitor (alerts/alert_monitor.h) with each channel's readings, the runs' starts and ends
// and the lost link; it decides, with a latch per condition, which AlertEvents happen, once per
// crossing. Whoever tells the world (the desktop's notifications, the status bar, the graph
// window's list) takes the events and only delivers them; alerts/alert_notice.h says how an
// event reads on the desktop.

#include <cstdint>
#include <optional>
#include <string>

#include "common/local_clock.h"
#include "library/run_summary.h"

namespace volt {

enum class AlertKind : std::uint8_t {
    RunEnded,
    LinkLost,  // the charger stopped sending while the channel recorded
    LinkBack,  // frames arrive again after a link-lost alert
    Temperature,
    CellHigh,    // a used cell above its type's full-charge voltage
    CellLow,     // a used cell below its type's floor
    CellSpread,  // highest minus lowest used cell above the threshold
    Status3,
};

enum class RunEndCause : std::uint8_t { Idle, LinkLost };

struct AlertEvent {
    std::uint64_t Id = 0;  // 1, 2, ... in the order they were decided
    int Channel = 0;       // 0: channel 1
    AlertKind Kind = AlertKind::RunEnded;
    LocalDateTime When;
    std::string RunTitle;  // the channel's run, empty outside one
    std::string Text;      // one short line, UTF-8
    // The values that caused it, in the reading's units: degrees for a temperature, 1/100 V for
    // a cell, mV for a spread, the status for status 3.
    std::int32_t Value = 0;
    std::int32_t Threshold = 0;
    int Cell = 0;  // 1..12 for a single cell's alert
    bool Fahrenheit = false;
    // Run ended and link lost: what the run held when it ended.
    std::optional<RunSummary> Summary;
    RunEndCause EndedBy = RunEndCause::Idle;
    // A run's end that a link-lost alert of the same run has already told, with its summary.
    bool ToldByLinkLost = false;
};

}  // namespace volt
