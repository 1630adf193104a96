#pragma once
// The live readout across the top of the main window. It keeps what the instruments remember
// between refreshes (the grown gauge scales, the time gauge's range and needle, the cell bars'
// levels and last battery type) and turns the run tracker's state, or a recorded sample under a
// graph cursor, into the looks the panel paints.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/battery_type_names.h"
#include "monitor/cell_bars.h"
#include "monitor/channel_reading.h"
#include "monitor/channel_state.h"
#include "monitor/gauge_look.h"
#include "monitor/gauge_scale.h"
#include "monitor/readout_values.h"
#include "monitor/status_box.h"
#include "monitor/time_gauge.h"

namespace volt {

class RunTracker;

// A gauge with the text of its value label (UTF-8).
struct GaugeReadout {
    GaugeLook Gauge;
    std::string Label;

    friend bool operator==(const GaugeReadout&, const GaugeReadout&) = default;
};

// The four gauges that follow the selected channel, in the order of ValueGauge.
inline constexpr std::size_t kChannelGaugeCount = 4;
using ChannelGauges = std::array<GaugeReadout, kChannelGaugeCount>;

struct ChannelValuesLook {
    std::array<StatusBoxLook, kChannelCount> StatusBoxes;  // lbStatus0/lbBatType0, ...1
    ChannelGauges Gauges;
};

struct CursorValuesLook {
    StatusBoxLook Status;  // lbStatus/lbBatType, never coloured
    ChannelGauges Gauges;
};

class LiveReadout {
  public:
    // The separator is the user's decimal separator, UTF-8.
    explicit LiveReadout(std::string decimalSeparator);

    // Both status boxes and the selected channel's four gauges. The caller then applies the
    // selected channel's battery type to the cell bars (SetCellBarType).
    [[nodiscard]] ChannelValuesLook ChannelValues(const RunTracker& tracker,
                                                  const BatteryTypeNames& names);

    // A recorded sample: current in mA, temperature with the +1000 Fahrenheit rule. The caller
    // then applies its battery type to the cell bars.
    [[nodiscard]] CursorValuesLook CursorValues(std::uint8_t status, std::uint8_t batteryType,
                                                std::int32_t voltage, std::int32_t currentMilliamps,
                                                std::int32_t capacity, std::int32_t temperature,
                                                const BatteryTypeNames& names);

    // Channel 1's input voltage in 1/100 V.
    [[nodiscard]] GaugeReadout InputVoltage(std::int16_t inputVoltage);

    // glDuration's text and the time gauge after SetTimeGaugeRange.
    [[nodiscard]] GaugeReadout ElapsedTime(std::int32_t seconds);

    // True when the bars' second level changed and they need repainting.
    bool SetCellBarType(std::uint8_t batteryType) noexcept {
        return cellBars_.SetCellBarType(batteryType);
    }
    [[nodiscard]] std::array<CellBarLook, kCellCount> Cells(const CellVoltages& cells);
    [[nodiscard]] std::array<CellBarLook, kCellCount> CellLooks() const {
        return cellBars_.Looks(separator_);
    }

    // A gauge as it stands, for the first paint.
    [[nodiscard]] GaugeLook Look(ValueGauge gauge) const;
    [[nodiscard]] GaugeLook TimeLook() const { return timeGauge_.Look(); }
    [[nodiscard]] const CellBars& Bars() const noexcept { return cellBars_; }

  private:
    // Grows the gauge's scale for the reading and sets its needle.
    [[nodiscard]] GaugeReadout Show(ValueGauge gauge, const ValueReading& reading);
    [[nodiscard]] ChannelGauges ShowChannel(std::int32_t voltage, const ValueReading& current,
                                            std::int32_t capacity, std::int32_t temperature);

    std::string separator_;
    std::array<GaugeRange, kValueGaugeCount> ranges_{};
    std::array<std::int64_t, kValueGaugeCount> needles_{};
    TimeGauge timeGauge_;
    CellBars cellBars_;
};

}  // namespace volt
