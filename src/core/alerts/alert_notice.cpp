/*
 * Turns alert events into the desktop's notices and the status bar's lines.
 */
#include "alerts/alert_notice.h"

#include "common/local_clock.h"

namespace volt {
namespace {

std::string ChannelText(int channel) {
    return "Channel " + std::to_string(channel + 1);
}

}  // namespace

// The final return covers a value outside the enumerators.
AlertUrgency UrgencyOf(AlertKind kind) noexcept {
    switch (kind) {
        case AlertKind::RunEnded:
        case AlertKind::LinkBack:
            return AlertUrgency::Normal;
        case AlertKind::LinkLost:
        case AlertKind::Temperature:
        case AlertKind::CellHigh:
        case AlertKind::CellLow:
        case AlertKind::CellSpread:
        case AlertKind::Status3:
            return AlertUrgency::Critical;
    }
    return AlertUrgency::Normal;
}

std::optional<AlertNotice> NoticeOf(const AlertEvent& event) {
    // A run's end that its link-lost event has already told gets no notice of its own.
    if (event.ToldByLinkLost) {
        return std::nullopt;
    }
    AlertNotice notice;
    notice.EventId = event.Id;
    // Reads as "Channel 1", followed by ": " and the run's title when there is one.
    notice.Title = ChannelText(event.Channel);
    if (!event.RunTitle.empty()) {
        notice.Title += ": " + event.RunTitle;
    }
    notice.Body = event.Text;
    notice.Urgency = UrgencyOf(event.Kind);
    return notice;
}

std::string AlertTimeText(const AlertEvent& event) {
    return TwoDigitText(event.When.Hour) + ":" + TwoDigitText(event.When.Minute) + ":" +
           TwoDigitText(event.When.Second);
}

std::string AlertStatusLine(const AlertEvent& event) {
    return AlertTimeText(event) + "  " + ChannelText(event.Channel) + ": " + event.Text;
}

// Id 0 matches no event, since the monitor numbers events from 1.
AlertNotice SampleNotice() {
    return {0, "Channel 1: Charge[Ch1,LiPo]", "Test: alerts reach this desktop",
            AlertUrgency::Normal};
}

}  // namespace volt
