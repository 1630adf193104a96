#pragma once
// One power cut, played with the real programs: voltsim on a pseudo-terminal logs every frame
// it sends, Voltdesk (a copy in a folder of the trial's own, so its Data folder is the trial's)
// records its runs, and is killed with SIGKILL the given time after both runs have started (their
// journals are there). A second start recovers the
// journals; the recovered run files are then compared with the simulator's log: every sample
// must equal a frame that was sent, in order, and the loss is the time from the frame of the
// last recovered sample to the kill.

#include <chrono>
#include <filesystem>
#include <string>

namespace volt::test {

struct KillTrial {
    bool Ok = false;
    std::string Error;            // what went wrong when not Ok
    int Runs = 0;                 // run files recovered
    int Samples = 0;              // samples in them
    int UnmatchedSamples = 0;     // samples that equal no frame sent (after the one before)
    double WorstLossSeconds = 0;  // over the runs
};

// folder must be empty; the programs come from VOLT_BIN_DIR.
[[nodiscard]] KillTrial RunKillTrial(const std::filesystem::path& folder,
                                     std::chrono::milliseconds killAfter, unsigned seed);

}  // namespace volt::test
