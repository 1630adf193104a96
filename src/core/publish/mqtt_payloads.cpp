/*
 * Builds each published payload with JsonObject, turning codes into fixed tokens through
 * StatusToken and AlertKindToken. StatePayload and AlertPayload add their variable parts after the
 * fixed keys: the cell list as a raw array cut at UsedCellCount, the spread or null, and each
 * alert's values by kind. SummaryObject's text is embedded raw in the run-ended and alert
 * payloads.
 */
#include "publish/mqtt_payloads.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "publish/json_object.h"

namespace volt {
namespace {

// A reading of 1000 or more is Fahrenheit, so 1077 is written as 77 with unit "F".
constexpr std::int32_t kFahrenheitMark = 1000;  // the charger adds it to a Fahrenheit reading

std::string_view AlertKindToken(AlertKind kind) noexcept {
    switch (kind) {
        case AlertKind::RunEnded:
            return "run_ended";
        case AlertKind::LinkLost:
            return "link_lost";
        case AlertKind::LinkBack:
            return "link_back";
        case AlertKind::Temperature:
            return "temperature";
        case AlertKind::CellHigh:
            return "cell_high";
        case AlertKind::CellLow:
            return "cell_low";
        case AlertKind::CellSpread:
            return "cell_spread";
        case AlertKind::Status3:
            return "status3";
    }
    // Reached only for a value outside the listed kinds.
    return "unknown";
}

// The minimum and maximum of the used cells, in 1/100 V; none with fewer than two above 0.
std::optional<std::int32_t> SpreadMv(const CellVoltages& cells, std::size_t used) {
    std::int32_t low = 0;
    std::int32_t high = 0;
    int counted = 0;
    for (std::size_t c = 0; c < used; ++c) {
        if (cells[c] <= 0) {
            continue;
        }
        low = counted == 0 ? cells[c] : std::min<std::int32_t>(low, cells[c]);
        high = counted == 0 ? cells[c] : std::max<std::int32_t>(high, cells[c]);
        ++counted;
    }
    // Cells at 0 or below are skipped. The difference in 1/100 V times 10 is millivolts: 4.20 V
    // and 4.15 V give (420 - 415) * 10 = 50.
    if (counted < 2) {
        return std::nullopt;
    }
    return (high - low) * 10;
}

}  // namespace

// Every status above 2 becomes "status3".
std::string_view StatusToken(std::uint8_t status) noexcept {
    switch (status) {
        case 0:
            return "idle";
        case 1:
            return "discharge";
        case 2:
            return "charge";
        default:
            return "status3";
    }
}

std::string TimeStamp(const LocalDateTime& t) {
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text.data();
}

std::size_t UsedCellCount(const CellVoltages& cells) noexcept {
    std::size_t used = 0;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // A zero between used cells still counts: {410, 0, 412, 0, ...} gives 3, and the payload
        // then lists 0.00 for the second cell.
        if (cells[c] > 0) {
            used = c + 1;
        }
    }
    return used;
}

std::string StatePayload(const PublishedState& s) {
    const bool fahrenheit = s.Temperature >= kFahrenheitMark;
    const std::size_t used = UsedCellCount(s.Cells);
    std::string cells = "[";
    for (std::size_t c = 0; c < used; ++c) {
        // Builds a JSON array such as [4.10,4.12]; with no used cells it stays [].
        cells += (c == 0 ? "" : ",") + HundredthsText(s.Cells[c]);
    }
    cells += ']';
    JsonObject json;
    // Channels are published counting from 1.
    json.Integer("v", kPayloadVersion)
        .Integer("channel", s.Channel + 1)
        .Text("status", StatusToken(s.Status))
        .Text("battery_type", s.BatteryType)
        .Hundredths("voltage_v", s.Voltage)
        .Hundredths("current_a", s.Current)
        .Integer("capacity_mah", s.Capacity)
        .Integer("temperature", fahrenheit ? s.Temperature % kFahrenheitMark : s.Temperature)
        .Text("temperature_unit", fahrenheit ? "F" : "C")
        .Hundredths("input_voltage_v", s.InputVoltage)
        .Integer("elapsed_s", s.ElapsedSeconds)
        .Raw("cells_v", cells);
    if (const std::optional<std::int32_t> spread = SpreadMv(s.Cells, used)) {
        json.Integer("cell_spread_mv", *spread);
    } else {
        // The key is written as null rather than left out, so every state payload has the same
        // keys.
        json.Null("cell_spread_mv");
    }
    return std::move(json.Text("title", s.Title)).Close();
}

