#pragma once
// One sudden end, played with the real programs: voltsim on a pseudo-terminal logs every frame
// it sends, Voltdesk (a copy in a folder of the trial's own, so its Data folder is the trial's)
// records its runs, and gets the signal the given time after both runs have started (their
// journals are there). SIGKILL is a power cut: the journals stay, and the next start recovers
// them. SIGTERM is a logout: Voltdesk files its runs and removes their journals as closing its
// window does, so the next start has nothing to recover. Either way Voltdesk is started again
// against the same simulator, still running, as a user would, and must link to it and record
// its runs anew before it is ended with SIGTERM. Every run file is then compared with the
// simulator's log: every sample must equal a frame that was sent, in order; the loss is the
// time from the frame of the last sample kept of the first start's runs to the signal (for a run
// that ended before its first sample, and so left no run file, the time it ran).

#include <chrono>
#include <filesystem>
#include <string>

namespace volt::test {

struct KillTrial {
    bool Ok = false;
    std::string Error;            // what went wrong when not Ok
    int Runs = 0;                 // run files of the first start (recovered or filed)
    int RestartRuns = 0;          // run files the second start recorded from the simulator
    int Samples = 0;              // samples in the first start's runs
    int UnmatchedSamples = 0;     // samples that equal no frame sent (after the one before)
    int DuplicatedRuns = 0;       // run files that hold the same samples as another
    double WorstLossSeconds = 0;  // over the first start's two channels
};

// folder must be empty; the programs come from VOLT_BIN_DIR. signal: SIGKILL or SIGTERM.
[[nodiscard]] KillTrial RunKillTrial(const std::filesystem::path& folder,
                                     std::chrono::milliseconds killAfter, unsigned seed,
                                     int signal);

}  // namespace volt::test
