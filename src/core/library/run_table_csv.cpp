/*
 * Turns the library's rows into CSV text. TableCsv first finds the temperature unit shared by the
 * listed rows, then writes a header line of titles with units, then one line per row in the given
 * order. Each field starts from CellText, called with '.' as the decimal mark. An empty text stays
 * empty; figure columns are then rewritten as bare numbers from the summary, and other text is
 * guarded against being read as a formula. AppendField quotes only where needed.
 */
#include "library/run_table_csv.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

#include "common/battery_type_names.h"
#include "common/time_text.h"

namespace volt {
namespace {

// The precision is passed as an argument to "%.*f": Decimals(3.14159, 2) gives "3.14".
std::string Decimals(double value, int decimals) {
    std::array<char, 48> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

// "h:mm:ss" for every duration, so a spreadsheet reads one format down the column.
std::string HoursMinutesSeconds(std::int32_t seconds) {
    // Widened to 64 bits before negating, so the smallest int32 cannot overflow. Hours are neither
    // wrapped nor padded: 3725 s gives 1, 3725/60%60 = 2 and 5, so "1:02:05", and 90000 s gives
    // "25:00:00".
    const std::int64_t s = seconds < 0 ? -std::int64_t{seconds} : seconds;
    return std::to_string(s / 3600) + ":" + PadNumber(s / 60 % 60, 2) + ":" + PadNumber(s % 60, 2);
}

// The unit of the peak temperature that every listed run with a figure shares; nothing when
// they differ or none has one.
std::optional<std::string> SharedTemperatureUnit(const std::vector<LibraryRun>& runs,
                                                 std::span<const std::size_t> rows) {
    // Runs cut short or with no samples have no peak temperature and do not count. The first
    // counted row sets the unit, and any later row with another unit ends the search with none.
    // Rows in C, C, F give no unit, so the header carries none.
    std::optional<std::string> unit;
    for (const std::size_t row : rows) {
        const RunSummary& s = runs[row].Summary;
        if (!s.complete || s.samples == 0) {
            continue;
        }
        if (unit && *unit != s.temperature_unit) {
            return std::nullopt;
        }
        unit = s.temperature_unit;
    }
    return unit;
}

// Only columns with a fixed unit get it appended. The peak temperature gets a unit only when every
// row shares one; otherwise Value keeps each cell's own unit.
std::string Title(LibraryColumn column, const std::optional<std::string>& temperatureUnit) {
    const std::string title(ColumnTitle(column));
    switch (column) {
        case LibraryColumn::Duration:
            return title + " (h:mm:ss)";
        case LibraryColumn::Capacity:
            return title + " (mAh)";
        case LibraryColumn::Energy:
            return title + " (Wh)";
        case LibraryColumn::MeanVoltage:
            return title + " (V)";
        case LibraryColumn::EndCellSpread:
            return title + " (mV)";
        case LibraryColumn::PeakTemperature:
            return temperatureUnit ? title + " (" + *temperatureUnit + ")" : title;
        default:
            return title;
    }
}

// A spreadsheet takes a field that begins with '=', '+', '-' or '@' for a formula: a note typed
// as "=HYPERLINK(...)" would run as one. A leading apostrophe keeps such a text a text.
std::string AsPlainText(std::string text) {
    // Tab and carriage return are guarded along with the four formula signs: "=1+1" is written as
    // "'=1+1". An empty text is left as it is.
    if (!text.empty() &&
        std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        text.insert(0, 1, '\'');
    }
    return text;
}

std::string Value(const LibraryRun& run, LibraryColumn column, const BatteryTypeNames& names,
                  bool temperatureUnitInHeader) {
    const RunSummary& s = run.Summary;
    const std::string shown = CellText(run, column, names, '.');
    if (shown.empty()) {
        return shown;  // no figure (a run cut short), no pack, ...
    }
    switch (column) {
        case LibraryColumn::Duration:
            return HoursMinutesSeconds(s.duration_s);
        case LibraryColumn::Capacity:
            return std::to_string(s.capacity_mah);
        case LibraryColumn::Energy:
            return Decimals(s.energy_wh, 2);
        case LibraryColumn::MeanVoltage:
            return Decimals(s.mean_voltage_v, 2);
        case LibraryColumn::EndCellSpread:
            return std::to_string(*s.end_cell_spread_mv);
        case LibraryColumn::PeakTemperature:
            // With the unit in the header, the bare number is written. With mixed units, the shown
            // text, which carries its own unit, is written.
            return temperatureUnitInHeader ? std::to_string(s.peak_temperature) : shown;
        default:
            return AsPlainText(shown);
    }
}

void AppendField(std::string& out, std::string_view field) {
    // A field without a comma, quote or line break goes out bare, even when empty. Otherwise it is
    // wrapped in quotes and each quote inside is doubled: a"b,c becomes "a""b,c".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (const char c : field) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    out += '"';
}

}  // namespace

std::string TableCsv(const std::vector<LibraryRun>& runs, std::span<const std::size_t> rows,
                     std::span<const LibraryColumn> columns, const BatteryTypeNames& names) {
    const std::optional<std::string> temperatureUnit = SharedTemperatureUnit(runs, rows);
    std::string out;
    // Writes one field per column, comma-separated, ending with CR LF. The header and every row
    // use the same column order.
    const auto appendLine = [&](auto&& field) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0) {
                out += ',';
            }
            AppendField(out, field(columns[c]));
        }
        out += "\r\n";
    };
    appendLine([&](LibraryColumn column) { return Title(column, temperatureUnit); });
    // Each index must be valid in runs. An index given twice is written twice.
    for (const std::size_t row : rows) {
        appendLine([&](LibraryColumn column) {
            return Value(runs[row], column, names, temperatureUnit.has_value());
        });
    }
    return out;
}

}  // namespace volt
