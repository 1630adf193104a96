// Voltdesk publishing to a real broker: voltsim plays a LiPo charge that overheats and then stops
// sending, Voltdesk records it, and a subscriber reads what arrived. The broker is stopped while
// the run ends and started again: the run's end and the lost link, told while it was away, come
// after the reconnect, once each, with the summary `volttool summary` gives for the filed run.
// A clean close and a SIGKILL both leave "offline" (the second by the last will). A wrong
// password leaves the recording as it is.

#include <signal.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "test_broker.h"

namespace volt {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Json = nlohmann::json;
using Message = test::TestSubscriber::Message;

bool WaitUntil(const std::function<bool()>& done, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

std::vector<Json> Fresh(const test::TestSubscriber& sub, const std::string& topic) {
    std::vector<Json> payloads;
    for (const Message& m : sub.On(topic)) {
        if (!m.Retained) {
            payloads.push_back(Json::parse(m.Payload));
        }
    }
    return payloads;
}

std::vector<Json> AlertsOfKind(const test::TestSubscriber& sub, const std::string& kind) {
    std::vector<Json> alerts;
    for (Json& alert : Fresh(sub, "voltaris/e2e/alert")) {
        if (alert["kind"] == kind) {
            alerts.push_back(std::move(alert));
        }
    }
    return alerts;
}

std::string LastStatus(const test::TestSubscriber& sub) {
    const std::vector<Message> status = sub.On("voltaris/e2e/status");
    return status.empty() ? std::string() : status.back().Payload;
}

// A copy of Voltdesk in a folder of the test's own, publishing to the broker as device "e2e".
fs::path PortableVoltdesk(const test::TempDir& dir, const test::TestBroker& broker,
                          const std::string& password) {
    const fs::path app = dir.File("app");
    const fs::path runtime = dir.File("run");
    fs::create_directories(app);
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    fs::copy_file(test::ProgramPath("Voltdesk"), app / "Voltdesk");
    fs::copy_file(test::ProgramPath("UserColor.dat"), app / "UserColor.dat");
    std::ofstream(app / "Mqtt.ini")
        << "[Mqtt]\nEnabled=1\nHost=127.0.0.1\nPort=" << broker.Port()
        << "\nUser=" << test::kBrokerUser << "\nPassword=" << password << "\nDeviceId=e2e\n";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return app;
}

TEST(VoltdeskMqtt, StatesRunsAndAlertsReachTheBrokerOnceAcrossABrokerRestart) {
    const test::TempDir dir;
    test::TestBroker broker(dir.File("broker"), false);
    ASSERT_TRUE(broker.Start());
    test::TestSubscriber sub(broker, "#", dir.File("sub.txt"));

    const fs::path app = PortableVoltdesk(dir, broker, test::kBrokerPassword);

    // 30 times real time: the pack reaches 45 °C within a second of the start; the simulator
    // stops sending after 14 s, and Voltdesk ends the run when the link is lost.
    const fs::path charger = dir.File("charger");
    test::ChildProcess sim("voltsim",
                           {"--scenario", "lipo-charge", "--speed", "30", "--heat-at", "10",
                            "--duration", "14", "--link", charger.string()},
                           dir.File("sim-err"));
    ASSERT_EQ(sim.ReadLine(5s), charger.string());
    ::setenv("VOLTARIS_PORTS", charger.c_str(), 1);
    {
        test::ChildProcess voltdesk((app / "Voltdesk").string(), {}, dir.File("voltdesk-err"));
        ASSERT_TRUE(WaitUntil([&] { return !AlertsOfKind(sub, "temperature").empty(); }, 20s));
        ASSERT_TRUE(
            WaitUntil([&] { return Fresh(sub, "voltaris/e2e/ch1/state").size() >= 3; }, 10s));

        // The broker goes away before the run ends, and comes back after.
        broker.Stop();
        ASSERT_TRUE(sim.Wait(20s).has_value());
        std::this_thread::sleep_for(4s);  // the link's watchdog, the run filed
        ASSERT_TRUE(broker.Start());
        ASSERT_TRUE(WaitUntil(
            [&] {
                return !Fresh(sub, "voltaris/e2e/ch1/run").empty() &&
                       Fresh(sub, "voltaris/e2e/ch1/run").back()["event"] == "ended";
            },
            40s));
        voltdesk.Signal(SIGTERM);
        ASSERT_EQ(voltdesk.Wait(10s), 0);
    }
    ::unsetenv("VOLTARIS_PORTS");
    ASSERT_TRUE(WaitUntil([&] { return LastStatus(sub) == "offline"; }, 5s));

    const std::vector<Json> runs = Fresh(sub, "voltaris/e2e/ch1/run");
    ASSERT_EQ(runs.size(), 2U);
    EXPECT_EQ(runs[0]["event"], "started");
    EXPECT_EQ(runs[0]["mode"], "charge");
    EXPECT_EQ(runs[1]["event"], "ended");
    EXPECT_EQ(AlertsOfKind(sub, "temperature").size(), 1U);
    EXPECT_EQ(AlertsOfKind(sub, "link_lost").size(), 1U);

    // The end carries the filed run's name and the summary volttool gives for that file.
    const fs::path file = app / "Data" / "Runs" / runs[1]["file"].get<std::string>();
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    const test::ProgramRun summary =
        test::RunBuiltProgram(dir, "volttool", "summary " + test::Quoted(file));
    ASSERT_EQ(summary.Status, 0) << summary.Err;
    const Json expected = Json::parse(summary.Out);
    const Json& published = runs[1]["summary"];
    EXPECT_TRUE(published["complete"].get<bool>());
    for (const auto& [key, value] : published.items()) {
        EXPECT_EQ(value, expected[key]) << key;
    }
    EXPECT_EQ(runs[1]["title"], expected["title"]);
    EXPECT_EQ(runs[1]["battery_type"], expected["battery_type"]);

    // The states carry the readout: the values of the run the file holds, in SI units.
    for (const Json& state : Fresh(sub, "voltaris/e2e/ch1/state")) {
        if (state["status"] != "charge") {
            continue;
        }
        EXPECT_EQ(state["battery_type"], "LiPo");
        EXPECT_EQ(state["cells_v"].size(), 3U);
        EXPECT_GE(state["voltage_v"].get<double>(), expected["min_voltage_v"].get<double>());
        EXPECT_LE(state["voltage_v"].get<double>(), expected["max_voltage_v"].get<double>());
        EXPECT_LE(state["capacity_mah"].get<int>(), expected["capacity_mah"].get<int>());
        EXPECT_LE(std::abs(state["current_a"].get<double>()),
                  expected["peak_current_a"].get<double>());
    }

    // Discovery: the configs Home Assistant reads, retained, as JSON with what it requires.
    int configs = 0;
    for (const Message& m : sub.Messages()) {
        if (m.Topic.rfind("homeassistant/", 0) == 0 && !m.Payload.empty()) {
            const Json config = Json::parse(m.Payload);
            EXPECT_TRUE(config.contains("unique_id") && config.contains("state_topic") &&
                        config.contains("availability_topic") && config.contains("device"))
                << m.Topic;
            ++configs;
        }
    }
    EXPECT_GE(configs, 13);

    // A Voltdesk killed outright: the broker says offline for it, by its last will.
    test::ChildProcess killed((app / "Voltdesk").string(), {}, dir.File("killed-err"));
    ASSERT_TRUE(WaitUntil([&] { return LastStatus(sub) == "online"; }, 15s));
    killed.Signal(SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return LastStatus(sub) == "offline"; }, 10s));
}

