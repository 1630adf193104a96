/*
 * Checks which urgency each alert kind gets, and how an alert event becomes a desktop notice and a
 * status-bar line. The title joins a one-based channel number with the run's title. A run's end
 * that a lost link has already reported yields no notice.
 */
#include "alerts/alert_notice.h"

#include <gtest/gtest.h>

#include <utility>

namespace volt {
namespace {

TEST(AlertNotice, CriticalForHeatCellsStatus3AndALostLinkNormalForEndsAndLinkBack) {
    const std::pair<AlertKind, AlertUrgency> table[] = {
        {AlertKind::RunEnded, AlertUrgency::Normal},
        {AlertKind::LinkBack, AlertUrgency::Normal},
        {AlertKind::LinkLost, AlertUrgency::Critical},
        {AlertKind::Temperature, AlertUrgency::Critical},
        {AlertKind::CellHigh, AlertUrgency::Critical},
        {AlertKind::CellLow, AlertUrgency::Critical},
        {AlertKind::CellSpread, AlertUrgency::Critical},
        {AlertKind::Status3, AlertUrgency::Critical},
    };
    // Each kind is streamed as its integer, so a failing row names the enumerator it came from.
    for (const auto& [kind, urgency] : table) {
        EXPECT_EQ(UrgencyOf(kind), urgency) << static_cast<int>(kind);
    }
}

TEST(AlertNotice, NamesTheChannelAndTheRunAndLeavesOutAnEndTheLostLinkTold) {
    AlertEvent event;
    event.Id = 7;
    // Channel is counted from zero in the event: Channel 1 shows as "Channel 2" in both the title
    // and the status line.
    event.Channel = 1;
    event.Kind = AlertKind::Temperature;
    event.When = {2024, 12, 9, 14, 5, 33};
    event.RunTitle = "Charge[Ch2,LiPo]  09/Dec 14:05";
    event.Text = "Temperature 46 \u00B0C, limit 45 \u00B0C";
    EXPECT_EQ(NoticeOf(event),
              (AlertNotice{7, "Channel 2: Charge[Ch2,LiPo]  09/Dec 14:05",
                           "Temperature 46 \u00B0C, limit 45 \u00B0C", AlertUrgency::Critical}));
    EXPECT_EQ(AlertStatusLine(event),
              "14:05:33  Channel 2: Temperature 46 \u00B0C, limit 45 \u00B0C");

    // With no run title, the title is the channel alone, with no trailing colon.
    event.RunTitle.clear();
    EXPECT_EQ(NoticeOf(event)->Title, "Channel 2");

    // A run's end that the lost link already told gives no notice at all, not an empty one.
    event.Kind = AlertKind::RunEnded;
    event.ToldByLinkLost = true;
    EXPECT_EQ(NoticeOf(event), std::nullopt);
}

}  // namespace
}  // namespace volt
