/*
 * Tests of the simulator's frame source. Receive feeds each generated frame's bytes to the real
 * FrameScanner, whose sink Collect decodes each complete frame. The layout tests thus compare the
 * readings sent with what the monitor would decode. The other tests read the readings straight
 * from FrameSource::Next to check options that depend on the simulated clock.
 */
#include "sim_frames.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/frame_scanner.h"
#include "monitor/decode_frame_bytes.h"

namespace volt::sim {
namespace {

class Collect : public FrameSink {
  public:
    // Called once per frame the scanner completes, so noise bytes between frames add no entries.
    void DecodeFrame(std::span<const std::uint8_t> frame) override {
        Frames.push_back(DecodeFrameBytes(frame, true));
    }
    std::vector<DecodedFrame> Frames;
};

// Every frame the source makes, through the real framing and decoding.
std::vector<DecodedFrame> Receive(const SimOptions& options, int frames,
                                  std::vector<SimFrame>* sent = nullptr) {
    FrameSource source(options);
    Collect collect;
    std::int32_t led = 0;
    // led is passed by reference to the scanner; the tests never look at it.
    FrameScanner scanner(collect, led);
    for (int i = 0; i < frames; ++i) {
        SimFrame frame = source.Next();
        // Each frame's bytes, with any noise bytes it carries, go to the scanner in a single call.
        scanner.ComPortRxChar(frame.Bytes);
        if (sent) {
            // The frame is moved only after its bytes have been scanned.
            sent->push_back(std::move(frame));
        }
    }
    return collect.Frames;
}

TEST(VoltsimFrames, FramesDecodeToTheSentReadingsWithEveryHabitOn) {
    struct Case {
        const char* name;
        FrameLayoutChoice layout;
        bool bit7;
        bool noise;
    };
    for (const Case& c : {Case{"two", FrameLayoutChoice::TwoChannel, false, false},
                          Case{"two, bit 7 and noise", FrameLayoutChoice::TwoChannel, true, true},
                          Case{"single, bit 7 and noise", FrameLayoutChoice::Single, true, true}}) {
        SimOptions options;
        options.Scenario = ScenarioKind::Dual;
        options.Speed = 100;
        options.Layout = c.layout;
        options.Bit7 = c.bit7;
        options.Noise = c.noise;
        std::vector<SimFrame> sent;
        const std::vector<DecodedFrame> got = Receive(options, 40, &sent);
        // Equal counts show that noise and bit-7 bytes neither drop nor add frames.
        ASSERT_EQ(got.size(), sent.size()) << c.name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            if (c.layout == FrameLayoutChoice::Single) {
                ASSERT_EQ(got[i].Layout, FrameLayout::SingleChannel) << c.name;
                // In the single-channel layout only channel 0 is compared, with its ExtraLimit and
                // VoltageLimit zeroed in the expected value.
                ChannelReading expected = sent[i].Readings[0];
                expected.ExtraLimit = 0;
                expected.VoltageLimit = 0;  // not carried by this layout
                EXPECT_EQ(got[i].Channels[0], expected) << c.name << " " << i;
            } else {
                ASSERT_EQ(got[i].Layout, FrameLayout::TwoChannel) << c.name;
                EXPECT_EQ(got[i].Channels[0], sent[i].Readings[0]) << c.name << " " << i;
                EXPECT_EQ(got[i].Channels[1], sent[i].Readings[1]) << c.name << " " << i;
            }
        }
        // High-bit bytes must appear exactly when bit7 or noise is on; without either, every byte
        // is below 0x80.
        const bool anyHighBit = std::any_of(sent.begin(), sent.end(), [](const SimFrame& f) {
            return std::any_of(f.Bytes.begin(), f.Bytes.end(),
                               [](std::uint8_t b) { return b >= 0x80; });
        });
        EXPECT_EQ(anyHighBit, c.bit7 || c.noise) << c.name;
        // With noise, the first frame's bytes begin with something other than '{'; without it,
        // they begin with the opening brace.
        EXPECT_EQ(sent[0].Bytes.front() != '{', c.noise) << c.name;
    }
}

TEST(VoltsimFrames, FahrenheitAndStatus3FollowTheClock) {
    SimOptions options;
    options.Scenario = ScenarioKind::LipoCharge;
    options.IntervalMs = 500;
    options.Fahrenheit = true;
    options.Status3At = 2.0;  // from the fifth frame on (k * 0.5 s >= 2 s)
    FrameSource source(options);
    for (int k = 0; k < 8; ++k) {
        const SimFrame frame = source.Next();
        EXPECT_EQ(frame.Readings[0].Status, k >= 4 ? 3 : 2) << k;
        // These temperatures carry an offset of 1000: 1000 + 68 is 68 °F (20 °C) and 1000 + 95 is
        // 95 °F (35 °C).
        EXPECT_GE(frame.Readings[0].Temperature, 1000 + 68) << k;  // 20 C and warmer
        EXPECT_LE(frame.Readings[0].Temperature, 1000 + 95) << k;
        EXPECT_EQ(frame.Readings[1].Temperature, 1000 + 32) << k;  // nothing on channel 2: 0 C
    }
}

TEST(VoltsimFrames, FlapReportsBothChannelsIdleOnEveryOtherFrame) {
    SimOptions options;
    options.Scenario = ScenarioKind::Dual;
    options.Flap = true;
    FrameSource source(options);
    for (int k = 0; k < 6; ++k) {
        const SimFrame frame = source.Next();
        // With Flap, even frames keep the Dual statuses 2 and 1, and odd frames report 0 on both
        // channels.
        EXPECT_EQ(frame.Readings[0].Status, k % 2 == 0 ? 2 : 0) << k;
        EXPECT_EQ(frame.Readings[1].Status, k % 2 == 0 ? 1 : 0) << k;
    }
}

TEST(VoltsimFrames, HeatAndCellDriftFaultsFollowTheClock) {
    SimOptions options;
    options.Scenario = ScenarioKind::LipoCharge;
    options.IntervalMs = 1000;
    FrameSource plain(options);
    options.HeatAt = 2.0;
    options.CellDriftAt = 2.0;
    // Both sources take the same options apart from the faults, so their frames pair up one by
    // one.
    FrameSource faulty(options);
    for (int k = 0; k < 14; ++k) {
        const ChannelReading base = plain.Next().Readings[0];
        const ChannelReading hot = faulty.Next().Readings[0];
        // From 2 s on: 46 C rising a degree a second to 56; cell 2 a digit a second down to 6.
        const int heat = k < 2 ? base.Temperature : std::min(56, 46 + (k - 2));
        const int drift = k < 2 ? 0 : std::min(6, k - 2);
        // max keeps a base temperature that is already above the heat ramp.
        EXPECT_EQ(hot.Temperature, std::max(base.Temperature, heat)) << k;
        EXPECT_EQ(hot.Cells[1], base.Cells[1] - drift) << k;
        EXPECT_EQ(hot.Cells[0], base.Cells[0]) << k;
    }
}

}  // namespace
}  // namespace volt::sim
