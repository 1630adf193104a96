/*
 * Turns library rows into what a table shows: each cell's text, the figure a range filter tests,
 * whether a row passes a filter, and how two rows compare under a column. SelectRows ties these
 * together: it runs Matches over every row, then sorts the indexes that pass with RunLess.
 * CellText and RangeFigure both leave out the figures of a run cut short.
 */
#include "library/run_rows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <tuple>

#include "common/battery_type_names.h"
#include "common/cp1252.h"
#include "common/status_names.h"
#include "common/time_text.h"
#include "library/run_start.h"

namespace volt {
namespace {

// Ordered as the LibraryColumn enumerators, since ColumnTitle indexes this array by the enum's
// value; a new column needs its title at the same place here.
constexpr std::array<std::string_view, kLibraryColumnCount> kTitles{
    "Start",  "Channel",      "Mode",       "Battery",    "Cells",  "Duration", "Capacity",
    "Energy", "Mean voltage", "Peak temp.", "End spread", "Alerts", "Pack",     "Note"};

// Folds only ASCII capitals, so the bytes of UTF-8 letters outside A to Z must match exactly: "Ä"
// and "ä" differ.
char Folded(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// An empty needle is found at the start and would let every row through; Matches returns before
// calling this with empty text.
bool ContainsFolded(std::string_view haystack, std::string_view needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                       [](char a, char b) { return Folded(a) == Folded(b); }) != haystack.end();
}

// Each '.' the formatting gives becomes the separator: Fixed(3.14159, 2, ',') gives "3,14".
std::string Fixed(double value, int decimals, char separator) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    std::string out(text.data());
    std::replace(out.begin(), out.end(), '.', separator);
    return out;
}

// The end spread sorts rows without one before every spread.
std::int64_t EndSpreadOrder(const LibraryRun& run) {
    // Every spread the summariser writes is high less low times ten, never below zero, so -1 keeps
    // runs without one at the low end.
    return run.Summary.end_cell_spread_mv ? *run.Summary.end_cell_spread_mv : -1;
}

// The columns whose text comes from the summary's figures; CellText blanks them for a run that is
// not whole.
bool IsFigure(LibraryColumn column) noexcept {
    switch (column) {
        case LibraryColumn::Cells:
        case LibraryColumn::Duration:
        case LibraryColumn::Capacity:
        case LibraryColumn::Energy:
        case LibraryColumn::MeanVoltage:
        case LibraryColumn::PeakTemperature:
        case LibraryColumn::EndCellSpread:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string_view ColumnTitle(LibraryColumn column) noexcept {
    return kTitles[static_cast<std::size_t>(column)];
}

std::string CutShortText(const LibraryRun& run) {
    if (run.Summary.complete) {
        return {};
    }
    return "cut short at " + std::to_string(run.Summary.samples) + " of " +
           std::to_string(run.Summary.declared_samples) + " samples";
}

std::string_view ModeText(std::uint8_t mode) noexcept {
    // Only modes 1 and 2 reach the status table; any other byte from a file gives an empty text
    // instead of an index into it.
    return mode == 1 || mode == 2 ? StatusNames[mode] : std::string_view{};
}

std::string CellText(const LibraryRun& run, LibraryColumn column, const BatteryTypeNames& names,
                     char decimalSeparator) {
    const RunSummary& s = run.Summary;
    if (!s.complete && IsFigure(column)) {
        return {};  // no figure of a run that is not whole
    }
    switch (column) {
        case LibraryColumn::Start:
            return StartText(run.StartLocal);
        case LibraryColumn::Channel:
            // Stored from 0, so channel 0 shows as "1".
            return std::to_string(int{run.Channel} + 1);
        case LibraryColumn::Mode:
            return std::string(ModeText(run.Mode));
        case LibraryColumn::BatteryType:
            return Cp1252ToUtf8(names[run.BatteryType]);
        case LibraryColumn::Cells:
            return std::to_string(s.cells_used);
        case LibraryColumn::Duration:
            return TimeText(s.duration_s);
        case LibraryColumn::Capacity:
            return std::to_string(s.capacity_mah) + " mAh";
        case LibraryColumn::Energy:
            return Fixed(s.energy_wh, 2, decimalSeparator) + " Wh";
        case LibraryColumn::MeanVoltage:
            return Fixed(s.mean_voltage_v, 2, decimalSeparator) + " V";
        case LibraryColumn::PeakTemperature:
            // A whole run with no samples, from a header that declares none, has no peak, so the
            // cell is blank rather than "0 C".
            return s.samples == 0 ? std::string{}
                                  : std::to_string(s.peak_temperature) + " " + s.temperature_unit;
        case LibraryColumn::EndCellSpread:
            // Also blank when fewer than two cells were used, since the summariser sets no spread
            // then.
            return s.end_cell_spread_mv ? std::to_string(*s.end_cell_spread_mv) + " mV"
                                        : std::string{};
        case LibraryColumn::Alerts:
            // A blank for none: a run filed before alerts were kept has none either.
            return run.Alerts.empty() ? std::string{} : std::to_string(run.Alerts.size());
        case LibraryColumn::Pack:
            return run.User.Pack;
        case LibraryColumn::Note:
            return run.User.Note;
    }
    return {};
}

std::optional<double> RangeFigure(const LibraryRun& run, LibraryColumn column) {
    const RunSummary& s = run.Summary;
    if (!s.complete) {
        return std::nullopt;
    }
    switch (column) {
        case LibraryColumn::Capacity:
            return s.capacity_mah;
        case LibraryColumn::Energy:
            return s.energy_wh;
        case LibraryColumn::Duration:
            // Seconds become minutes: a 5400 s run is 90 for a range typed in minutes.
            return s.duration_s / 60.0;
        default:
            return std::nullopt;
    }
}

bool Matches(const LibraryRun& run, const RunFilter& filter) {
    // The start bounds are half-open: a run starting exactly at StartBefore is left out, one
    // starting at StartFrom is kept.
    if ((filter.StartFrom && run.StartLocal < *filter.StartFrom) ||
        (filter.StartBefore && run.StartLocal >= *filter.StartBefore)) {
        return false;
    }
    if (filter.Figure) {
        const std::optional<double> figure = RangeFigure(run, filter.Figure->Column);
        // A run with no figure for the column fails any range, even one with neither bound; the
        // bounds are inclusive, so a Low of 1000 lets a 1000 mAh run through.
        if (!figure || (filter.Figure->Low && *figure < *filter.Figure->Low) ||
            (filter.Figure->High && *figure > *filter.Figure->High)) {
            return false;
        }
    }
    if (filter.BatteryType && run.BatteryType != *filter.BatteryType) {
        return false;
    }
    if (filter.Mode && run.Mode != *filter.Mode) {
        return false;
    }
    // Compares exactly, so an empty Pack picks only rows without a pack, and a name that differs
    // in case picks none.
    if (filter.Pack && run.User.Pack != *filter.Pack) {
        return false;
    }
    if (filter.Text.empty()) {
        return true;
    }
    return ContainsFolded(run.Title, filter.Text) || ContainsFolded(run.Key, filter.Text) ||
           ContainsFolded(run.User.Pack, filter.Text) || ContainsFolded(run.User.Note, filter.Text);
}

bool RunLess(const LibraryRun& a, const LibraryRun& b, LibraryColumn column) {
    const RunSummary& x = a.Summary;
    const RunSummary& y = b.Summary;
    // Adds start, then key, after the column, so rows equal in the column still come in a fixed
    // order instead of whatever order std::sort leaves them in.
    const auto tie = [&](auto&& left, auto&& right) {
        return std::tie(left, a.StartLocal, a.Key) < std::tie(right, b.StartLocal, b.Key);
    };
    switch (column) {
        case LibraryColumn::Start:
            return std::tie(a.StartLocal, a.Key) < std::tie(b.StartLocal, b.Key);
        case LibraryColumn::Channel:
            return tie(a.Channel, b.Channel);
        case LibraryColumn::Mode:
            return tie(a.Mode, b.Mode);
        case LibraryColumn::BatteryType:
            return tie(a.BatteryType, b.BatteryType);
        case LibraryColumn::Cells:
            return tie(x.cells_used, y.cells_used);
        case LibraryColumn::Duration:
            return tie(x.duration_s, y.duration_s);
        case LibraryColumn::Capacity:
            return tie(x.capacity_mah, y.capacity_mah);
        case LibraryColumn::Energy:
            return tie(x.energy_wh, y.energy_wh);
        case LibraryColumn::MeanVoltage:
            return tie(x.mean_voltage_v, y.mean_voltage_v);
        case LibraryColumn::PeakTemperature:
            return tie(x.peak_temperature, y.peak_temperature);
        case LibraryColumn::EndCellSpread:
            return tie(EndSpreadOrder(a), EndSpreadOrder(b));
        case LibraryColumn::Alerts:
            return tie(a.Alerts.size(), b.Alerts.size());
        case LibraryColumn::Pack:
            return tie(a.User.Pack, b.User.Pack);
        case LibraryColumn::Note:
            return tie(a.User.Note, b.User.Note);
    }
    return false;
}

std::vector<std::size_t> SelectRows(const std::vector<LibraryRun>& runs, const RunFilter& filter,
                                    LibraryColumn column, bool ascending) {
    std::vector<std::size_t> rows;
    rows.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (Matches(runs[i], filter)) {
            rows.push_back(i);
        }
    }
    // Descending swaps the arguments, so the tie-breakers turn round too: equal capacities then
    // come latest start first.
    std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? RunLess(runs[a], runs[b], column) : RunLess(runs[b], runs[a], column);
    });
    return rows;
}

std::vector<std::string> KnownPacks(const std::vector<LibraryRun>& runs) {
    // A std::set drops repeats and sorts by byte value, so "Pack B" comes before "pack a".
    std::set<std::string> packs;
    for (const LibraryRun& run : runs) {
        // Rows without a pack add nothing, so an empty name is never offered as a pack.
        if (!run.User.Pack.empty()) {
            packs.insert(run.User.Pack);
        }
    }
    return {packs.begin(), packs.end()};
}

}  // namespace volt
