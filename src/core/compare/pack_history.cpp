/*
 * Builds a pack's history from its runs and derives the table rows and summary lines from it.
 * MakePackHistory sorts the runs by start time, numbers the discharges as cycles and marks runs
 * not complete as cut short; for each mode it then marks complete runs far below their neighbours
 * as partial before summarising, since the summary reads each entry's standing. The trend is
 * fitted last. The text functions only read the finished history, indexing Entries with the
 * indices the summaries stored.
 */
#include "compare/pack_history.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "common/local_clock.h"
#include "common/number_text.h"
#include "common/time_text.h"

namespace volt {
namespace {

// A run below this share of the median of the runs of its mode around it did not start from a
// full (or empty) pack; ageing moves far slower than that from one run to its neighbours.
constexpr double kPartialShare = 0.75;
// The window is up to four complete runs of the same mode before and after, so the median is taken
// over at most eight capacities.
constexpr std::size_t kNeighbours = 4;  // on each side

[[nodiscard]] std::string DatePart(const LocalDateTime& t) {
    return PadNumber(t.Year, 4) + "-" + TwoDigitText(t.Month) + "-" + TwoDigitText(t.Day);
}

// A run's start is its local wall-clock time counted as seconds (LocalSeconds), not a moment.
[[nodiscard]] std::optional<LocalDateTime> LocalAt(std::int64_t seconds) {
    return FromLocalSeconds(seconds);
}

// The plus sign goes only on values of 0.05 and up, so a value that shows as 0.0 gets none.
[[nodiscard]] std::string PercentText(double percent, char decimalSeparator) {
    std::string text = FixedText(percent, 1, decimalSeparator);
    if (percent >= 0.05) {
        text.insert(0, "+");
    }
    return text + " %";
}

// The indices of the complete runs of one mode, oldest first.
[[nodiscard]] std::vector<std::size_t> CompleteRunsOf(const std::vector<PackHistoryEntry>& entries,
                                                      PackRunMode mode) {
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].Run.Mode == mode && entries[i].Run.Complete) {
            indices.push_back(i);
        }
    }
    return indices;
}

// Compares each complete run with the median of its neighbours, itself left out; neighbours count
// whatever their standing. Example: neighbours 2000, 1980, 1990, 2010 give a median of 2000 and a
// bar of 1500 mAh, so a run of 1400 mAh becomes partial. Cut-short runs are neither judged nor
// used.
void MarkPartialRuns(std::vector<PackHistoryEntry>& entries, const std::vector<std::size_t>& mode) {
    std::vector<std::int32_t> around;
    for (std::size_t k = 0; k < mode.size(); ++k) {
        around.clear();
        const std::size_t from = k >= kNeighbours ? k - kNeighbours : 0;
        const std::size_t to = std::min(mode.size(), k + kNeighbours + 1);
        for (std::size_t j = from; j < to; ++j) {
            if (j != k) {
                around.push_back(entries[mode[j]].Run.CapacityMah);
            }
        }
        // A mode with one complete run has no neighbours, so that run stays full.
        if (around.empty()) {
            continue;
        }
        // For an even count this is the upper of the two middle values.
        const auto middle = around.begin() + static_cast<std::ptrdiff_t>(around.size() / 2);
        std::nth_element(around.begin(), middle, around.end());
        if (entries[mode[k]].Run.CapacityMah < kPartialShare * *middle) {
            entries[mode[k]].Standing = PackRunStanding::Partial;
        }
    }
}

// Runs counts every run of the mode, but only full ones set the latest full entry and the best;
// with >= an equal later run becomes the best. A nominal capacity takes over as reference and
// leaves no entry marked IsReference. The change is set for every run of the mode: reference 2000,
// run 1920 gives -4.0.
void Summarise(PackHistory& history, PackRunMode mode) {
    std::optional<PackModeSummary> summary;
    for (std::size_t i = 0; i < history.Entries.size(); ++i) {
        const PackHistoryEntry& entry = history.Entries[i];
        if (entry.Run.Mode != mode) {
            continue;
        }
        if (!summary) {
            summary.emplace();
        }
        ++summary->Runs;
        if (entry.Standing != PackRunStanding::Full) {
            continue;
        }
        summary->LatestFullEntry = i;
        if (!summary->ReferenceEntry ||
            entry.Run.CapacityMah >= history.Entries[*summary->ReferenceEntry].Run.CapacityMah) {
            summary->ReferenceEntry = i;  // a later run as good as the best takes over
        }
    }
    if (!summary) {
        return;
    }
    if (history.Details.NominalMah) {
        summary->ReferenceMah = *history.Details.NominalMah;
        summary->ReferenceEntry.reset();
    } else if (summary->ReferenceEntry) {
        summary->ReferenceMah = history.Entries[*summary->ReferenceEntry].Run.CapacityMah;
        history.Entries[*summary->ReferenceEntry].IsReference = true;
    }
    // With neither a full run nor a nominal capacity the reference stays 0 and every change stays
    // 0.
    if (summary->ReferenceMah > 0) {
        for (PackHistoryEntry& entry : history.Entries) {
            if (entry.Run.Mode == mode) {
                entry.ChangePercent =
                    (static_cast<double>(entry.Run.CapacityMah) - summary->ReferenceMah) * 100.0 /
                    summary->ReferenceMah;
            }
        }
    }
    (mode == PackRunMode::Discharge ? history.Discharges : history.Charges) = summary;
}

