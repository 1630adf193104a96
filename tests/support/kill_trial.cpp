/*
 * Reads what the simulator logged and what Voltdesk filed, and checks one against the other after
 * RunKillTrial has driven both programs through a signal and a restart. ReadSimLog turns each log
 * line into a frame of two channels. Each run file's samples are then matched in order against
 * those frames with Recorded, which applies the recording's conversions. FirstSentMs sorts a run
 * into the first start or the restart by comparing its first frame's sending time with the moment
 * of the signal. Results accumulate in a KillTrial, and Fail returns it with the counts gathered
 * so far.
 */
#include "support/kill_trial.h"

#include <sys/stat.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "files/run_archive.h"
#include "files/run_file.h"
#include "graph/graph_document.h"
#include "support/child_process.h"

namespace volt::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kLoggedCells = 12;

struct LoggedChannel {
    int Status = 0;
    std::int32_t Voltage = 0;
    std::int32_t Current = 0;  // 1/100 A
    std::int32_t Capacity = 0;
    std::int32_t Temperature = 0;
    std::array<std::int32_t, kLoggedCells> Cells{};
};

struct LoggedFrame {
    std::int64_t SentMs = 0;
    std::array<LoggedChannel, 2> Channels;
};

// Each line holds the sending time, then, for each of the two channels, status, voltage, current,
// capacity, temperature and twelve cells: 35 numbers in all.
std::vector<LoggedFrame> ReadSimLog(const fs::path& file) {
    std::vector<LoggedFrame> frames;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        LoggedFrame frame;
        words >> frame.SentMs;
        for (LoggedChannel& c : frame.Channels) {
            words >> c.Status >> c.Voltage >> c.Current >> c.Capacity >> c.Temperature;
            for (std::int32_t& cell : c.Cells) {
                words >> cell;
            }
        }
        // A line with too few or unreadable numbers leaves the stream failed and is dropped, so a
        // truncated last line costs nothing.
        if (words) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// A sample's values as a run file keeps them.
struct KeptSample {
    std::int32_t TimeIndex = 0;
    std::int32_t Voltage = 0;
    std::int32_t Current = 0;
    std::int32_t Capacity = 0;
    std::int32_t Temperature = 0;
    std::array<std::int16_t, kCellCount> Cells{};
    friend bool operator==(const KeptSample&, const KeptSample&) = default;
};

// A sample as the recording tick makes it from the frame's values.
bool Recorded(const KeptSample& s, const LoggedChannel& c) {
    // A frame of status 0 never matches. Current is logged in hundredths and kept ten times
    // larger, so a logged 250 must be kept as 2500. Temperature is kept modulo 1000, so a logged
    // 1253 must be kept as 253.
    if (c.Status == 0 || s.Voltage != c.Voltage || s.Current != c.Current * 10 ||
        s.Capacity != c.Capacity || s.Temperature != c.Temperature % 1000) {
        return false;
    }
    // Only the first kLoggedCells cells are compared.
    for (int i = 0; i < kLoggedCells; ++i) {
        if (s.Cells[static_cast<std::size_t>(i)] != c.Cells[static_cast<std::size_t>(i)]) {
            return false;
        }
    }
    return true;
}

std::int64_t WallMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool Empty(const fs::path& folder) {
    std::error_code ec;
    // A folder that cannot be read also counts as empty.
    return fs::is_empty(folder, ec) || ec;
}

std::set<fs::path> Entries(const fs::path& folder) {
    std::set<fs::path> names;
    std::error_code ec;
    // An error, such as a missing folder, ends the listing early with the names found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        names.insert(it->path().filename());
    }
    return names;
}

// Waits until the folder holds at least two entries that are not in before.
bool WaitForNewEntries(const fs::path& folder, const std::set<fs::path>& before,
                       std::chrono::seconds timeout) {
    // Polls every 10 ms on the steady clock; two fresh entries stand for the journals of both
    // channels' runs.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int fresh = 0;
        for (const fs::path& name : Entries(folder)) {
            fresh += before.contains(name) ? 0 : 1;
        }
        if (fresh >= 2) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
}

struct RunSamples {
    std::size_t Channel = 0;
    std::vector<KeptSample> Samples;
};

