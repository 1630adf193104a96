#pragma once
// The JSON payloads Voltdesk publishes: one object each, no spaces, keys in a fixed order, every
// one with "v", the payload version (kPayloadVersion; raised only when a key changes meaning or
// goes away). Values are in SI units, named as the run library's summary names them where they
// overlap (capacity_mah, temperature_unit, end_cell_spread_mv); a value held in hundredths is
// written with exactly two decimals, as the readout shows it.

#include <cstdint>
#include <optional>
#include <string>

#include "alerts/alert_event.h"
#include "common/cell_count.h"
#include "common/local_clock.h"
#include "library/run_summary.h"

namespace volt {

inline constexpr int kPayloadVersion = 1;

// What the readout shows of one linked channel, as plain values.
struct PublishedState {
    int Channel = 0;  // 0: channel 1
    std::uint8_t Status = 0;
    std::string BatteryType;        // UTF-8
    std::int32_t Voltage = 0;       // 1/100 V
    std::int32_t Current = 0;       // 1/100 A
    std::int32_t Capacity = 0;      // mAh
    std::int32_t Temperature = 0;   // degrees; 1000 or more: Fahrenheit, value mod 1000
    std::int32_t InputVoltage = 0;  // 1/100 V
    std::int32_t ElapsedSeconds = 0;
    CellVoltages Cells{};  // 1/100 V
    std::string Title;     // the run's, empty outside one
};

struct PublishedRunStart {
    int Channel = 0;
    std::uint8_t Mode = 0;  // 1 discharge, 2 charge
    std::string BatteryType;
    std::string Title;
    LocalDateTime Start;
};

struct PublishedRunEnd {
    int Channel = 0;
    std::uint8_t Mode = 0;
    std::string BatteryType;
    std::string Title;
    std::string File;  // the run file's name, without its folder
    RunSummary Summary;
};

// "idle", "discharge", "charge", "status3".
[[nodiscard]] std::string_view StatusToken(std::uint8_t status) noexcept;
// "2026-12-13T09:07:05"
[[nodiscard]] std::string TimeStamp(const LocalDateTime& t);
// The used cells: positions 1 to the last one above 0.
[[nodiscard]] std::size_t UsedCellCount(const CellVoltages& cells) noexcept;

[[nodiscard]] std::string StatePayload(const PublishedState& state);
[[nodiscard]] std::string RunStartedPayload(const PublishedRunStart& run);
[[nodiscard]] std::string RunEndedPayload(const PublishedRunEnd& run);
// The summary object alone, with the keys and numbers `volttool summary` prints for a whole run.
[[nodiscard]] std::string SummaryObject(const RunSummary& summary);
[[nodiscard]] std::string AlertPayload(const AlertEvent& event);

}  // namespace volt
