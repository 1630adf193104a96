// The trial of tests/e2e/voltdesk_kill_test.cpp repeated at random moments (20 by default), with
// SIGKILL (a power cut, the default) or SIGTERM (a logout): prints each trial's loss and the
// worst, and the run files that duplicate another, and ends with status 1 when a trial failed,
// lost more than 2 s or kept a run twice. Run by scripts/kill-trials.sh; too long for CI.
//   kill_trials [TRIALS] [SEED] [KILL|TERM]

#include <chrono>
#include <csignal>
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
    const bool term = argc > 3 && std::string(argv[3]) == "TERM";
    const int signal = term ? SIGTERM : SIGKILL;
    std::mt19937 random(seed);
    // From the runs' first moment to well into them.
    std::uniform_int_distribution<int> moment(0, 15000);
    std::cout << "seed " << seed << ", SIG" << (term ? "TERM" : "KILL") << "\n";
    double worst = 0;
    int failed = 0;
    int duplicated = 0;
    for (int i = 0; i < trials; ++i) {
        const std::chrono::milliseconds killAfter(moment(random));
        const volt::test::TempDir dir;
        const volt::test::KillTrial trial = volt::test::RunKillTrial(
            dir.Path(), killAfter, static_cast<unsigned>(random()), signal);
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
        duplicated += trial.DuplicatedRuns;
        std::cout << trial.Runs << " runs, " << trial.Samples << " samples, "
                  << trial.UnmatchedSamples << " not sent, loss " << trial.WorstLossSeconds
                  << " s, " << trial.RestartRuns << " runs after the restart, "
                  << trial.DuplicatedRuns << " duplicated\n";
    }
    std::cout << "worst loss " << worst << " s over " << trials << " signals, " << duplicated
              << " runs duplicated, " << failed << " failed\n";
    return failed == 0 && duplicated == 0 && worst <= 2.0 ? 0 : 1;
}
