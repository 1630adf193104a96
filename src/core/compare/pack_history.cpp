#include "compare/pack_history.h"

#include <algorithm>
#include <ctime>

#include "common/local_clock.h"
#include "common/number_text.h"
#include "common/time_text.h"

namespace volt {
namespace {

[[nodiscard]] std::string DatePart(const LocalDateTime& t) {
    return PadNumber(t.Year, 4) + "-" + TwoDigitText(t.Month) + "-" + TwoDigitText(t.Day);
}

[[nodiscard]] std::optional<LocalDateTime> LocalAt(std::int64_t seconds) {
    return LocalDateTimeAt(static_cast<std::time_t>(seconds));
}

[[nodiscard]] std::string PercentText(double percent, char decimalSeparator) {
    std::string text = FixedText(percent, 1, decimalSeparator);
    if (percent >= 0.05) {
        text.insert(0, "+");
    }
    return text + " %";
}

}  // namespace

PackHistory MakePackHistory(std::string pack, std::vector<PackRun> runs) {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const PackRun& a, const PackRun& b) { return a.StartTime < b.StartTime; });
    PackHistory history;
    history.Pack = std::move(pack);
    history.Entries.reserve(runs.size());
    for (PackRun& run : runs) {
        std::optional<PackModeSummary>& mode =
            run.Mode == PackRunMode::Discharge ? history.Discharges : history.Charges;
        const std::size_t index = history.Entries.size();
        PackHistoryEntry entry;
        if (!mode || run.CapacityMah >= mode->BestCapacityMah) {
            if (!mode) {
                mode.emplace();
            }
            mode->BestCapacityMah = run.CapacityMah;
            mode->BestEntry = index;
            entry.BestSoFar = true;
        } else if (mode->BestCapacityMah > 0) {
            entry.ChangeSinceBestPercent =
                (static_cast<double>(run.CapacityMah) - mode->BestCapacityMah) * 100.0 /
                mode->BestCapacityMah;
        }
        ++mode->Runs;
        mode->LatestEntry = index;
        entry.Run = std::move(run);
        history.Entries.push_back(std::move(entry));
    }
    return history;
}

std::string DateText(std::int64_t secondsSince1970) {
    const std::optional<LocalDateTime> t = LocalAt(secondsSince1970);
    return t ? DatePart(*t) : "?";
}

std::string DateTimeText(std::int64_t secondsSince1970) {
    const std::optional<LocalDateTime> t = LocalAt(secondsSince1970);
    return t ? DatePart(*t) + " " + TwoDigitText(t->Hour) + ":" + TwoDigitText(t->Minute) : "?";
}

PackHistoryRowTexts RowTextsOf(const PackHistoryEntry& entry, char decimalSeparator) {
    PackHistoryRowTexts texts;
    texts.Start = DateTimeText(entry.Run.StartTime);
    texts.Mode = entry.Run.Mode == PackRunMode::Discharge ? "Discharge" : "Charge";
    texts.Capacity = std::to_string(entry.Run.CapacityMah) + " mAh";
    texts.Change =
        entry.BestSoFar ? "best" : PercentText(entry.ChangeSinceBestPercent, decimalSeparator);
    if (entry.Run.EndCellSpreadMv) {
        texts.Spread = std::to_string(*entry.Run.EndCellSpreadMv) + " mV";
    }
    return texts;
}

std::string SummaryTextOf(const PackHistory& history, PackRunMode mode, char decimalSeparator) {
    const std::optional<PackModeSummary>& summary =
        mode == PackRunMode::Discharge ? history.Discharges : history.Charges;
    if (!summary) {
        return {};
    }
    const PackHistoryEntry& best = history.Entries[summary->BestEntry];
    const PackHistoryEntry& latest = history.Entries[summary->LatestEntry];
    std::string text = mode == PackRunMode::Discharge ? "Discharges: " : "Charges: ";
    text += std::to_string(summary->Runs) + ", best " + std::to_string(best.Run.CapacityMah) +
            " mAh (" + DateText(best.Run.StartTime) + "), latest " +
            std::to_string(latest.Run.CapacityMah) + " mAh, ";
    text += latest.BestSoFar
                ? "the best"
                : PercentText(latest.ChangeSinceBestPercent, decimalSeparator) + " since the best";
    return text;
}

}  // namespace volt
