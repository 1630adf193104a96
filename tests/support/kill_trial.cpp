#include "support/kill_trial.h"

#include <sys/stat.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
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
        if (words) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// A sample as the recording tick makes it from the frame's values.
bool Recorded(const SampleRecord& s, const LoggedChannel& c) {
    if (c.Status == 0 || s.Voltage != c.Voltage || s.Current != c.Current * 10 ||
        s.Capacity != c.Capacity || s.Temperature != c.Temperature % 1000) {
        return false;
    }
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
    return fs::is_empty(folder, ec) || ec;
}

int Journals(const fs::path& folder) {
    int count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        ++count;
    }
    return count;
}

KillTrial Fail(KillTrial trial, std::string error) {
    trial.Ok = false;
    trial.Error = std::move(error);
    return trial;
}

}  // namespace

KillTrial RunKillTrial(const fs::path& folder, std::chrono::milliseconds killAfter, unsigned seed) {
    KillTrial trial;
    const fs::path app = folder / "app";
    const fs::path runtime = folder / "run";
    fs::create_directories(app);
    fs::create_directories(runtime);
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
    if (sim.ReadLine(5s) != charger.string()) {
        return Fail(trial, "voltsim did not start");
    }

    ::setenv("VOLTARIS_PORTS", charger.c_str(), 1);
    const RunArchive archive = RunArchiveOf(app);
    std::int64_t killedMs = 0;
    {
        ChildProcess recording((app / "Voltdesk").string(), {}, folder / "first-err");
        // The moment counts from the start of both runs: a kill before them tells nothing.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (Journals(archive.Journals) < 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        if (Journals(archive.Journals) < 2) {
            return Fail(trial, "Voltdesk did not start both runs");
        }
        std::this_thread::sleep_for(killAfter);
        killedMs = WallMs();
        recording.Signal(SIGKILL);
        if (recording.Wait(5s) != -SIGKILL) {
            return Fail(trial, "Voltdesk had ended before the kill");
        }
    }
    sim.Signal(SIGTERM);
    static_cast<void>(sim.Wait(5s));

    if (Empty(archive.Journals)) {
        return Fail(trial, "no journal was left behind");
    }
    ::setenv("VOLTARIS_PORTS", "", 1);
    {
        ChildProcess recovering((app / "Voltdesk").string(), {}, folder / "second-err");
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (!Empty(archive.Journals) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        recovering.Signal(SIGTERM);
        static_cast<void>(recovering.Wait(5s));
    }
    if (!Empty(archive.Journals)) {
        return Fail(trial, "the second start left the journals where they were");
    }

    const std::vector<LoggedFrame> frames = ReadSimLog(simLog);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(archive.Runs, ec)) {
        const RunFileRead run = ReadRunFile(entry.path());
        if (run.Report.Status != RunFileReadStatus::Loaded) {
            return Fail(trial, "not a run file: " + entry.path().string());
        }
        const std::size_t channel = run.Document->Header.Channel;
        if (channel > 1) {
            return Fail(trial, "a run of no channel: " + entry.path().string());
        }
        ++trial.Runs;
        std::size_t next = 0;
        std::int64_t lastSent = -1;
        ForEachSample(*run.Document, [&](const SampleRecord& sample) {
            ++trial.Samples;
            // The tick takes the newest frame it has; frames may repeat or be skipped, never
            // go back.
            std::size_t j = next == 0 ? 0 : next - 1;
            while (j < frames.size() && !Recorded(sample, frames[j].Channels[channel])) {
                ++j;
            }
            if (j == frames.size()) {
                ++trial.UnmatchedSamples;
                return;
            }
            next = j + 1;
            lastSent = frames[j].SentMs;
        });
        if (lastSent < 0) {
            return Fail(trial, "no sample of " + entry.path().string() + " was sent");
        }
        trial.WorstLossSeconds =
            std::max(trial.WorstLossSeconds, static_cast<double>(killedMs - lastSent) / 1000.0);
    }
    if (trial.Runs == 0) {
        return Fail(trial, "no run file was recovered");
    }
    trial.Ok = true;
    return trial;
}

}  // namespace volt::test
