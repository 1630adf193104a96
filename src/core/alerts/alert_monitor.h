#pragma once
// Decides the alerts of both channels from what the monitor already has: each channel's reading
// of every frame, the runs' starts and ends, and the lost link. Each condition has a latch: it
// fires on the frame the condition starts and re-arms only after the condition has been clear
// beyond a hysteresis (1 °C, 10 mV) or for a time (the link up 5 s, status 3 gone 5 s), so noise
// of one digit around a threshold never fires twice. A cell's condition must also stay clear for
// 5 s: a spread is the difference of two readings, each a digit either side, and dips below the
// hysteresis for a frame while a cell drifts away. A cell counts as out of range only beyond its
// limit by more than 20 mV: at the end of a charge a LiPo cell reads 4.21 V, now and then 4.22 V. A
// reading that cannot be true (a used cell at 0, a temperature of 0, values beyond what a charger
// measures) decides nothing. Temperature and cells are watched while the channel records; status 3
// at any time. GUI thread, no I/O.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "alerts/alert_event.h"
#include "alerts/alert_settings.h"
#include "common/cell_count.h"

namespace volt {

class LocalClock;

// One channel's values from one frame, as run tracking keeps them.
struct AlertReading {
    std::uint8_t Status = 0;
    std::uint8_t BatteryType = 0;
    std::int32_t Temperature = 0;  // degrees; 1000 or more: Fahrenheit, degrees = value mod 1000
    std::int16_t TemperatureLimit = 0;  // the charger's own, 0 when it reports none
    CellVoltages Cells{};               // 1/100 V
};

inline constexpr int kAlertChannels = 2;
inline constexpr std::int32_t kTemperatureHysteresisC = 1;
inline constexpr std::int32_t kCellHysteresisMv = 10;
inline constexpr std::chrono::milliseconds kLinkRearmAfter{5000};  // link up this long
inline constexpr std::chrono::milliseconds kStatus3RearmAfter{5000};
inline constexpr std::chrono::milliseconds kCellRearmAfter{5000};

class AlertMonitor {
  public:
    // The clock stamps the events; it must outlive the monitor.
    explicit AlertMonitor(const LocalClock& clock, AlertSettings settings = {});

    void SetSettings(const AlertSettings& settings) noexcept { settings_ = settings; }
    [[nodiscard]] const AlertSettings& Settings() const noexcept { return settings_; }

    // `now` is a steady time (any origin) for the latches that need the clear to last.
    void Reading(int channel, const AlertReading& reading, std::chrono::milliseconds now);
    void RunStarted(int channel, std::string_view title);
    // The run's end; while the link is down it ended because the link was lost.
    void RunEnded(int channel, const RunSummary& summary);
    // The charger stopped sending for longer than the link's timeout; the runs end next.
    void LinkLost(std::chrono::milliseconds now);

    // The events decided since the last call, oldest first.
    [[nodiscard]] std::vector<AlertEvent> TakeEvents();

  private:
    // A condition that fires once per crossing.
    struct Latch {
        bool Armed = true;
        std::chrono::milliseconds ClearSince{-1};  // -1: not clear
        // True when the condition starts; re-arms once `clear` has held for `settle`.
        bool Update(bool active, bool clear, std::chrono::milliseconds now,
                    std::chrono::milliseconds settle) noexcept;
    };
    struct Channel {
        bool Recording = false;
        std::string Title;
        std::uint32_t UsedCells = 0;  // bit c: cell c read above 0 in this run
        Latch Temperature;
        Latch CellHigh;
        Latch CellLow;
        Latch CellSpread;
        Latch Status3;
        bool LinkLostInRun = false;  // the link went while it recorded
        bool LinkLostTold = false;   // a link-lost alert waits for link back
    };

    void WatchTemperature(int channel, Channel& ch, const AlertReading& reading,
                          std::chrono::milliseconds now);
    void WatchCells(int channel, Channel& ch, const AlertReading& reading,
                    std::chrono::milliseconds now);
    void WatchStatus3(int channel, Channel& ch, const AlertReading& reading,
                      std::chrono::milliseconds now);
    void WatchLink(std::chrono::milliseconds now);
    AlertEvent& Add(int channel, AlertKind kind, std::string text);

    const LocalClock& clock_;
    AlertSettings settings_;
    std::array<Channel, kAlertChannels> channels_{};
    bool linkDown_ = false;
    bool linkArmed_ = true;
    std::chrono::milliseconds linkUpSince_{0};
    std::uint64_t nextId_ = 1;
    std::vector<AlertEvent> events_;
};

}  // namespace volt