TEST(VoltdeskMqtt, AWrongPasswordLeavesTheRecordingAsItIs) {
    const test::TempDir dir;
    test::TestBroker broker(dir.File("broker"), false);
    ASSERT_TRUE(broker.Start());
    test::TestSubscriber sub(broker, "#", dir.File("sub.txt"));
    const fs::path app = PortableVoltdesk(dir, broker, "wrong");

    const fs::path charger = dir.File("charger");
    test::ChildProcess sim("voltsim",
                           {"--scenario", "lipo-charge", "--speed", "30", "--duration", "8",
                            "--link", charger.string()},
                           dir.File("sim-err"));
    ASSERT_EQ(sim.ReadLine(5s), charger.string());
    ::setenv("VOLTARIS_PORTS", charger.c_str(), 1);
    test::ChildProcess voltdesk((app / "Voltdesk").string(), {}, dir.File("voltdesk-err"));
    ASSERT_TRUE(sim.Wait(20s).has_value());
    const fs::path runs = app / "Data" / "Runs";
    ASSERT_TRUE(WaitUntil([&] { return fs::is_directory(runs) && !fs::is_empty(runs); }, 15s));
    voltdesk.Signal(SIGTERM);
    ASSERT_EQ(voltdesk.Wait(10s), 0);
    ::unsetenv("VOLTARIS_PORTS");

    // The run is filed whole, and nothing reached the broker.
    ASSERT_EQ(std::distance(fs::directory_iterator(runs), fs::directory_iterator()), 1);
    const fs::path file = fs::directory_iterator(runs)->path();
    const test::ProgramRun summary =
        test::RunBuiltProgram(dir, "volttool", "summary " + test::Quoted(file));
    ASSERT_EQ(summary.Status, 0) << summary.Err;
    const Json run = Json::parse(summary.Out);
    EXPECT_TRUE(run["complete"].get<bool>());
    EXPECT_GE(run["samples"].get<int>(), 5);
    EXPECT_TRUE(sub.Messages().empty());
}

}  // namespace
}  // namespace volt