// Least squares through (cycle, health) of the last full discharges.
std::optional<PackTrend> FitTrend(const PackHistory& history) {
    // Without a nominal capacity there is no health to fit, and no trend.
    if (!history.Details.NominalMah) {
        return std::nullopt;
    }
    std::vector<std::size_t> fitted;
    // Walks from the newest entry back, taking up to kTrendCycles full discharges, so fitted holds
    // them newest first and its back is the oldest.
    for (std::size_t i = history.Entries.size(); i-- > 0 && fitted.size() < kTrendCycles;) {
        const PackHistoryEntry& entry = history.Entries[i];
        if (entry.Run.Mode == PackRunMode::Discharge && entry.Standing == PackRunStanding::Full) {
            fitted.push_back(i);
        }
    }
    if (fitted.size() < 2) {
        return std::nullopt;
    }
    double sumX = 0.0;
    double sumY = 0.0;
    for (const std::size_t i : fitted) {
        sumX += static_cast<double>(history.Entries[i].Cycle);
        // HealthPercent has a value here, since the nominal capacity was checked above.
        sumY += *HealthPercent(history, history.Entries[i].Run.CapacityMah);
    }
    const auto n = static_cast<double>(fitted.size());
    const double meanX = sumX / n;
    const double meanY = sumY / n;
    double sxx = 0.0;
    double sxy = 0.0;
    for (const std::size_t i : fitted) {
        const double dx = static_cast<double>(history.Entries[i].Cycle) - meanX;
        sxx += dx * dx;
        sxy += dx * (*HealthPercent(history, history.Entries[i].Run.CapacityMah) - meanY);
    }
    // Example: health 90 % at cycle 10 and 88 % at cycle 20 give a slope of -0.2 % per cycle and
    // -2.0 per ten cycles.
    const double slope = sxx > 0.0 ? sxy / sxx : 0.0;
    // The ends of the trend are the line's values at the oldest and newest fitted cycle, not the
    // measured health there.
    const auto lineAt = [&](std::size_t i) {
        return meanY + slope * (static_cast<double>(history.Entries[i].Cycle) - meanX);
    };
    PackTrend trend;
    trend.FirstEntry = fitted.back();
    trend.LastEntry = fitted.front();
    trend.FirstPercent = lineAt(trend.FirstEntry);
    trend.LastPercent = lineAt(trend.LastEntry);
    trend.PercentPerTenCycles = slope * 10.0;
    return trend;
}

[[nodiscard]] std::string StandingSuffix(PackRunStanding standing) {
    switch (standing) {
        case PackRunStanding::Partial:
            return " (partial)";
        case PackRunStanding::CutShort:
            return " (cut short)";
        case PackRunStanding::Full:
            break;
    }
    return {};
}

[[nodiscard]] std::string CycleText(std::size_t cycles) {
    return std::to_string(cycles) + (cycles == 1 ? " cycle" : " cycles");
}

}  // namespace

// The stable sort keeps runs with equal start times in their given order. A nominal capacity of 0
// or below is dropped, so HealthPercent never divides by it.
PackHistory MakePackHistory(std::string pack, std::vector<PackRun> runs, PackDetails details) {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const PackRun& a, const PackRun& b) { return a.StartTime < b.StartTime; });
    PackHistory history;
    history.Pack = std::move(pack);
    history.Details = std::move(details);
    if (history.Details.NominalMah && *history.Details.NominalMah <= 0) {
        history.Details.NominalMah.reset();
    }
    history.Entries.reserve(runs.size());
    std::size_t cycle = 0;
    for (PackRun& run : runs) {
        PackHistoryEntry entry;
        if (!run.Complete) {
            entry.Standing = PackRunStanding::CutShort;
        }
        if (run.Mode == PackRunMode::Discharge) {
            // Every discharge counts as a cycle, whatever its standing; the first is 1.
            entry.Cycle = ++cycle;
        }
        entry.Run = std::move(run);
        history.Entries.push_back(std::move(entry));
    }
    // Each mode touches only its own entries; within a mode the marking must come before the
    // summary.
    for (const PackRunMode mode : {PackRunMode::Discharge, PackRunMode::Charge}) {
        MarkPartialRuns(history.Entries, CompleteRunsOf(history.Entries, mode));
        Summarise(history, mode);
    }
    history.Trend = FitTrend(history);
    return history;
}

