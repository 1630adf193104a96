// The power-cut trial of tests/e2e/voltdesk_kill_test.cpp repeated at random kill moments (20 by
// default): prints each trial's loss and the worst, and ends with status 1 when a trial failed
// or lost more than 2 s. Run by scripts/kill-trials.sh; too long for every CI run.
//   kill_trials [TRIALS] [SEED]

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "support/kill_trial.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::atoi(argv[1]) : 20;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10))
                                   : std::random_device{}();
    std::mt19937 random(seed);
    // From the runs' first moment to well into them.
    std::uniform_int_distribution<int> moment(0, 15000);
    std::cout << "seed " << seed << "\n";
    double worst = 0;
    int failed = 0;
    for (int i = 0; i < trials; ++i) {
        const std::chrono::milliseconds killAfter(moment(random));
        const volt::test::TempDir dir;
        const volt::test::KillTrial trial =
            volt::test::RunKillTrial(dir.Path(), killAfter, static_cast<unsigned>(random()));
        std::cout << "trial " << i + 1 << ": killed after " << killAfter.count()
                  << " ms into the runs: ";
        if (!trial.Ok) {
            ++failed;
            std::cout << "FAILED: " << trial.Error << "\n";
            continue;
        }
        if (trial.UnmatchedSamples != 0) {
            ++failed;
        }
        worst = std::max(worst, trial.WorstLossSeconds);
        std::cout << trial.Runs << " runs, " << trial.Samples << " samples, "
                  << trial.UnmatchedSamples << " not sent, loss " << trial.WorstLossSeconds
                  << " s\n";
    }
    std::cout << "worst loss " << worst << " s over " << trials << " kills, " << failed
              << " failed\n";
    return failed == 0 && worst <= 2.0 ? 0 : 1;
}
