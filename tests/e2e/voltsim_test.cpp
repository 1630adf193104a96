// voltsim run as a program: its command line, its link, its stop signals, and its frames read
// back through the link by volttool frames.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sim_frames.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Reads the whole file into a string; the tests use it to show what a child wrote to its error
// file.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// symlink_status does not follow the link, so a link to a device that no longer exists still
// counts; the error_code overload turns a missing path into false instead of an exception.
bool IsLink(const fs::path& path) {
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(path, ec));
}

TEST(Voltsim, HelpAndBadArguments) {
    test::TempDir dir;
    {
        test::ChildProcess help("voltsim", {"--help"}, dir.File("err"));
        std::string text;
        // Collects every line of the help text until ReadLine gives no value.
        while (const std::optional<std::string> line = help.ReadLine(5s)) {
            text += *line + "\n";
        }
        EXPECT_EQ(help.Wait(5s), 0);
        EXPECT_NE(text.find("Usage: voltsim [OPTIONS]"), std::string::npos);
        EXPECT_NE(text.find("--unplug-at S"), std::string::npos);
    }
    {
        test::ChildProcess version("voltsim", {"--version"}, dir.File("err"));
        const std::optional<std::string> line = version.ReadLine(5s);
        EXPECT_EQ(version.Wait(5s), 0);
        ASSERT_TRUE(line.has_value());
        // The version line must be the program name and three dotted numbers, with nothing else on
        // the line.
        EXPECT_TRUE(std::regex_match(*line, std::regex("voltsim [0-9]+\\.[0-9]+\\.[0-9]+")))
            << *line;
    }
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Every bad command line must end the simulator with exit code 2 and put this message in its
    // error output.
    const Case cases[] = {
        {{"--loud"}, "unknown option '--loud'"},
        {{"--scenario", "lipo"}, "--scenario needs lipo-charge"},
        {{"--interval", "5"}, "--interval needs milliseconds from 20 to 60000, not '5'"},
        {{"--speed", "0"}, "--speed needs a factor above 0"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--layout", "three"}, "--layout needs two or single"},
        {{"--duration", "soon"}, "--duration needs seconds"},
        {{"--duration"}, "--duration needs a value"},
        {{"--replug-after", "1"}, "--replug-after needs --unplug-at"},
    };
    for (const Case& c : cases) {
        test::ChildProcess sim("voltsim", c.args, dir.File("err"));
        EXPECT_EQ(sim.Wait(5s), 2) << c.message;
        EXPECT_NE(Slurp(dir.File("err")).find(c.message), std::string::npos)
            << Slurp(dir.File("err"));
    }
}

TEST(Voltsim, LinkIsPrintedReplacedWhenStaleAndRemovedAtTheEnd) {
    test::TempDir dir;
    const fs::path link = dir.File("charger");
    // A dangling link in the way, pointing at a device that does not exist, which the simulator
    // must replace rather than refuse.
    fs::create_symlink("/dev/pts/no-such-device", link);  // left by an earlier run
    {
        const auto started = std::chrono::steady_clock::now();
        test::ChildProcess sim("voltsim", {"--link", link.string(), "--duration", "0.6"},
                               dir.File("err"));
        // The first line on standard output is the link path, printed once the link is in place;
        // the checks below rely on that order.
        EXPECT_EQ(sim.ReadLine(5s), link.string());
        ASSERT_TRUE(IsLink(link));
        const fs::path device = fs::read_symlink(link);
        EXPECT_TRUE(fs::exists(device)) << device;
        EXPECT_EQ(sim.Wait(5s), 0) << Slurp(dir.File("err"));
        // With --duration 0.6 the run ends by itself, well inside three seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
        EXPECT_FALSE(IsLink(link));
        // The pseudo-terminal behind the link must be gone along with the link.
        EXPECT_FALSE(fs::exists(device));
    }
    // A stop signal ends it as cleanly.
    for (const int signal : {SIGTERM, SIGINT}) {
        test::ChildProcess sim("voltsim", {"--link", link.string()}, dir.File("err"));
        ASSERT_EQ(sim.ReadLine(5s), link.string());
        sim.Signal(signal);
        EXPECT_EQ(sim.Wait(5s), 0) << signal;
        EXPECT_FALSE(IsLink(link)) << signal;
    }
    // Something that is not a link is never replaced.
    test::WriteFile(link, "mine");
    // A regular file at the link path makes the simulator fail with exit code 1 and leave the
    // file's contents untouched.
    test::ChildProcess sim("voltsim", {"--link", link.string()}, dir.File("err"));
    EXPECT_EQ(sim.Wait(5s), 1);
    EXPECT_NE(Slurp(dir.File("err")).find("is not a symbolic link"), std::string::npos);
    EXPECT_EQ(Slurp(link), "mine");
}

TEST(Voltsim, VolttoolFramesDecodesTheStreamOnTheLinkToTheScenarioValues) {
    test::TempDir dir;
    const fs::path link = dir.File("charger");
    const std::vector<std::string> args = {
        "--scenario", "dual",   "--seed",  "9",          "--speed", "120",    "--interval",
        "50",         "--bit7", "--noise", "--duration", "1.5",     "--link", link.string()};
    test::ChildProcess sim("voltsim", args, dir.File("sim-err"));
    // volttool is started only after the link is printed, so it opens a link that already exists.
    ASSERT_EQ(sim.ReadLine(5s), link.string());
    test::ChildProcess tool("volttool", {"frames", link.string()}, dir.File("tool-err"));
    std::vector<nlohmann::json> lines;
    while (const std::optional<std::string> line = tool.ReadLine(5s)) {
        lines.push_back(nlohmann::json::parse(*line));
    }
    // When the simulator's 1.5 s duration ends, it closes the device, which ends volttool's input.
    EXPECT_EQ(tool.Wait(5s), 0) << Slurp(dir.File("tool-err"));  // the hang-up ends the input
    EXPECT_EQ(sim.Wait(5s), 0) << Slurp(dir.File("sim-err"));
    ASSERT_GE(lines.size(), 5u);  // about 9 frames go out while volttool listens

    // The same options make the same frames: every decoded frame is one of them, in order.
    sim::SimOptions options;
    options.Scenario = sim::ScenarioKind::Dual;
    options.Seed = 9;
    options.Speed = 120;
    options.IntervalMs = 50;
    options.Bit7 = true;
    options.Noise = true;
    sim::FrameSource source(options);
    std::size_t matched = 0;
    // volttool may join after the first frames went out, so generated frames that match no decoded
    // line are skipped. A frame counts as the next line's frame when both channels' Capacity and
    // channel 0's Voltage agree, and then every other field must agree too. Up to 60 frames are
    // tried.
    for (int k = 0; k < 60 && matched < lines.size(); ++k) {
        const sim::SimFrame frame = source.Next();
        const nlohmann::json& line = lines[matched];
        if (line["channels"][0]["Capacity"] == frame.Readings[0].Capacity &&
            line["channels"][1]["Capacity"] == frame.Readings[1].Capacity &&
            line["channels"][0]["Voltage"] == frame.Readings[0].Voltage) {
            EXPECT_EQ(line["layout"], "two-channel");
            for (std::size_t c = 0; c < 2; ++c) {
                const ChannelReading& r = frame.Readings[c];
                const nlohmann::json& j = line["channels"][c];
                EXPECT_EQ(j["Status"], r.Status) << k;
                EXPECT_EQ(j["BatteryType"], r.BatteryType) << k;
                EXPECT_EQ(j["Current"], r.Current) << k;
                EXPECT_EQ(j["Temperature"], r.Temperature) << k;
                EXPECT_EQ(j["Cells"], r.Cells) << k;
                EXPECT_EQ(j["InputVoltage"], r.InputVoltage) << k;
                EXPECT_EQ(j["VoltageLimit"], r.VoltageLimit) << k;
                EXPECT_EQ(j["CapacityLimit"], r.CapacityLimit) << k;
                EXPECT_EQ(j["TemperatureLimit"], r.TemperatureLimit) << k;
            }
            ++matched;
        }
    }
    // Every decoded line was found, in order, among the generated frames.
    EXPECT_EQ(matched, lines.size());
}

// A reader as a serial port is one: the device opened exclusively, as the monitor's serial port
// opens it. It reads until a frame's '}' has come, says so on the pipe, and waits to be killed.
pid_t StartExclusiveReader(const fs::path& path, int readyPipe) {
    // The parent gets the child's pid, or -1 when fork fails; the child never returns from here.
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    // TIOCEXCL makes any later open of this terminal fail for users other than root. The child
    // ends with _exit, so the test process's exit handlers do not run twice.
    if (fd < 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::_exit(1);
    }
    char byte = 0;
    // Reads one byte at a time until a '}' closes a frame or the read stops.
    while (::read(fd, &byte, 1) == 1 && byte != '}') {
    }
    // Any byte written signals readiness; the parent only polls for it.
    static_cast<void>(::write(readyPipe, &byte, 1));
    for (;;) {
        ::pause();
    }
}

// Whether the device at path is exclusive; as root it opens whatever the flag says.
bool Exclusive(const fs::path& path) {
    // O_NONBLOCK keeps the open from waiting on the line. A failed open or ioctl leaves the answer
    // at exclusive, so the waiting loop goes on while the link points at nothing or at a busy
    // device.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    int exclusive = 1;
    const bool known = fd >= 0 && ::ioctl(fd, TIOCGEXCL, &exclusive) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return !known || exclusive != 0;
}

// Whether bytes come from the device at path within two seconds.
bool Receives(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    pollfd p{fd, POLLIN, 0};
    // True only when poll reports this one descriptor readable within 2000 ms.
    const bool received = ::poll(&p, 1, 2000) == 1 && (p.revents & POLLIN) != 0;
    ::close(fd);
    return received;
}

TEST(Voltsim, AKilledReaderIsFollowedByAFreshDeviceAtTheSameLink) {
    test::TempDir dir;
    const fs::path link = dir.File("charger");
    test::ChildProcess sim("voltsim", {"--link", link.string(), "--interval", "50"},
                           dir.File("sim-err"));
    ASSERT_EQ(sim.ReadLine(5s), link.string());

    // The reader writes into ready[1]; the test waits on ready[0] for at most five seconds.
    int ready[2] = {-1, -1};
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = StartExclusiveReader(link, ready[1]);
    ASSERT_GT(reader, 0);
    pollfd p{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 5000), 1) << "the reader got no frame";
    ::kill(reader, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(reader, &status, 0), reader);
    ::close(ready[0]);
    ::close(ready[1]);

    // As an adapter unplugged and plugged in again: a new device (it may get the old one's
    // number), not exclusive, that sends.
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    // Polls every 50 ms for up to three seconds, until the link leads to a device that is no
    // longer exclusive.
    while (Exclusive(link) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_FALSE(Exclusive(link)) << Slurp(dir.File("sim-err"));
    EXPECT_TRUE(Receives(link));
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(5s), 0);
    // The simulator notes the reader's loss in its error output.
    EXPECT_NE(Slurp(dir.File("sim-err")).find("the reader went away"), std::string::npos);
}

}  // namespace
}  // namespace volt
