/*
 * Stamps alerts with local time, caps how many a run keeps, and turns a run's list into tooltip
 * text. RunAlertStamp writes stamps in the shape IsStamp checks. That lets RunAlertTimeText cut
 * the clock time out of each stamp, and RunAlertsText uses it for every line it shows.
 */
#include "library/run_alerts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace volt {
namespace {

constexpr std::size_t kStampLength = 19;  // "YYYY-MM-DDTHH:MM:SS"
constexpr std::size_t kTimeAt = 11;       // where "HH:MM:SS" starts

bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// Checks only the shape, meaning digits and separators in their places, not whether the month or
// hour exist: "2026-13-40T99:00:00" passes and shows as "99:00:00".
bool IsStamp(const std::string& text) noexcept {
    if (text.size() != kStampLength) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = i == 4 || i == 7     ? c == '-'
                        : i == 10            ? c == 'T'
                        : i == 13 || i == 16 ? c == ':'
                                             : IsDigit(c);
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string RunAlertStamp(const LocalDateTime& when) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", when.Year, when.Month,
                  when.Day, when.Hour, when.Minute, when.Second);
    return text.data();
}

void AppendRunAlert(std::vector<RunAlert>& alerts, RunAlert alert) {
    // At the cap the 101st alert overwrites the 100th, so the first 99 and the newest are kept and
    // the size never passes kMaxRunAlerts.
    if (alerts.size() < kMaxRunAlerts) {
        alerts.push_back(std::move(alert));
    } else {
        alerts.back() = std::move(alert);
    }
}

std::string RunAlertTimeText(const std::string& stamp) {
    return IsStamp(stamp) ? stamp.substr(kTimeAt) : stamp;
}

std::string RunAlertsText(const std::vector<RunAlert>& alerts) {
    if (alerts.empty()) {
        return {};
    }
    std::string text = "Alerts:";
    // With 15 alerts, 12 lines are shown and the last line reads "... and 3 more".
    const std::size_t shown = std::min(alerts.size(), kTooltipAlerts);
    for (std::size_t i = 0; i < shown; ++i) {
        text += "\n" + RunAlertTimeText(alerts[i].Time) + "  " + alerts[i].Text;
    }
    if (alerts.size() > shown) {
        text += "\n... and " + std::to_string(alerts.size() - shown) + " more";
    }
    return text;
}

}  // namespace volt
