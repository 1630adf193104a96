/*
 * Builds frames that DecodeFrameBytes reads back: each value is range-checked, split into base-100
 * digits at the layout's positions, and bit 7 is then set on chosen payload bytes, the same span
 * the decoder masks again. A value or length out of range throws std::out_of_range instead of
 * being clipped. Two-channel frames take their length from the options; single-channel frames
 * always have kSingleChannelFrame bytes.
 */
#include "monitor/frame_encoder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "monitor/frame_layout.h"

namespace volt {
namespace {

constexpr std::int32_t kByteMax = 127;
// 12827 and 1282827: the largest pair and triple the decoder can read from bytes of at most 127.
constexpr std::int32_t kPairMax = kByteMax * 100 + kByteMax;
constexpr std::int32_t kTripleMax = kByteMax * 10000 + kByteMax * 100 + kByteMax;

// Negative values fail too; the message names the field and value, e.g. "Current 13000 does not
// fit the frame".
void CheckRange(std::int32_t value, std::int32_t max, const char* field) {
    if (value < 0 || value > max) {
        throw std::out_of_range(std::string(field) + " " + std::to_string(value) +
                                " does not fit the frame");
    }
}

// The low bytes stay below 100 where they can; only values above what a top byte of 127 reaches
// that way (12700 and up for a pair) carry more than 99 in a low byte.
void PutPair(std::vector<std::uint8_t>& f, std::size_t p, std::int32_t v, const char* field) {
    CheckRange(v, kPairMax, field);
    // 4321 gives 43 and 21; 12810 gives 128, capped to 127, and a low byte of 12810 - 12700 = 110.
    const std::int32_t high = std::min(v / 100, kByteMax);
    f[p] = static_cast<std::uint8_t>(high);
    f[p + 1] = static_cast<std::uint8_t>(v - high * 100);
}

void PutTriple(std::vector<std::uint8_t>& f, std::size_t p, std::int32_t v, const char* field) {
    CheckRange(v, kTripleMax, field);
    // 1282827 gives 128, capped to 127; the remainder 12827 then becomes 127 and 27. The remainder
    // is never above kPairMax, so the inner check cannot throw.
    const std::int32_t high = std::min(v / 10000, kByteMax);
    f[p] = static_cast<std::uint8_t>(high);
    PutPair(f, p + 1, v - high * 10000, field);
}

// At most 127, because the decoder strips bit 7 from payload bytes.
void PutByte(std::vector<std::uint8_t>& f, std::size_t p, std::int32_t v, const char* field) {
    CheckRange(v, kByteMax, field);
    f[p] = static_cast<std::uint8_t>(v);
}

// Checked before anything is written, so a reading the decoder would reject throws here instead of
// producing a frame.
void CheckModel(const ChannelReading& r) {
    CheckRange(r.Status, kMaxStatus, "Status");
    CheckRange(r.BatteryType, kMaxBatteryType, "BatteryType");
}

std::vector<std::uint8_t> EmptyFrame(std::size_t length) {
    std::vector<std::uint8_t> frame(length, 0);
    frame.front() = '{';
    frame.back() = '}';
    return frame;
}

// A payload byte equal to '{' or '}' always gets bit 7, so no raw brace stays between the ends;
// with every = 3 bytes 1, 4, 7, ... get it as well, and every = 0 marks braces only.
void SetHighBits(std::vector<std::uint8_t>& frame, std::size_t every) {
    const std::size_t end = frame.size() - kUnmaskedTailBytes;
    for (std::size_t p = 1; p < end; ++p) {
        const bool brace = frame[p] == '{' || frame[p] == '}';
        if (brace || (every != 0 && (p - 1) % every == 0)) {
            frame[p] |= static_cast<std::uint8_t>(~kPayloadMask);
        }
    }
}

void PutTwoChannel(std::vector<std::uint8_t>& f, std::size_t base, const ChannelReading& r) {
    namespace pos = two_channel;
    CheckModel(r);
    PutByte(f, base + pos::kStatus, r.Status, "Status");
    PutByte(f, base + pos::kBatteryType, r.BatteryType, "BatteryType");
    PutPair(f, base + pos::kInputVoltage, r.InputVoltage, "InputVoltage");
    PutTriple(f, base + pos::kCapacity, r.Capacity, "Capacity");
    PutPair(f, base + pos::kCurrent, r.Current, "Current");
    PutPair(f, base + pos::kVoltage, r.Voltage, "Voltage");
    PutPair(f, base + pos::kTemperature, r.Temperature, "Temperature");
    for (std::size_t cell = 0; cell < kCellCount; ++cell) {
        PutPair(f, base + pos::kCells[cell], r.Cells[cell], "Cells");
    }
    PutByte(f, base + pos::kTemperatureLimit, r.TemperatureLimit, "TemperatureLimit");
    PutPair(f, base + pos::kExtraLimit, r.ExtraLimit, "ExtraLimit");
    PutTriple(f, base + pos::kCapacityLimit, r.CapacityLimit, "CapacityLimit");
    PutPair(f, base + pos::kVoltageLimit, r.VoltageLimit, "VoltageLimit");
}

}  // namespace

std::vector<std::uint8_t> EncodeTwoChannelFrame(const ChannelReading& channel1,
                                                const ChannelReading& channel2,
                                                const FrameEncodeOptions& options) {
    // Capped at kFrameWorkBytes, the most bytes the decoder copies and reads.
    if (options.Length < kShortestTwoChannelFrame || options.Length > kFrameWorkBytes) {
        throw std::out_of_range("two-channel frame length " + std::to_string(options.Length));
    }
    std::vector<std::uint8_t> frame = EmptyFrame(options.Length);
    PutTwoChannel(frame, 0, channel1);
    PutTwoChannel(frame, two_channel::kStride, channel2);
    // Runs after every value is written, so the brace test sees the final bytes.
    SetHighBits(frame, options.HighBitEvery);
    return frame;
}

std::vector<std::uint8_t> EncodeSingleChannelFrame(const ChannelReading& r,
                                                   const FrameEncodeOptions& options) {
    namespace pos = single_channel;
    CheckModel(r);
    // options.Length is not used for this layout; only HighBitEvery is.
    std::vector<std::uint8_t> frame = EmptyFrame(kSingleChannelFrame);
    // Status = (value(8) + 1) x value(24): a factor of 1 with base Status - 1 keeps every
    // state, idle included, on the two bytes.
    frame[pos::kStatusBase] = r.Status == 0 ? 0 : static_cast<std::uint8_t>(r.Status - 1);
    // Idle writes 0 twice: (0 + 1) x 0 = 0; charge, 2, writes base 1 and factor 1: (1 + 1) x 1 =
    // 2.
    frame[pos::kStatusFactor] = r.Status == 0 ? 0 : 1;
    PutByte(frame, pos::kBatteryType, r.BatteryType, "BatteryType");
    PutByte(frame, pos::kTemperatureLimit, r.TemperatureLimit, "TemperatureLimit");
    PutPair(frame, pos::kCapacityLimit, r.CapacityLimit, "CapacityLimit");
    PutPair(frame, pos::kCurrent, r.Current, "Current");
    PutPair(frame, pos::kVoltage, r.Voltage, "Voltage");
    PutPair(frame, pos::kTemperature, r.Temperature, "Temperature");
    PutPair(frame, pos::kInputVoltage, r.InputVoltage, "InputVoltage");
    // A pair in this layout, so a capacity above 12827 mAh throws; ExtraLimit and VoltageLimit
    // have no slot and are neither checked nor written.
    PutPair(frame, pos::kCapacity, r.Capacity, "Capacity");
    for (std::size_t cell = 0; cell < kCellCount; ++cell) {
        PutPair(frame, pos::kFirstCell + 2 * cell, r.Cells[cell], "Cells");
    }
    SetHighBits(frame, options.HighBitEvery);
    return frame;
}

}  // namespace volt
