/*
 * Reads charger values from a masked copy of a frame, each value being base-100 digits, one per
 * byte, at the layout's fixed positions. DecodeFrameBytes picks the layout by length, copies and
 * masks, then reads both channels or the single one; a failure in any channel turns the whole
 * result into an empty Rejected frame.
 */
#include "monitor/decode_frame_bytes.h"

#include <algorithm>

namespace volt {
namespace {

using Work = std::array<std::uint8_t, kFrameWorkBytes>;

// Two base-100 digits: bytes 3 and 75 give 375; after masking a pair reaches at most 127 x 100 +
// 127 = 12827.
constexpr std::int32_t Pair(const Work& b, std::size_t p) noexcept {
    return b[p] * 100 + b[p + 1];
}

// Three base-100 digits: bytes 1, 2 and 34 give 10234.
constexpr std::int32_t Triple(const Work& b, std::size_t p) noexcept {
    return b[p] * 10000 + b[p + 1] * 100 + b[p + 2];
}

// Every value is at most 127 x 100 + 127 (pair) or 1282827 (triple): the narrowing is exact.
constexpr std::int16_t Short(std::int32_t value) noexcept {
    return static_cast<std::int16_t>(value);
}

// Checked on the int32 values before they are narrowed to uint8_t, so an out-of-range
// single-channel product is rejected rather than truncated.
bool InModel(std::int32_t status, std::int32_t batteryType) noexcept {
    return status >= 0 && status <= kMaxStatus && batteryType >= 0 &&
           batteryType <= kMaxBatteryType;
}

bool ReadTwoChannel(const Work& b, std::size_t base, ChannelReading& out) noexcept {
    namespace pos = two_channel;
    const std::int32_t status = b[base + pos::kStatus];
    const std::int32_t batteryType = b[base + pos::kBatteryType];
    // On failure `out` is left as it was; the caller throws the result away.
    if (!InModel(status, batteryType)) {
        return false;
    }
    out.Status = static_cast<std::uint8_t>(status);
    out.BatteryType = static_cast<std::uint8_t>(batteryType);
    out.InputVoltage = Short(Pair(b, base + pos::kInputVoltage));
    out.Capacity = Triple(b, base + pos::kCapacity);
    out.Current = Pair(b, base + pos::kCurrent);
    out.Voltage = Pair(b, base + pos::kVoltage);
    out.Temperature = Pair(b, base + pos::kTemperature);
    for (std::size_t cell = 0; cell < kCellCount; ++cell) {
        out.Cells[cell] = Short(Pair(b, base + pos::kCells[cell]));
    }
    // The temperature limit is a single byte, not a pair.
    out.TemperatureLimit = Short(b[base + pos::kTemperatureLimit]);
    out.ExtraLimit = Short(Pair(b, base + pos::kExtraLimit));
    out.CapacityLimit = Triple(b, base + pos::kCapacityLimit);
    out.VoltageLimit = Short(Pair(b, base + pos::kVoltageLimit));
    return true;
}

bool ReadSingleChannel(const Work& b, ChannelReading& out) noexcept {
    namespace pos = single_channel;
    // The product reaches 16256, far outside the model, on a garbled frame.
    const std::int32_t status = (b[pos::kStatusBase] + 1) * b[pos::kStatusFactor];
    const std::int32_t batteryType = b[pos::kBatteryType];
    if (!InModel(status, batteryType)) {
        return false;
    }
    out.Status = static_cast<std::uint8_t>(status);
    out.BatteryType = static_cast<std::uint8_t>(batteryType);
    out.Current = Pair(b, pos::kCurrent);
    out.Voltage = Pair(b, pos::kVoltage);
    out.Temperature = Pair(b, pos::kTemperature);
    out.InputVoltage = Short(Pair(b, pos::kInputVoltage));
    // Capacity is a pair in this layout, so it tops out at 12827 mAh, unlike the two-channel
    // triple.
    out.Capacity = Pair(b, pos::kCapacity);
    for (std::size_t cell = 0; cell < kCellCount; ++cell) {
        out.Cells[cell] = Short(Pair(b, pos::kFirstCell + 2 * cell));
    }
    out.TemperatureLimit = Short(b[pos::kTemperatureLimit]);
    out.CapacityLimit = Pair(b, pos::kCapacityLimit);
    // The single-channel layout has no slots for these two limits.
    out.ExtraLimit = 0;
    out.VoltageLimit = 0;
    return true;
}

}  // namespace

DecodedFrame DecodeFrameBytes(std::span<const std::uint8_t> frame, bool oldLayoutEnabled) noexcept {
    DecodedFrame result;
    result.Layout = SelectFrameLayout(frame.size(), oldLayoutEnabled);
    if (result.Layout == FrameLayout::Ignored) {
        return result;
    }
    // The framing never delivers more than 1024 bytes; of a longer frame only the first 1024 are
    // looked at, which holds every position either layout reads.
    Work work;
    const std::size_t copied = std::min(frame.size(), work.size());
    std::copy_n(frame.begin(), copied, work.begin());
    // Byte 0 and the last kUnmaskedTailBytes bytes keep bit 7; the cap at `copied` keeps the loop
    // inside the work buffer for a frame longer than 1024 bytes.
    const std::size_t maskEnd = std::min(frame.size() - kUnmaskedTailBytes, copied);
    for (std::size_t i = 1; i < maskEnd; ++i) {
        work[i] &= kPayloadMask;
    }

    bool ok = false;
    if (result.Layout == FrameLayout::TwoChannel) {
        // && stops at the first bad channel; either way a partly filled result is discarded below.
        ok = ReadTwoChannel(work, 0, result.Channels[0]) &&
             ReadTwoChannel(work, two_channel::kStride, result.Channels[1]);
        result.ChannelCount = 2;
    } else {
        ok = ReadSingleChannel(work, result.Channels[0]);
        result.ChannelCount = 1;
    }
    if (!ok) {
        // Resetting drops every reading and sets ChannelCount back to 0, so callers see Rejected
        // with no channels.
        result = DecodedFrame{};
        result.Layout = FrameLayout::Rejected;
    }
    return result;
}

}  // namespace volt