// When the frame of the run's first sample was sent; the end of time when none was.
std::int64_t FirstSentMs(const RunSamples& run, const std::vector<LoggedFrame>& frames) {
    if (run.Samples.empty()) {
        // INT64_MAX is never below killedMs, so an empty run, or one whose first sample matches no
        // frame, is counted as a restart run.
        return INT64_MAX;
    }
    for (const LoggedFrame& frame : frames) {
        if (Recorded(run.Samples.front(), frame.Channels[run.Channel])) {
            return frame.SentMs;
        }
    }
    return INT64_MAX;
}

// Taken by value, so the failure carries every count gathered up to that point.
KillTrial Fail(KillTrial trial, std::string error) {
    trial.Ok = false;
    trial.Error = std::move(error);
    return trial;
}

bool SameSamples(const RunSamples& a, const RunSamples& b) {
    // Empty runs never count as duplicates of each other.
    return a.Channel == b.Channel && !a.Samples.empty() && a.Samples == b.Samples;
}

}  // namespace

KillTrial RunKillTrial(const fs::path& folder, std::chrono::milliseconds killAfter, unsigned seed,
                       int signal) {
    KillTrial trial;
    const fs::path app = folder / "app";
    const fs::path runtime = folder / "run";
    fs::create_directories(app);
    fs::create_directories(runtime);
    // The runtime folder is made owner-only before it is handed over as XDG_RUNTIME_DIR.
    fs::permissions(runtime, fs::perms::owner_all);
    fs::copy_file(ProgramPath("Voltdesk"), app / "Voltdesk");
    fs::copy_file(ProgramPath("UserColor.dat"), app / "UserColor.dat");
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const fs::path charger = folder / "charger";
    const fs::path simLog = folder / "sim.log";
    ChildProcess sim("voltsim",
                     {"--scenario", "dual", "--speed", "30", "--seed", std::to_string(seed),
                      "--link", charger.string(), "--log", simLog.string()},
                     folder / "sim-err");
    // voltsim's first line must be the link path; anything else, or nothing within 5 s, ends the
    // trial.
    if (sim.ReadLine(5s) != charger.string()) {
        return Fail(trial, "voltsim did not start");
    }

    ::setenv("VOLTARIS_PORTS", charger.c_str(), 1);
    const RunArchive archive = RunArchiveOf(app);
    std::int64_t killedMs = 0;
    std::int64_t runsSeenMs = 0;  // when both runs' journals were there
    {
        ChildProcess recording((app / "Voltdesk").string(), {}, folder / "first-err");
        // The moment counts from the start of both runs: a kill before them tells nothing.
        if (!WaitForNewEntries(archive.Journals, {}, 20s)) {
            return Fail(trial, "Voltdesk did not start both runs");
        }
        runsSeenMs = WallMs();
        // killAfter counts from the moment both journals were seen, not from the program's start.
        std::this_thread::sleep_for(killAfter);
        killedMs = WallMs();
        recording.Signal(signal);
        const std::optional<int> status = recording.Wait(5s);
        if (signal == SIGKILL && status != -SIGKILL) {
            return Fail(trial, "Voltdesk had ended before the kill");
        }
        if (signal != SIGKILL && status != 0) {
            return Fail(trial, "Voltdesk did not end as closing its window does");
        }
    }
    // These journals are the restart's baseline: after SIGKILL they are the ones it recovers, so
    // only two entries beyond them show that it started new runs.
    const std::set<fs::path> leftJournals = Entries(archive.Journals);
    if (signal == SIGKILL && leftJournals.empty()) {
        return Fail(trial, "no journal was left behind");
    }
    // Nothing left to recover: the next start opens no run "(recovered after a crash)".
    if (signal != SIGKILL && !leftJournals.empty()) {
        return Fail(trial, "the journals of a closed Voltdesk were left behind");
    }
    {
        // The same port, the same simulator, still running: the restart links to it again.
        ChildProcess restarted((app / "Voltdesk").string(), {}, folder / "second-err");
        if (!WaitForNewEntries(archive.Journals, leftJournals, 20s)) {
            return Fail(trial, "the restarted Voltdesk did not record the running simulator");
        }
        std::this_thread::sleep_for(1500ms);  // a sample or more in the new runs
        restarted.Signal(SIGTERM);
        if (restarted.Wait(5s) != 0) {
            return Fail(trial, "the restarted Voltdesk did not end as closing its window does");
        }
    }
    // The simulator runs until now, so its log covers every frame either start could have
    // recorded.
    sim.Signal(SIGTERM);
    static_cast<void>(sim.Wait(5s));
    ::unsetenv("VOLTARIS_PORTS");
    // With the restart ended by SIGTERM, an empty folder also shows that journals left by a
    // SIGKILL were recovered and filed.
    if (!Empty(archive.Journals)) {
        return Fail(trial, "the second start left journals behind");
    }

    const std::vector<LoggedFrame> frames = ReadSimLog(simLog);
    std::vector<RunSamples> runs;
    std::array<bool, 2> firstChannels{};  // channels with a run file of the first start
    std::error_code ec;
    // An error opening the folder yields no runs, and the check on RestartRuns then fails the
    // trial.
    for (const auto& entry : fs::directory_iterator(archive.Runs, ec)) {
        const RunFileRead run = ReadRunFile(entry.path());
        if (run.Report.Status != RunFileReadStatus::Loaded) {
            return Fail(trial, "not a run file: " + entry.path().string());
        }
        RunSamples kept;
        kept.Channel = run.Document->Header.Channel;
        // Channels above 1 are refused before they index the two-entry firstChannels and frame
        // arrays.
        if (kept.Channel > 1) {
            return Fail(trial, "a run of no channel: " + entry.path().string());
        }
        ForEachSample(*run.Document, [&](const SampleRecord& sample) {
            kept.Samples.push_back({sample.TimeIndex, sample.Voltage, sample.Current,
                                    sample.Capacity, sample.Temperature, sample.Cells});
        });
        for (const RunSamples& other : runs) {
            // Each new run is compared only with those read before it, so each equal pair is
            // counted once.
            trial.DuplicatedRuns += SameSamples(kept, other) ? 1 : 0;
        }
        // The restart's runs began after the signal, the first start's before it.
        const bool first = FirstSentMs(kept, frames) < killedMs;
        if (!first) {
            ++trial.RestartRuns;
            runs.push_back(std::move(kept));
            continue;
        }
        ++trial.Runs;
        firstChannels[kept.Channel] = true;
        std::size_t next = 0;
        std::int64_t lastSent = -1;
        for (const KeptSample& sample : kept.Samples) {
            ++trial.Samples;
            // The tick takes the newest frame it has; frames may repeat or be skipped, never
            // go back.
            std::size_t j = next == 0 ? 0 : next - 1;
            while (j < frames.size() && !Recorded(sample, frames[j].Channels[kept.Channel])) {
                ++j;
            }
            // An unmatched sample leaves next where it was, so the samples after it are still
            // searched from the last match.
            if (j == frames.size()) {
                ++trial.UnmatchedSamples;
                continue;
            }
            next = j + 1;
            lastSent = frames[j].SentMs;
        }
        // lastSent stays -1 only when no sample of the run matched a frame.
        if (lastSent < 0) {
            return Fail(trial, "no sample of " + entry.path().string() + " was sent");
        }
        // The run's loss is the signal's time less the last matched frame's: killed at 10000 with
        // the last frame sent at 9200 gives 0.8 s.
        trial.WorstLossSeconds =
            std::max(trial.WorstLossSeconds, static_cast<double>(killedMs - lastSent) / 1000.0);
        runs.push_back(std::move(kept));
    }
    // A run ended before its first sample leaves no run file, by design; all it had is lost.
    for (std::size_t channel = 0; channel < 2; ++channel) {
        // A channel with no first-start run file is charged the whole time from when both journals
        // were seen to the signal.
        if (!firstChannels[channel]) {
            trial.WorstLossSeconds = std::max(trial.WorstLossSeconds,
                                              static_cast<double>(killedMs - runsSeenMs) / 1000.0);
        }
    }
    // The restart must file at least one run of its own.
    if (trial.RestartRuns == 0) {
        return Fail(trial, "the restarted Voltdesk filed no run");
    }
    trial.Ok = true;
    return trial;
}

}  // namespace volt::test
