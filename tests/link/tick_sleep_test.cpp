// The sleeping 100-ms tick: where its timer is set, which ticks it hands back to be counted, and
// that those stay on the grid however the receive events and a late timer fall.

#include "link/tick_sleep.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace volt {
namespace {

constexpr std::int32_t kTick = 100;
constexpr std::int32_t kLongest = 600;

TEST(TickSleep, SleepsToTheTickAfterTheQuietOnesAndHandsThemBackWhenItFires) {
    TickSleep sleep(kTick, kLongest, 1000);
    EXPECT_EQ(sleep.Plan(1000, 0), 100);  // nothing quiet: the next tick
    EXPECT_EQ(sleep.Fire(1100), 0);
    EXPECT_EQ(sleep.Plan(1100, 9), 1000);  // a probe dwell of 9 quiet ticks
    EXPECT_EQ(sleep.Fire(2100), 9);
    // A timer that fires late starts the grid afresh, so the next tick is not early.
    EXPECT_EQ(sleep.Plan(2100, 4), 500);
    EXPECT_EQ(sleep.Fire(2630), 4);
    EXPECT_EQ(sleep.Plan(2640, 0), 90);
    // A search with nothing due sleeps no longer than the longest sleep.
    EXPECT_EQ(sleep.Fire(2730), 0);
    EXPECT_EQ(sleep.Plan(2730, INT32_MAX), 60000);
    EXPECT_EQ(sleep.Fire(62730), kLongest - 1);
}

TEST(TickSleep, ACatchUpCountsTheQuietTicksPassedAndKeepsTheGrid) {
    const struct {
        std::int64_t At;        // the receive event, 0 ms being the last tick run
        std::int32_t Quiet;     // planned before it
        std::int32_t CaughtUp;  // quiet ticks counted before the event
        std::int64_t Wait;      // to the next tick, planned after it with 19 quiet ticks
    } cases[] = {
        {0, 19, 0, 2000},      // at the tick itself: nothing passed yet
        {99, 19, 0, 1901},     // before the first boundary
        {250, 19, 2, 1950},    // two ticks passed: the grid moves 200 ms, 2000 ms more from there
        {1999, 19, 19, 1901},  // the planned tick is the timer's, never caught up
        {2500, 19, 19, 1400},  // a late timer's tick too; the grid stays at 1900
        {450, 2, 2, 1750},     // a short plan, caught up to its end
    };
    for (const auto& c : cases) {
        TickSleep sleep(kTick, kLongest, 0);
        static_cast<void>(sleep.Plan(0, c.Quiet));
        EXPECT_EQ(sleep.CatchUp(c.At), c.CaughtUp) << c.At;
        EXPECT_EQ(sleep.Plan(c.At, 19), c.Wait) << c.At;
    }
}

TEST(TickSleep, CatchUpsAndTheFiringTogetherCountEveryQuietTickOnce) {
    TickSleep sleep(kTick, kLongest, 0);
    static_cast<void>(sleep.Plan(0, 19));
    std::int32_t counted = sleep.CatchUp(350);  // 3
    counted += sleep.CatchUp(380);              // none more
    counted += sleep.CatchUp(1240);             // 9
    EXPECT_EQ(counted, 12);
    // No receive event re-planned the sleep: the timer fires at 2000 ms as planned.
    counted += sleep.Fire(2000);
    EXPECT_EQ(counted, 19);
}

}  // namespace
}  // namespace volt
