#pragma once
// How an alert reads where the user sees it: a desktop notification (title naming the channel and
// the run, the alert's text and values as its body, an urgency), a line in the status bar and a
// line of the run's list in its graph window.

#include <cstdint>
#include <optional>
#include <string>

#include "alerts/alert_event.h"

namespace volt {

// The freedesktop notification urgencies.
enum class AlertUrgency : std::uint8_t { Low = 0, Normal = 1, Critical = 2 };

struct AlertNotice {
    std::uint64_t EventId = 0;
    std::string Title;  // UTF-8
    std::string Body;
    AlertUrgency Urgency = AlertUrgency::Normal;

    friend bool operator==(const AlertNotice&, const AlertNotice&) = default;
};

// Critical: temperature, cells, status 3 and a link lost during a run; the rest normal.
[[nodiscard]] AlertUrgency UrgencyOf(AlertKind kind) noexcept;

// The desktop notification of an event; nothing for a run's end that a link-lost notification
// already told with its summary.
[[nodiscard]] std::optional<AlertNotice> NoticeOf(const AlertEvent& event);

// "hh:mm:ss": when it happened.
[[nodiscard]] std::string AlertTimeText(const AlertEvent& event);

// "14:05:33  Channel 1: Temperature 51 °C, limit 50 °C": the status bar's line.
[[nodiscard]] std::string AlertStatusLine(const AlertEvent& event);

// A made-up alert of the settings dialog's "Test" button.
[[nodiscard]] AlertNotice SampleNotice();

}  // namespace volt
