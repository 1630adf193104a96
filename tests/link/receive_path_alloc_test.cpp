// The receive path allocates nothing per frame: scanner and decoder run on fixed buffers.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "link/frame_scanner.h"
#include "monitor/channel_sink.h"
#include "monitor/frame_decoder.h"
#include "monitor/frame_encoder.h"
#include "support/count_allocations.h"

namespace volt {
namespace {

// Counts only status updates and drops every other call. The test expects two updates per decoded
// frame, one per channel: 2 after the first frame and 400 after all 200.
class CountingSink : public ChannelSink {
  public:
    void SetInputVoltages(std::int16_t, std::int16_t) override {}
    [[nodiscard]] std::int16_t InputVoltage(int) const override { return 0; }
    void UpdateChannelStatus(int, std::uint8_t, std::uint8_t, std::int32_t, std::int32_t,
                             std::int32_t, std::int32_t) override {
        ++updates;
    }
    void UpdateChannelCells(int, const CellVoltages&) override {}
    void StoreChannelLimits(int, std::int16_t, std::int32_t, std::int16_t, std::int16_t) override {}
    void ShowChannel2(bool) override {}
    long updates = 0;
};

TEST(ReceivePath, AllocatesNothingPerFrame) {
    ChannelReading charging;
    charging.Status = 2;
    charging.BatteryType = 1;
    charging.Voltage = 1233;
    std::vector<std::uint8_t> stream;
    for (int i = 0; i < 200; ++i) {
        // Each frame carries the same charging reading and an empty second reading. The third
        // argument's second field cycles 0, 1, 2. The 0x55 byte after each frame lies between
        // frames, and the 400 updates show the scanner still finds every frame.
        const auto frame = EncodeTwoChannelFrame(charging, {}, {110, std::size_t(i % 3)});
        stream.insert(stream.end(), frame.begin(), frame.end());
        stream.push_back(0x55);
    }
    CountingSink sink;
    BatteryTypeNames names;
    // A folder path that does not exist. Whatever the decoder reads from it falls in the first
    // feed, before counting starts.
    FrameDecoder decoder(sink, names, "/nonexistent-volt-dir/");
    std::int32_t rxLed = 0;
    FrameScanner scanner(decoder, rxLed);
    // The first frame changes the length and loads the names file once: that may allocate.
    scanner.ComPortRxChar(std::span(stream).first(120));
    // Every feed is followed by an empty call, as at 60. After it, the first 120 bytes must have
    // yielded exactly one frame.
    scanner.ComPortRxChar({});
    ASSERT_EQ(sink.updates, 2);

    // Only allocations made from here on count. The warm-up above may allocate freely.
    const long before = AllocationCount();
    // Chunks of 13 bytes (120, 133, 146, …) split frames at shifting offsets across calls. The min
    // trims the last chunk to the bytes left, so the subspan never runs past the end.
    for (std::size_t at = 120; at < stream.size(); at += 13) {
        scanner.ComPortRxChar(
            std::span(stream).subspan(at, std::min<std::size_t>(13, stream.size() - at)));
    }
    scanner.ComPortRxChar({});
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(sink.updates, 400);
}

}  // namespace
}  // namespace volt
