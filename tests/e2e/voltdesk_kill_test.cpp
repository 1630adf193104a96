// A sudden end in the middle of two runs: Voltdesk recording voltsim gets SIGKILL (a power cut)
// or SIGTERM (a logout) at a random moment. After SIGKILL the next start recovers both runs with
// every sample the simulator sent up to at most 2 s before the kill; after SIGTERM the runs are
// filed at once, as closing the window files them, and nothing is left to recover. Either way the
// next start links to the simulator that is still running and records it. scripts/kill-trials.sh
// repeats it for 20 moments.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>

#include "support/kill_trial.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

class VoltdeskKill : public ::testing::TestWithParam<int> {};

TEST_P(VoltdeskKill, RunsAreKeptUpToTwoSecondsBeforeTheEndAndTheRestartRecordsTheSameCharger) {
    std::random_device entropy;
    const unsigned seed = entropy();
    std::mt19937 random(seed);
    const std::chrono::milliseconds killAfter(
        std::uniform_int_distribution<int>(1000, 6000)(random));
    test::TempDir dir;
    const test::KillTrial trial = test::RunKillTrial(dir.Path(), killAfter, seed, GetParam());
    SCOPED_TRACE("seed " + std::to_string(seed) + ", signal " + std::to_string(GetParam()) +
                 " after " + std::to_string(killAfter.count()) + " ms into the runs");
    ASSERT_TRUE(trial.Ok) << trial.Error;
    EXPECT_EQ(trial.Runs, 2);
    EXPECT_EQ(trial.RestartRuns, 2);
    EXPECT_GT(trial.Samples, 0);
    EXPECT_EQ(trial.UnmatchedSamples, 0);
    EXPECT_EQ(trial.DuplicatedRuns, 0);
    EXPECT_LE(trial.WorstLossSeconds, 2.0);
    std::cout << "loss " << trial.WorstLossSeconds << " s over " << trial.Samples << " samples\n";
}

INSTANTIATE_TEST_SUITE_P(Signals, VoltdeskKill, ::testing::Values(SIGKILL, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& signal) {
                             return signal.param == SIGKILL ? std::string("PowerCut")
                                                            : std::string("Logout");
                         });

}  // namespace
}  // namespace volt
