/*
 * Turns each frame's channel readings, run starts and ends and link outages into alert events,
 * which are held in order until TakeEvents hands them over. Reading checks the link first, then
 * status 3, and checks temperature and cells only while the channel records. LinkLost only marks
 * the recording channels; RunEnded adds the link-lost event so it can carry the run's summary, and
 * the next frame after an outage adds the link-back events. Each event goes through Add, which
 * numbers it and stamps it with the clock and the channel's run title.
 */
#include "alerts/alert_monitor.h"

#include <algorithm>
#include <utility>

#include "common/cell_voltage_limits.h"
#include "common/number_text.h"
#include "common/time_text.h"

namespace volt {
namespace {

// Beyond these a value is a damaged frame, not a measurement.
constexpr std::int32_t kMaxPlausibleDegrees = 250;
constexpr std::int16_t kMaxPlausibleCell = 500;  // 1/100 V: the cell bars' top
// One digit of a cell reading, 1/100 V, is 10 mV.
constexpr std::int32_t kMvPerCellDigit = 10;
// A cell at its limit reads a digit either side of it, and a balancer holds cells within 10 mV:
// only more than that beyond a cell limit counts.
constexpr std::int32_t kCellToleranceDigits = 2;
constexpr std::int32_t kFahrenheitFlag = 1000;
constexpr std::int32_t kFahrenheitHysteresis = 2;  // 1 °C, rounded up

// Rounds to the nearest degree for zero and above: 46 °C gives (414 + 2) / 5 = 83, plus 32 is 115
// °F, where the exact value is 114.8.
std::int32_t CelsiusToFahrenheit(std::int32_t celsius) noexcept {
    return (celsius * 9 + 2) / 5 + 32;
}

std::string DegreesText(std::int32_t degrees, bool fahrenheit) {
    return std::to_string(degrees) + (fahrenheit ? " \u00B0F" : " \u00B0C");
}

std::string VoltsText(std::int32_t centivolts) {
    return FixedText(centivolts / 100.0, 2) + " V";
}

std::string SummaryText(const RunSummary& summary) {
    return TimeText(summary.duration_s) + ", " + std::to_string(summary.capacity_mah) + " mAh, " +
           FixedText(summary.energy_wh, 2) + " Wh";
}

bool Valid(int channel) noexcept {
    return channel >= 0 && channel < kAlertChannels;
}

}  // namespace

// Any call that is not clear restarts the clear time. The fire check comes before the re-arm, so a
// latch re-armed on this call can fire only on a later one; with a settle of 0, the first clear
// call re-arms it. A call that is neither active nor clear, in the band between threshold and
// hysteresis, changes nothing.
bool AlertMonitor::Latch::Update(bool active, bool clear, std::chrono::milliseconds now,
                                 std::chrono::milliseconds settle) noexcept {
    if (!clear) {
        ClearSince = std::chrono::milliseconds{-1};
    } else if (ClearSince.count() < 0) {
        ClearSince = now;
    }
    if (Armed && active) {
        Armed = false;
        return true;
    }
    if (!Armed && clear && now - ClearSince >= settle) {
        Armed = true;
    }
    return false;
}

AlertMonitor::AlertMonitor(const LocalClock& clock, AlertSettings settings)
    : clock_(clock), settings_(settings) {}

// The returned reference points into events_ and holds only until the next event is added, so
// callers fill it at once; channel must already be valid, since it indexes channels_ directly.
AlertEvent& AlertMonitor::Add(int channel, AlertKind kind, std::string text) {
    AlertEvent& event = events_.emplace_back();
    event.Id = nextId_++;
    event.Channel = channel;
    event.Kind = kind;
    event.When = clock_.Now();
    event.RunTitle = channels_[static_cast<std::size_t>(channel)].Title;
    event.Text = std::move(text);
    return event;
}

// The link is checked before the channel, so any frame, even one for an unknown channel, counts as
// the link being up.
void AlertMonitor::Reading(int channel, const AlertReading& reading,
                           std::chrono::milliseconds now) {
    WatchLink(now);
    if (!Valid(channel)) {
        return;
    }
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    WatchStatus3(channel, ch, reading, now);
    if (ch.Recording) {
        WatchTemperature(channel, ch, reading, now);
        WatchCells(channel, ch, reading, now);
    }
}

// The first frame after an outage starts the link-up time and adds link-back only for channels
// whose link-lost event RunEnded has already added.
void AlertMonitor::WatchLink(std::chrono::milliseconds now) {
    if (linkDown_) {
        linkDown_ = false;
        linkUpSince_ = now;
        for (int channel = 0; channel < kAlertChannels; ++channel) {
            Channel& ch = channels_[static_cast<std::size_t>(channel)];
            if (ch.LinkLostTold) {
                ch.LinkLostTold = false;
                Add(channel, AlertKind::LinkBack, "Link back: the charger is sending again");
            }
        }
    }
    if (!linkArmed_ && now - linkUpSince_ >= kLinkRearmAfter) {
        linkArmed_ = true;
    }
}

void AlertMonitor::WatchStatus3(int channel, Channel& ch, const AlertReading& reading,
                                std::chrono::milliseconds now) {
    const bool reported = reading.Status == 3;
    // With the setting off, the latch stays armed, so turning the setting on while status 3 holds
    // fires on the next frame.
    if (ch.Status3.Update(reported && settings_.Status3, !reported, now, kStatus3RearmAfter)) {
        AlertEvent& event = Add(channel, AlertKind::Status3, "The charger reports status 3");
        event.Value = reading.Status;
    }
}

void AlertMonitor::WatchTemperature(int channel, Channel& ch, const AlertReading& reading,
                                    std::chrono::milliseconds now) {
    // 1075 means 75 °F; a negative value leaves a remainder of 0 or below and is dropped with the
    // others outside 1..250.
    const bool fahrenheit = reading.Temperature >= kFahrenheitFlag;
    const std::int32_t degrees = reading.Temperature % kFahrenheitFlag;
    if (degrees <= 0 || degrees > kMaxPlausibleDegrees) {
        return;
    }
    // The charger's own limit is in the unit it reports in.
    const bool chargerLimit =
        reading.TemperatureLimit > 0 && reading.TemperatureLimit <= kMaxPlausibleDegrees;
    // The setting is kept in °C and is converted only when the reading is Fahrenheit and the
    // charger gives no limit in 1..250.
    const std::int32_t threshold = chargerLimit ? reading.TemperatureLimit
                                   : fahrenheit ? CelsiusToFahrenheit(settings_.TemperatureC)
                                                : settings_.TemperatureC;
    const std::int32_t hysteresis = fahrenheit ? kFahrenheitHysteresis : kTemperatureHysteresisC;
    // A limit of 50 °C fires at 50 and re-arms on the first frame at 48 or below; 49 neither fires
    // nor re-arms.
    if (ch.Temperature.Update(settings_.Temperature && degrees >= threshold,
                              degrees < threshold - hysteresis, now,
                              std::chrono::milliseconds{0})) {
        AlertEvent& event = Add(channel, AlertKind::Temperature,
                                "Temperature " + DegreesText(degrees, fahrenheit) + ", limit " +
                                    DegreesText(threshold, fahrenheit));
        event.Value = degrees;
        event.Threshold = threshold;
        event.Fahrenheit = fahrenheit;
    }
}

void AlertMonitor::WatchCells(int channel, Channel& ch, const AlertReading& reading,
                              std::chrono::milliseconds now) {
    // A rejected frame returns before any latch update, so every cell latch and its clear time
    // stay as they were.
    std::uint32_t present = 0;
    for (std::size_t c = 0; c < kCellCount; ++c) {
        const std::int16_t v = reading.Cells[c];
        const std::uint32_t bit = 1U << c;
        // A cell that read before and reads 0 now, or a voltage no cell has: a damaged frame.
        if (v < 0 || v > kMaxPlausibleCell || (v == 0 && (ch.UsedCells & bit) != 0)) {
            return;
        }
        if (v > 0) {
            present |= bit;
        }
    }
    ch.UsedCells |= present;
    if (present == 0) {
        return;
    }
    std::size_t highCell = 0;
    std::size_t lowCell = 0;
    for (std::size_t c = 0; c < kCellCount; ++c) {
        if ((present & (1U << c)) == 0) {
            continue;
        }
        // Index 0 starts as a placeholder that the first present cell replaces; ties keep the
        // lower-numbered cell.
        if ((present & (1U << highCell)) == 0 || reading.Cells[c] > reading.Cells[highCell]) {
            highCell = c;
        }
        if ((present & (1U << lowCell)) == 0 || reading.Cells[c] < reading.Cells[lowCell]) {
            lowCell = c;
        }
    }
    const std::int32_t high = reading.Cells[highCell];
    const std::int32_t low = reading.Cells[lowCell];
    const std::int32_t digits = kCellHysteresisMv / kMvPerCellDigit;
    const bool on = settings_.Cells;

    const std::int32_t full = FullChargeVoltage(reading.BatteryType);
    const std::int32_t tolerance = kCellToleranceDigits;
    // With a full-charge voltage of 420, 423 fires, 421 and 422 do nothing, and the latch re-arms
    // after 418 or less has held for 5 s.
    if (ch.CellHigh.Update(on && high > full + tolerance, high < full - digits, now,
                           kCellRearmAfter)) {
        AlertEvent& event = Add(channel, AlertKind::CellHigh,
                                "Cell " + std::to_string(highCell + 1) + " at " + VoltsText(high) +
                                    ", above full charge " + VoltsText(full));
        event.Value = high;
        event.Threshold = full;
        event.Cell = static_cast<int>(highCell) + 1;
    }
    // Types whose floor is 0 get no low-cell alert. With a floor of 300, 297 fires, and the latch
    // re-arms after 302 or more has held for 5 s.
    if (const std::int32_t floor = CellFloorVoltage(reading.BatteryType); floor > 0) {
        const bool below = low < floor - tolerance;
        if (ch.CellLow.Update(on && below, low > floor + digits, now, kCellRearmAfter)) {
            AlertEvent& event = Add(channel, AlertKind::CellLow,
                                    "Cell " + std::to_string(lowCell + 1) + " at " +
                                        VoltsText(low) + ", below " + VoltsText(floor));
            event.Value = low;
            event.Threshold = floor;
            event.Cell = static_cast<int>(lowCell) + 1;
        }
    }
    const std::int32_t limit = settings_.CellSpreadMv;
    // With only one present cell, or all present cells equal, highCell and lowCell are the same
    // index and no spread is judged.
    if (IsLithiumType(reading.BatteryType) && limit > 0 && highCell != lowCell) {
        // With a limit of 30 mV, cells at 415 and 411 give 40 mV and fire; the latch re-arms after
        // 10 mV or less has held for 5 s.
        const std::int32_t spread = (high - low) * kMvPerCellDigit;
        if (ch.CellSpread.Update(on && spread > limit, spread < limit - kCellHysteresisMv, now,
                                 kCellRearmAfter)) {
            AlertEvent& event = Add(channel, AlertKind::CellSpread,
                                    "Cells " + std::to_string(spread) + " mV apart (cell " +
                                        std::to_string(lowCell + 1) + " lowest), more than " +
                                        std::to_string(limit) + " mV");
            event.Value = spread;
            event.Threshold = limit;
            event.Cell = static_cast<int>(lowCell) + 1;
        }
    }
}

// Only per-run state resets: a latch that fired in the last run and never cleared stays disarmed.
void AlertMonitor::RunStarted(int channel, std::string_view title) {
    if (!Valid(channel)) {
        return;
    }
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    ch.Recording = true;
    ch.Title = title;
    ch.UsedCells = 0;
    ch.LinkLostInRun = false;
}

// Only the first call of an outage acts. The link alert is disarmed after the loop, so every
// channel recording at that moment is marked.
void AlertMonitor::LinkLost(std::chrono::milliseconds /*now*/) {
    if (linkDown_) {
        return;
    }
    linkDown_ = true;
    bool told = false;
    for (Channel& ch : channels_) {
        if (ch.Recording && linkArmed_ && settings_.LinkLost) {
            ch.LinkLostInRun = true;
            told = true;
        }
    }
    if (told) {
        linkArmed_ = false;
    }
}

void AlertMonitor::RunEnded(int channel, const RunSummary& summary) {
    const bool fahrenheit = summary.temperature_unit == "F";
    if (!Valid(channel)) {
        return;
    }
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    if (!ch.Recording) {
        return;
    }
    // A run whose link came back before its end still gets the link-lost event, but it counts as
    // ended idle.
    const RunEndCause cause = linkDown_ ? RunEndCause::LinkLost : RunEndCause::Idle;
    bool told = false;
    // The link-lost alert waits for the run's end so that it can say what the run held.
    if (ch.LinkLostInRun) {
        AlertEvent& event = Add(channel, AlertKind::LinkLost,
                                "Link lost during the run; it ended after " + SummaryText(summary));
        event.Summary = summary;
        event.Fahrenheit = fahrenheit;
        event.EndedBy = RunEndCause::LinkLost;
        ch.LinkLostInRun = false;
        ch.LinkLostTold = true;
        told = true;
    }
    // Marked ToldByLinkLost when a link-lost event came just before, so NoticeOf skips it; the
    // link-lost event is added even when this setting is off.
    if (settings_.RunEnded) {
        AlertEvent& event = Add(
            channel, AlertKind::RunEnded,
            (cause == RunEndCause::LinkLost ? "Run ended, link lost, after " : "Run ended after ") +
                SummaryText(summary));
        event.Summary = summary;
        event.Fahrenheit = fahrenheit;
        event.EndedBy = cause;
        event.ToldByLinkLost = told;
    }
    // Cleared only after the events so that Add copies the run's title into them.
    ch.Recording = false;
    ch.Title.clear();
}

std::vector<AlertEvent> AlertMonitor::TakeEvents() {
    return std::exchange(events_, {});
}

}  // namespace volt
