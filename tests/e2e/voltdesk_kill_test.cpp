// A power cut in the middle of two runs: Voltdesk recording voltsim is killed with SIGKILL at a
// random moment, and its next start recovers both runs with every sample the simulator sent up
// to at most 2 s before the kill. scripts/kill-trials.sh repeats it for 20 moments.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>

#include "support/kill_trial.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

TEST(VoltdeskKill, TheNextStartRecoversTheRunsUpToTwoSecondsBeforeTheKill) {
    std::random_device entropy;
    const unsigned seed = entropy();
    std::mt19937 random(seed);
    const std::chrono::milliseconds killAfter(
        std::uniform_int_distribution<int>(1000, 6000)(random));
    test::TempDir dir;
    const test::KillTrial trial = test::RunKillTrial(dir.Path(), killAfter, seed);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", killed after " +
                 std::to_string(killAfter.count()) + " ms into the runs");
    ASSERT_TRUE(trial.Ok) << trial.Error;
    EXPECT_EQ(trial.Runs, 2);
    EXPECT_GT(trial.Samples, 0);
    EXPECT_EQ(trial.UnmatchedSamples, 0);
    EXPECT_LE(trial.WorstLossSeconds, 2.0);
    std::cout << "loss " << trial.WorstLossSeconds << " s over " << trial.Samples << " samples\n";
}

}  // namespace
}  // namespace volt
