#pragma once
// The live monitor's entry point for frames: the framing hands each '{'...'}' frame to
// DecodeFrame, which picks the layout by length, reloads the layout's battery names when the
// length changes, decodes one or two channels and applies them to a ChannelSink in a fixed order.

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "common/battery_type_names.h"
#include "link/frame_sink.h"
#include "monitor/busy_flag.h"

namespace volt {

class ChannelSink;

class FrameDecoder final : public FrameSink {
  public:
    static constexpr const char* kTwoChannelNamesFile = "BatType.Txt";
    static constexpr const char* kSingleChannelNamesFile = "BatTypeOld.Txt";

    // Fills the names for a layout from its names file (one of the two above).
    using NamesLoader = std::function<void(BatteryTypeNames& names, const char* namesFile)>;

    // applicationDirectory ends in a separator (or is empty); the names files are looked up by
    // appending their bare names. sink and names must outlive the decoder.
    FrameDecoder(ChannelSink& sink, BatteryTypeNames& names, std::string applicationDirectory);
    // The names come from `load` instead of the disk (a fuzzer's memory-only decoder).
    FrameDecoder(ChannelSink& sink, BatteryTypeNames& names, NamesLoader load);

    void DecodeFrame(std::span<const std::uint8_t> frame) override;

    // Shared with the recording tick, which takes it with a BusyGuard.
    [[nodiscard]] BusyFlag& DecoderBusy() noexcept { return decoderBusy_; }

    [[nodiscard]] bool RunEnabled() const noexcept { return runEnabled_; }
    void SetRunEnabled(bool enabled) noexcept { runEnabled_ = enabled; }
    [[nodiscard]] bool OldLayoutEnabled() const noexcept { return oldLayoutEnabled_; }
    void SetOldLayoutEnabled(bool enabled) noexcept { oldLayoutEnabled_ = enabled; }
    [[nodiscard]] std::int32_t LastFrameLength() const noexcept { return lastFrameLength_; }

  private:
    ChannelSink& sink_;
    BatteryTypeNames& names_;
    NamesLoader load_;
    BusyFlag decoderBusy_;
    bool runEnabled_ = true;
    bool oldLayoutEnabled_ = false;
    std::int32_t lastFrameLength_ = 0;  // 0 at start: the first accepted frame is a change
};

}  // namespace volt
