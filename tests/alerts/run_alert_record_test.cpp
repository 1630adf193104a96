// What the run library keeps of an alert, and how a run's kept alerts read back in its tooltip.

#include "alerts/run_alert_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/run_alerts.h"

namespace volt {
namespace {

TEST(RunAlertRecord, KeepsEveryAlertButTheRunsEndStampedWithItsLocalTime) {
    // Every kind but the run's end is kept. Each kept alert carries the event's text and a stamp
    // of the form year-month-day T hour:minute:second built from When.
    const struct {
        AlertKind Kind;
        bool Kept;
    } table[] = {
        {AlertKind::RunEnded, false},  // the row's own figures say what the end would
        {AlertKind::LinkLost, true},  {AlertKind::LinkBack, true}, {AlertKind::Temperature, true},
        {AlertKind::CellHigh, true},  {AlertKind::CellLow, true},  {AlertKind::CellSpread, true},
        {AlertKind::Status3, true},
    };
    AlertEvent event;
    event.When = {2026, 1, 2, 3, 4, 5};
    event.Text = "Temperature 51 \u00B0C, limit 45 \u00B0C";
    for (const auto& c : table) {
        event.Kind = c.Kind;
        const std::optional<RunAlert> kept = RunAlertOf(event);
        // ASSERT ends the test at the first wrong row, so the value is read below only where its
        // presence matched.
        ASSERT_EQ(kept.has_value(), c.Kept) << static_cast<int>(c.Kind);
        if (kept) {
            EXPECT_EQ(*kept, (RunAlert{"2026-01-02T03:04:05", event.Text}));
        }
    }
}

TEST(RunAlertRecord, AFullListKeepsItsFirstAlertsAndTheNewest) {
    std::vector<RunAlert> alerts;
    // Five alerts past the limit: the list stays at kMaxRunAlerts. Every slot but the last keeps
    // the earliest alerts, so index kMaxRunAlerts-2 holds that same number. The last slot holds
    // the newest alert, numbered kMaxRunAlerts+4.
    for (std::size_t i = 0; i < kMaxRunAlerts + 5; ++i) {
        AppendRunAlert(alerts, {"", std::to_string(i)});
    }
    ASSERT_EQ(alerts.size(), kMaxRunAlerts);
    EXPECT_EQ(alerts[kMaxRunAlerts - 2].Text, std::to_string(kMaxRunAlerts - 2));
    EXPECT_EQ(alerts.back().Text, std::to_string(kMaxRunAlerts + 4));
}

TEST(RunAlertRecord, TheTooltipListsTimeAndTextAndCountsWhatItLeavesOut) {
    std::vector<RunAlert> many;
    // Three more alerts than the tooltip shows, so the text ends with a count of 3 left out.
    for (std::size_t i = 0; i < kTooltipAlerts + 3; ++i) {
        many.push_back({"2026-12-13T14:00:00", "cell " + std::to_string(i)});
    }
    std::string manyText = "Alerts:";
    for (std::size_t i = 0; i < kTooltipAlerts; ++i) {
        manyText += "\n14:00:00  cell " + std::to_string(i);
    }
    manyText += "\n... and 3 more";
    // A stamp with a T shows only the time after it. Any other time, the empty one included, is
    // shown as stored with two spaces before the text. No alerts gives an empty string rather than
    // a bare heading.
    const struct {
        const char* Name;
        std::vector<RunAlert> Alerts;
        std::string Text;
    } cases[] = {
        {"none", {}, ""},
        {"two",
         {{"2026-12-13T14:05:12", "Temperature 51 \u00B0C"}, {"2026-12-14T00:00:03", "Link lost"}},
         "Alerts:\n14:05:12  Temperature 51 \u00B0C\n00:00:03  Link lost"},
        // Typed into packs.json by hand: shown as it is.
        {"a time that is no stamp",
         {{"yesterday", "hot"}, {"", "cold"}, {"2026-12-13 14:05:12", "x"}},
         "Alerts:\nyesterday  hot\n  cold\n2026-12-13 14:05:12  x"},
        {"more than a tooltip shows", many, manyText},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RunAlertsText(c.Alerts), c.Text) << c.Name;
    }
}

}  // namespace
}  // namespace volt