std::optional<double> HealthPercent(const PackHistory& history, std::int32_t capacityMah) {
    if (!history.Details.NominalMah) {
        return std::nullopt;
    }
    return capacityMah * 100.0 / *history.Details.NominalMah;
}

std::string DateText(std::int64_t secondsSince1970) {
    const std::optional<LocalDateTime> t = LocalAt(secondsSince1970);
    return t ? DatePart(*t) : "?";
}

std::string DateTimeText(std::int64_t secondsSince1970) {
    const std::optional<LocalDateTime> t = LocalAt(secondsSince1970);
    return t ? DatePart(*t) + " " + TwoDigitText(t->Hour) + ":" + TwoDigitText(t->Minute) : "?";
}

// The change text is the health when there is a nominal capacity, else "best" for the reference
// run, else the change against the best, else empty; the standing suffix is always added, so it
// can stand alone.
PackHistoryRowTexts RowTextsOf(const PackHistory& history, const PackHistoryEntry& entry,
                               char decimalSeparator) {
    PackHistoryRowTexts texts;
    texts.Start = DateTimeText(entry.Run.StartTime);
    texts.Mode = entry.Run.Mode == PackRunMode::Discharge ? "Discharge" : "Charge";
    texts.Capacity = std::to_string(entry.Run.CapacityMah) + " mAh";
    if (const std::optional<double> health = HealthPercent(history, entry.Run.CapacityMah)) {
        texts.Change = FixedText(*health, 1, decimalSeparator) + " %";
    } else if (entry.IsReference) {
        texts.Change = "best";
    } else if (history.Of(entry.Run.Mode) && history.Of(entry.Run.Mode)->ReferenceMah > 0) {
        texts.Change = PercentText(entry.ChangePercent, decimalSeparator);
    }
    texts.Change += StandingSuffix(entry.Standing);
    if (entry.Run.EndCellSpreadMv) {
        texts.Spread = std::to_string(*entry.Run.EndCellSpreadMv) + " mV";
    }
    return texts;
}

// With a nominal capacity, charges report the latest full run's capacity and health, discharges
// its health, the count of all discharges and the trend; without one, the best full run and the
// latest one's distance from it.
std::string SummaryTextOf(const PackHistory& history, PackRunMode mode, char decimalSeparator) {
    const std::optional<PackModeSummary>& summary = history.Of(mode);
    if (!summary) {
        return {};
    }
    std::string text = mode == PackRunMode::Discharge ? "Discharges: " : "Charges: ";
    text += std::to_string(summary->Runs);
    if (!summary->LatestFullEntry) {
        return text + ", none full";
    }
    const PackHistoryEntry& latest = history.Entries[*summary->LatestFullEntry];
    if (const std::optional<double> health = HealthPercent(history, latest.Run.CapacityMah)) {
        if (mode == PackRunMode::Charge) {
            return text + ", latest " + std::to_string(latest.Run.CapacityMah) + " mAh, " +
                   FixedText(*health, 0, decimalSeparator) + " % of nominal";
        }
        text = FixedText(*health, 0, decimalSeparator) + " % of nominal after " +
               CycleText(history.Cycles());
        if (history.Trend) {
            const double per10 = history.Trend->PercentPerTenCycles;
            const std::string amount = FixedText(std::abs(per10), 1, decimalSeparator);
            // A slope under 0.05 in size would print as 0.0, so it reads as steady.
            if (std::abs(per10) < 0.05) {
                text += ", steady";
            } else {
                text += (per10 < 0 ? ", losing " : ", gaining ") + amount + " % per 10 cycles";
            }
        }
        return text;
    }
    // No health means no nominal capacity, and then the first full run that set LatestFullEntry
    // also set ReferenceEntry, so it has a value.
    const PackHistoryEntry& best = history.Entries[*summary->ReferenceEntry];
    text += ", best " + std::to_string(best.Run.CapacityMah) + " mAh (" +
            DateText(best.Run.StartTime) + "), latest " + std::to_string(latest.Run.CapacityMah) +
            " mAh, ";
    // The latest full run is the reference when it matched or beat every earlier full run.
    text += latest.IsReference
                ? "the best"
                : PercentText(latest.ChangePercent, decimalSeparator) + " since the best";
    return text;
}

}  // namespace volt
