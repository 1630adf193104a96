#include "link/rx_lamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "link/frame_scanner.h"

namespace volt {
namespace {

using Changes = std::vector<std::pair<int, Color>>;  // 10-ms tick, new colour

Changes CountDown(std::int32_t& countdown, int ticks) {
    Changes changes;
    for (int tick = 1; tick <= ticks; ++tick) {
        if (const std::optional<Color> colour = RxLedTick(countdown)) {
            changes.emplace_back(tick, *colour);
        }
    }
    return changes;
}

TEST(RxLamp, ABlinkIsYellowThenGreenThenGrey) {
    std::int32_t countdown = FrameScanner::kRxLedBlinkStart;
    // Yellow while the count is 51 (the first tick only), green at 20, grey at 0, then quiet.
    EXPECT_EQ(CountDown(countdown, 100),
              (Changes{{1, kRxLedYellow}, {32, kRxLedGreen}, {52, kRxLedGrey}}));
    EXPECT_EQ(countdown, 0);
}

TEST(RxLamp, StartValueTurnsTheLampGreyAfter50Ms) {
    std::int32_t countdown = kRxLedInitialCountdown;
    EXPECT_EQ(CountDown(countdown, 10), (Changes{{5, kRxLedGrey}}));
}

TEST(RxLamp, SteadyDataAlternatesYellowAndGreen) {
    // A frame every 100 ms re-arms the blink once the count is below 10.
    class NoFrames : public FrameSink {
      public:
        void DecodeFrame(std::span<const std::uint8_t>) override {}
    } frames;
    std::int32_t countdown = 0;
    FrameScanner scanner(frames, countdown);
    const std::uint8_t byte = 'x';
    Changes changes;
    for (int tick = 1; tick <= 200; ++tick) {
        if (tick % 10 == 1) {
            scanner.ComPortRxChar({&byte, 1});
        }
        if (const std::optional<Color> colour = RxLedTick(countdown)) {
            changes.emplace_back(tick, *colour);
        }
    }
    for (const auto& [tick, colour] : changes) {
        EXPECT_NE(colour, kRxLedGrey) << tick;
    }
    // Re-armed at ticks 1, 51, 101, 151: yellow at each, green 31 ticks later.
    EXPECT_EQ(changes, (Changes{{1, kRxLedYellow},
                                {32, kRxLedGreen},
                                {51, kRxLedYellow},
                                {82, kRxLedGreen},
                                {101, kRxLedYellow},
                                {132, kRxLedGreen},
                                {151, kRxLedYellow},
                                {182, kRxLedGreen}}));
}

// The main window's 10-ms timer as it runs with RxLedTicksToNextChange: it sleeps to the next tick
// that matters, runs the ticks it slept over in one go, and is planned afresh when a receive event
// has re-armed the blink under it.
class SleepingTimer {
  public:
    explicit SleepingTimer(std::int32_t& countdown) : countdown_(countdown) { Plan(); }

    void Received() {
        if (planned_ == 0 || countdown_ != plannedFrom_) {
            Plan();
        }
    }

    // One 10-ms tick of wall time: the lamp's new colour when the timer woke and changed it.
    std::optional<Color> Tick() {
        if (planned_ == 0 || ++slept_ < planned_) {
            return std::nullopt;
        }
        ++wakes_;
        std::optional<Color> colour;
        for (std::int32_t i = 0; i < planned_; ++i) {
            if (const std::optional<Color> c = RxLedTick(countdown_)) {
                colour = c;
            }
        }
        Plan();
        return colour;
    }

    [[nodiscard]] int Wakes() const noexcept { return wakes_; }

  private:
    void Plan() {
        planned_ = RxLedTicksToNextChange(countdown_);
        plannedFrom_ = countdown_;
        slept_ = 0;
    }

    std::int32_t& countdown_;
    std::int32_t planned_ = 0;
    std::int32_t plannedFrom_ = 0;
    std::int32_t slept_ = 0;
    int wakes_ = 0;
};

TEST(RxLamp, ASleepingTimerShowsWhatTheTickByTickTimerShows) {
    // From every count, alone: the same colours at the same ticks, and at every tick the count as
    // the sleeping timer left it reads like the true one for the scanner (re-arm below 10) and
    // for the main window (a count above 0 wants the timer).
    for (std::int32_t start = -1; start <= FrameScanner::kRxLedBlinkStart + 3; ++start) {
        std::int32_t truth = start;
        std::int32_t slept = start;
        SleepingTimer timer(slept);
        for (int tick = 1; tick <= 70; ++tick) {
            const std::optional<Color> expected = RxLedTick(truth);
            EXPECT_EQ(timer.Tick(), expected) << "from " << start << ", tick " << tick;
            EXPECT_EQ(slept < FrameScanner::kRxLedBlinkBusy, truth < FrameScanner::kRxLedBlinkBusy)
                << "from " << start << ", tick " << tick;
            EXPECT_EQ(slept > 0, truth > 0) << "from " << start << ", tick " << tick;
        }
        EXPECT_EQ(slept, truth) << "from " << start;
    }
}

TEST(RxLamp, ASleepingTimerFollowsEveryReArmOfTheScanner) {
    class NoFrames : public FrameSink {
      public:
        void DecodeFrame(std::span<const std::uint8_t>) override {}
    } frames;
    const std::uint8_t byte = 'x';
    // Receive events every so many ticks: re-armed early, just in time, just too late, never.
    for (const int period : {3, 10, 42, 43, 45, 50, 51, 52, 53, 70, 1000}) {
        std::int32_t truth = kRxLedInitialCountdown;
        std::int32_t slept = kRxLedInitialCountdown;
        FrameScanner truthScanner(frames, truth);
        FrameScanner sleptScanner(frames, slept);
        SleepingTimer timer(slept);
        Changes expected;
        Changes got;
        int blinks = 0;
        for (int tick = 1; tick <= 400; ++tick) {
            if (tick % period == 7 % period) {
                const std::int32_t before = truth;
                truthScanner.ComPortRxChar({&byte, 1});
                blinks += truth != before ? 1 : 0;
                sleptScanner.ComPortRxChar({&byte, 1});
                timer.Received();
            }
            if (const std::optional<Color> colour = RxLedTick(truth)) {
                expected.emplace_back(tick, *colour);
            }
            if (const std::optional<Color> colour = timer.Tick()) {
                got.emplace_back(tick, *colour);
            }
        }
        EXPECT_EQ(got, expected) << "a receive event every " << period << " ticks";
        // The point of sleeping: a blink wakes the timer at its yellow, its green, the re-arm
        // level and its grey, not on each of its 52 ticks.
        EXPECT_LE(timer.Wakes(), 4 * blinks + 1) << "a receive event every " << period << " ticks";
    }
}

}  // namespace
}  // namespace volt
