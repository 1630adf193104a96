/*
 * Turns scenario measurements into the bytes of one charger frame per call. Next derives wall time
 * from its call count and the interval, advances the scenario by wall time times speed, and
 * measures. It then applies the optional faults before and after ToReading clamps values to what
 * the frame carries. Any stray bytes go in front of the encoded frame. The counter k_ is the only
 * clock, so frames stay evenly spaced in wall time however late the caller asks for them.
 */
#include "sim_frames.h"

#include <algorithm>
#include <cmath>

#include "link/frame_scanner.h"
#include "monitor/frame_encoder.h"

namespace volt::sim {
namespace {

// 12827, the ceiling for every value ToReading passes through Pair.
constexpr int kMaxPair = 127 * 100 + 127;  // what two payload bytes carry
constexpr std::size_t kBit7Every = 3;
constexpr std::uint32_t kMaxStrayBytes = 6;
// Fahrenheit readings carry 1000 plus the degrees: 25 C becomes 77 F, reported as 1077.
constexpr int kFahrenheitFlag = 1000;
// At HeatAt + 3 s channel 0 reads at least 49 C; from HeatAt + 10 s on it reads at least 56 C.
constexpr double kHeatFromC = 46;  // the heat fault's ramp, 1 degree C per wall second
constexpr double kHeatToC = 56;
// At CellDriftAt + 2.5 s the cell reads 2 digits low; from +6 s on it reads 6 digits (60 mV) low.
constexpr double kDriftPerSecond = 1;  // cell digits (10 mV) per wall second
constexpr double kDriftMost = 6;       // 60 mV

int Pair(int value) {
    return std::clamp(value, 0, kMaxPair);
}

}  // namespace

// Every value is clamped to 0..12827, except the limit temperature, clamped to 0..127. The
// Fahrenheit temperature skips the clamp.
ChannelReading ToReading(const ChannelMeasurement& m, bool fahrenheit) {
    ChannelReading r;
    r.Status = static_cast<std::uint8_t>(m.Status);
    r.BatteryType = static_cast<std::uint8_t>(m.BatteryType);
    r.Voltage = Pair(m.Voltage);
    r.Current = Pair(m.Current);
    r.Capacity = Pair(m.Capacity);
    r.Temperature = fahrenheit ? kFahrenheitFlag +
                                     static_cast<int>(std::lround(m.TemperatureC * 9.0 / 5.0 + 32))
                               : Pair(m.TemperatureC);
    for (std::size_t i = 0; i < r.Cells.size(); ++i) {
        r.Cells[i] = static_cast<std::int16_t>(Pair(m.Cells[i]));
    }
    r.InputVoltage = static_cast<std::int16_t>(Pair(m.InputVoltage));
    r.VoltageLimit = static_cast<std::int16_t>(Pair(m.VoltageLimit));
    r.CapacityLimit = Pair(m.CapacityLimit);
    r.TemperatureLimit = static_cast<std::int16_t>(std::clamp(m.TemperatureLimit, 0, 127));
    return r;
}

FrameSource::FrameSource(const SimOptions& options)
    : options_(options),
      scenario_(options.Scenario, options.Seed, options.FadePercent),
      stray_(options.Seed + 1) {}

SimFrame FrameSource::Next() {
    // Uses k_ before the increment, so the first frame is at 0 s. With a 500 ms interval the
    // fourth frame is at 1.5 s; at speed 10 the scenario is then at 15 s.
    const double wallSeconds = static_cast<double>(k_) * options_.IntervalMs / 1000.0;
    // With flapping, every odd-numbered frame reports both channels idle.
    const bool flappedIdle = options_.Flap && k_ % 2 == 1;
    ++k_;
    scenario_.AdvanceTo(wallSeconds * options_.Speed);
    ChargerMeasurement m = scenario_.Measure();
    if (options_.HeatAt && wallSeconds >= *options_.HeatAt) {
        const double heat = std::min(kHeatToC, kHeatFromC + (wallSeconds - *options_.HeatAt));
        // The ramp only raises the temperature: a pack already hotter keeps its own reading. The
        // cast truncates fractional degrees.
        m[0].TemperatureC = std::max(m[0].TemperatureC, static_cast<int>(heat));
    }
    // Applies only while cell 2 has a reading, which means a pack with a balance lead. The floor
    // of 1 keeps the drifted cell from reading as absent.
    if (options_.CellDriftAt && wallSeconds >= *options_.CellDriftAt && m[0].Cells[1] > 0) {
        const double drift =
            std::min(kDriftMost, kDriftPerSecond * (wallSeconds - *options_.CellDriftAt));
        m[0].Cells[1] = std::max(1, m[0].Cells[1] - static_cast<int>(drift));
    }

    SimFrame frame;
    for (std::size_t c = 0; c < 2; ++c) {
        frame.Readings[c] = ToReading(m[c], options_.Fahrenheit);
    }
    // Applied after ToReading, to channel 0 only; flapping below still overrides it on odd frames.
    if (options_.Status3At && wallSeconds >= *options_.Status3At) {
        frame.Readings[0].Status = 3;
    }
    if (flappedIdle) {
        for (ChannelReading& reading : frame.Readings) {
            reading.Status = 0;
        }
    }

    if (options_.Noise) {
        // Gives 1 to 6 stray bytes per frame.
        const std::uint32_t count = 1 + stray_() % kMaxStrayBytes;
        for (std::uint32_t i = 0; i < count; ++i) {
            auto byte = static_cast<std::uint8_t>(stray_());
            // A stray brace would open or close a frame: bytes between frames carry none.
            if (byte == FrameScanner::kFrameStart || byte == FrameScanner::kFrameEnd) {
                byte = '.';
            }
            frame.Bytes.push_back(byte);
        }
    }
    FrameEncodeOptions encode;
    encode.HighBitEvery = options_.Bit7 ? kBit7Every : 0;
    const std::vector<std::uint8_t> bytes =
        options_.Layout == FrameLayoutChoice::Single
            ? EncodeSingleChannelFrame(frame.Readings[0], encode)
            : EncodeTwoChannelFrame(frame.Readings[0], frame.Readings[1], encode);
    frame.Bytes.insert(frame.Bytes.end(), bytes.begin(), bytes.end());
    return frame;
}

}  // namespace volt::sim