std::string RunStartedPayload(const PublishedRunStart& run) {
    return JsonObject()
        .Integer("v", kPayloadVersion)
        .Text("event", "started")
        .Integer("channel", run.Channel + 1)
        .Text("mode", StatusToken(run.Mode))
        .Text("battery_type", run.BatteryType)
        .Text("title", run.Title)
        .Text("start", TimeStamp(run.Start))
        .Close();
}

std::string SummaryObject(const RunSummary& s) {
    JsonObject json;
    json.Integer("samples", s.samples);
    // An incomplete summary carries only samples, complete set to false and the declared count;
    // the run statistics are left out.
    if (!s.complete) {
        json.Boolean("complete", false).Integer("declared_samples", s.declared_samples);
        return std::move(json).Close();
    }
    json.Integer("duration_s", s.duration_s)
        .Integer("capacity_mah", s.capacity_mah)
        .Number("energy_wh", s.energy_wh)
        .Number("mean_voltage_v", s.mean_voltage_v)
        .Number("min_voltage_v", s.min_voltage_v)
        .Number("max_voltage_v", s.max_voltage_v)
        .Number("peak_current_a", s.peak_current_a)
        .Integer("peak_temperature", s.peak_temperature)
        .Text("temperature_unit", s.temperature_unit)
        .Integer("cells_used", s.cells_used);
    if (s.end_cell_spread_mv) {
        json.Integer("end_cell_spread_mv", *s.end_cell_spread_mv);
    } else {
        json.Null("end_cell_spread_mv");
    }
    // A full summary ends with max_cell_spread_mv and complete set to true.
    return std::move(
               json.Integer("max_cell_spread_mv", s.max_cell_spread_mv).Boolean("complete", true))
        .Close();
}

std::string RunEndedPayload(const PublishedRunEnd& run) {
    return JsonObject()
        .Integer("v", kPayloadVersion)
        .Text("event", "ended")
        .Integer("channel", run.Channel + 1)
        .Text("mode", StatusToken(run.Mode))
        .Text("battery_type", run.BatteryType)
        .Text("title", run.Title)
        .Text("file", run.File)
        .Raw("summary", SummaryObject(run.Summary))
        .Close();
}

std::string AlertPayload(const AlertEvent& e) {
    JsonObject json;
    json.Integer("v", kPayloadVersion)
        .Integer("id", static_cast<std::int64_t>(e.Id))
        .Text("kind", AlertKindToken(e.Kind))
        .Integer("channel", e.Channel + 1)
        .Text("time", TimeStamp(e.When))
        .Text("title", e.RunTitle)
        .Text("text", e.Text);
    // The values that caused it, in SI units with their unit named.
    switch (e.Kind) {
        // Temperatures are whole degrees in the alert's unit. Cell values are hundredths written
        // as volts, and the spread is written as whole millivolts.
        case AlertKind::Temperature:
            json.Integer("value", e.Value)
                .Integer("threshold", e.Threshold)
                .Text("unit", e.Fahrenheit ? "F" : "C");
            break;
        case AlertKind::CellHigh:
        case AlertKind::CellLow:
            json.Integer("cell", e.Cell)
                .Hundredths("value", e.Value)
                .Hundredths("threshold", e.Threshold)
                .Text("unit", "V");
            break;
        case AlertKind::CellSpread:
            json.Integer("value", e.Value).Integer("threshold", e.Threshold).Text("unit", "mV");
            break;
        case AlertKind::Status3:
            json.Integer("value", e.Value);
            break;
        // These kinds carry no values.
        case AlertKind::RunEnded:
        case AlertKind::LinkLost:
        case AlertKind::LinkBack:
            break;
    }
    // Only alerts that carry a summary embed it.
    if (e.Summary) {
        json.Raw("summary", SummaryObject(*e.Summary));
    }
    return std::move(json).Close();
}

}  // namespace volt
