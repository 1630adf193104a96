// Every data file the program reads at start and on command, put there as a FIFO: the read
// never waits for a writer, and the file counts as missing, as a missing one does.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "appearance/color_scheme.h"
#include "common/battery_type_names.h"
#include "files/limits_file.h"
#include "files/run_archive.h"
#include "files/run_file.h"
#include "files/run_file_magic.h"
#include "graph/graph_document.h"
#include "monitor/frame_decoder.h"
#include "monitor/user_logo.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// Runs the read on a thread of its own. A read that still waits after the grace time has blocked
// on the FIFO: the test fails, and a writer that opens and closes the FIFO lets it go.
bool ReadsWithoutBlocking(const fs::path& fifo, const std::function<void()>& read) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read();
        done = true;
    });
    const auto grace = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < grace) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const bool inTime = done;
    while (!done) {
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            ::close(writer);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    reader.join();
    return inTime;
}

TEST(OddDataFiles, AFifoUnderADataFileNameCountsAsMissing) {
    struct Case {
        const char* Name;
        // Reads the file from the folder; true when the result is that of a missing file.
        std::function<bool(const fs::path& folder)> ReadsAsMissing;
    };
    const Case cases[] = {
        {"UserColor.dat",
         [](const fs::path& folder) {
             ColorScheme scheme;
             return !LoadUserColors(scheme, folder / kColorFileName) && scheme.Word(1) == 0;
         }},
        {FrameDecoder::kTwoChannelNamesFile,
         [](const fs::path& folder) {
             BatteryTypeNames names;
             names.Set(1, "Mine");
             LoadBatteryTypeNames(names, folder / FrameDecoder::kTwoChannelNamesFile);
             return names[1] == "LiPo";
         }},
        {FrameDecoder::kSingleChannelNamesFile,
         [](const fs::path& folder) {
             BatteryTypeNames names;
             names.Set(1, "Mine");
             LoadBatteryTypeNames(names, folder / FrameDecoder::kSingleChannelNamesFile);
             return names[1] == "LiPo";
         }},
        {"Values.ini",
         [](const fs::path& folder) {
             const LimitSettingsResult limits = LoadLimitSettings(folder);
             return limits.Settings == kDefaultLimitSettings && !limits.WriteError;
         }},
        {"Tarvex.ini",
         [](const fs::path& folder) {
             return TakeUserLogo(folder).empty() && !fs::exists(folder / kUserLogoCopy);
         }},
        {"run.CGM",
         [](const fs::path& folder) {
             return ReadRunFile(folder / "run.CGM").Report.Status == RunFileReadStatus::Missing &&
                    !IsRunFile(folder / "run.CGM") && !ReadRunFileBytes(folder / "run.CGM");
         }},
        {"Data/Journal/CH1_x.journal",
         [](const fs::path& folder) {
             const JournalRecovery recovery =
                 RecoverJournals(RunArchiveOf(folder), BatteryTypeNames{});
             return recovery.Runs.empty() && recovery.Errors.empty() && recovery.SetAside.empty() &&
                    fs::is_fifo(folder / "Data" / "Journal" / "CH1_x.journal");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const test::TempDir dir;
        const fs::path fifo = dir.File(c.Name);
        fs::create_directories(fifo.parent_path());
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        bool missing = false;
        EXPECT_TRUE(ReadsWithoutBlocking(fifo, [&] { missing = c.ReadsAsMissing(dir.Path()); }));
        EXPECT_TRUE(missing);
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
}

}  // namespace
}  // namespace volt
