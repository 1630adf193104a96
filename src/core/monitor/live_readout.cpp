/*
 * Keeps the value gauges' ranges and needles, a time gauge and the cell bars across refreshes, and
 * turns readings into looks the panel paints. Every value gauge passes through Show, which grows
 * the range with AutoScale before storing the needle, so Look returns the grown scale.
 * ChannelValues and CursorValues both feed the four channel gauges through ShowChannel, and only
 * InputVoltage updates the fifth.
 */
#include "monitor/live_readout.h"

#include <utility>

#include "common/time_text.h"
#include "monitor/run_tracker.h"

namespace volt {

LiveReadout::LiveReadout(std::string decimalSeparator) : separator_(std::move(decimalSeparator)) {
    for (std::size_t i = 0; i < kValueGaugeCount; ++i) {
        // Each gauge starts at its settings' start scale, so a Look before any Show paints that
        // range with a needle of 0.
        ranges_[i] = StartRange(kValueGaugeSettings[i]);
    }
}

GaugeReadout LiveReadout::Show(ValueGauge gauge, const ValueReading& reading) {
    const auto i = static_cast<std::size_t>(gauge);
    ranges_[i] = AutoScale(ranges_[i], kValueGaugeSettings[i], reading.Needle);
    needles_[i] = reading.Needle;
    return {Look(gauge), reading.Label};
}

ChannelGauges LiveReadout::ShowChannel(std::int32_t voltage, const ValueReading& current,
                                       std::int32_t capacity, std::int32_t temperature) {
    // The braced list runs the four Show calls left to right, Voltage to Temperature, in
    // ValueGauge order.
    return {Show(ValueGauge::Voltage, VoltageReading(voltage, separator_)),
            Show(ValueGauge::Current, current),
            Show(ValueGauge::Capacity, CapacityReading(capacity)),
            Show(ValueGauge::Temperature, TemperatureReading(temperature))};
}

ChannelValuesLook LiveReadout::ChannelValues(const RunTracker& tracker,
                                             const BatteryTypeNames& names) {
    ChannelValuesLook look;
    for (int channel = 0; channel < kChannelCount; ++channel) {
        look.StatusBoxes[static_cast<std::size_t>(channel)] =
            ChannelStatusBox(tracker.Channel(channel), names);
    }
    // Only the selected channel feeds the gauges; the other channel appears in its status box
    // alone.
    const ChannelState& selected = tracker.Channel(tracker.SelectedChannel());
    look.Gauges = ShowChannel(selected.Voltage, CurrentReading(selected.Current, separator_),
                              selected.Capacity, selected.Temperature);
    return look;
}

CursorValuesLook LiveReadout::CursorValues(std::uint8_t status, std::uint8_t batteryType,
                                           std::int32_t voltage, std::int32_t currentMilliamps,
                                           std::int32_t capacity, std::int32_t temperature,
                                           const BatteryTypeNames& names) {
    CursorValuesLook look;
    look.Status = StatusTexts(status, batteryType, names);
    look.Gauges = ShowChannel(voltage, CursorCurrentReading(currentMilliamps, separator_), capacity,
                              temperature);
    return look;
}

GaugeReadout LiveReadout::InputVoltage(std::int16_t inputVoltage) {
    return Show(ValueGauge::InputVoltage, VoltageReading(inputVoltage, separator_));
}

GaugeReadout LiveReadout::ElapsedTime(std::int32_t seconds) {
    // The range is set first so that the returned look already carries it.
    timeGauge_.SetTimeGaugeRange(seconds);
    return {timeGauge_.Look(), TimeText(seconds)};
}

std::array<CellBarLook, kCellCount> LiveReadout::Cells(const CellVoltages& cells) {
    // The levels are stored before the looks are built, so CellLooks later returns the same looks
    // without new cells.
    cellBars_.SetCells(cells);
    return cellBars_.Looks(separator_);
}

GaugeLook LiveReadout::Look(ValueGauge gauge) const {
    const auto i = static_cast<std::size_t>(gauge);
    return ValueGaugeLook(kValueGaugeSettings[i], ranges_[i], static_cast<double>(needles_[i]));
}

}  // namespace volt
