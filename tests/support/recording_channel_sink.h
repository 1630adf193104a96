/*
 * A test double that is both a channel sink and a link-lost sink. Each sink call first appends a
 * text entry to Calls, then keeps its arguments in InputVoltages or in the per-channel Readings. A
 * test can therefore check the order of the calls and also the state they left. LinkLost passes
 * this same object to ResetChannels. Reading merges the two arrays into one ChannelReading.
 */
#pragma once
// A ChannelSink that records every call in order and keeps what a channel would hold.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/link_lost_sink.h"
#include "monitor/channel_reading.h"
#include "monitor/channel_reset.h"
#include "monitor/channel_sink.h"

namespace volt::test {

class RecordingChannelSink : public ChannelSink, public LinkLostSink {
  public:
    // A lost link resets the channels, as the run tracker does.
    void LinkLost() override { ResetChannels(*this); }
    void SetInputVoltages(std::int16_t channel1, std::int16_t channel2) override {
        Calls.push_back("SetInputVoltages(" + std::to_string(channel1) + "," +
                        std::to_string(channel2) + ")");
        InputVoltages = {channel1, channel2};
    }
    [[nodiscard]] std::int16_t InputVoltage(int channel) const override {
        // at() throws std::out_of_range for a channel outside 0..1 instead of reading past the
        // array.
        return InputVoltages.at(static_cast<std::size_t>(channel));
    }
    void UpdateChannelStatus(int channel, std::uint8_t Status, std::uint8_t BatteryType,
                             std::int32_t Voltage, std::int32_t Current, std::int32_t Capacity,
                             std::int32_t Temperature) override {
        Calls.push_back("UpdateChannelStatus(" + std::to_string(channel) + ")");
        // The channel is a 0-based index into Readings. Only these six fields change, so limits
        // and cells set by the other calls stay as they were.
        ChannelReading& r = Readings.at(static_cast<std::size_t>(channel));
        r.Status = Status;
        r.BatteryType = BatteryType;
        r.Voltage = Voltage;
        r.Current = Current;
        r.Capacity = Capacity;
        r.Temperature = Temperature;
    }
    void UpdateChannelCells(int channel, const CellVoltages& cells) override {
        Calls.push_back("UpdateChannelCells(" + std::to_string(channel) + ")");
        // The cell voltages are replaced as a whole array.
        Readings.at(static_cast<std::size_t>(channel)).Cells = cells;
    }
    void StoreChannelLimits(int channel, std::int16_t VoltageLimit, std::int32_t CapacityLimit,
                            std::int16_t TemperatureLimit, std::int16_t ExtraLimit) override {
        Calls.push_back("StoreChannelLimits(" + std::to_string(channel) + ")");
        ChannelReading& r = Readings.at(static_cast<std::size_t>(channel));
        r.VoltageLimit = VoltageLimit;
        r.CapacityLimit = CapacityLimit;
        r.TemperatureLimit = TemperatureLimit;
        r.ExtraLimit = ExtraLimit;
    }
    void ShowChannel2(bool visible) override {
        // Only the call is recorded; no state is kept for the visibility.
        Calls.push_back(visible ? "ShowChannel2(true)" : "ShowChannel2(false)");
    }

    // The reading of a channel as the calls left it, InputVoltage included.
    [[nodiscard]] ChannelReading Reading(int channel) const {
        // A copy, so the caller cannot change the recorded state. InputVoltage is filled in from
        // the separate array because SetInputVoltages sets both channels in one call.
        ChannelReading r = Readings.at(static_cast<std::size_t>(channel));
        r.InputVoltage = InputVoltage(channel);
        return r;
    }

    // One entry per sink call, in call order. Only SetInputVoltages and ShowChannel2 record their
    // values; the others record just the channel.
    std::vector<std::string> Calls;
    std::array<std::int16_t, 2> InputVoltages{};
    std::array<ChannelReading, 2> Readings{};
};

}  // namespace volt::test
