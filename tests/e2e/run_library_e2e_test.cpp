// The run library end to end: Voltdesk (its main window in this process) records two runs of the
// charger simulator, keeps them at their end, and its library window lists both with the
// capacities the runs reached and the alert of the charge's hot pack, as `volttool library`
// does; a pack set in the window is still there after the program is started again, in the
// window and for `volttool library`.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/child_process.h"
#include "support/qt_wait.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "ui/graph/graph_window.h"
#include "ui/library/run_library_model.h"
#include "ui/library/run_library_window.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using test::WaitFor;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "run_library_e2e_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    static_cast<void>(app);
}

struct ListedRun {
    int CapacityMah = 0;
    std::string Pack;
    int Alerts = 0;
    friend bool operator==(const ListedRun&, const ListedRun&) = default;
};

void PrintTo(const ListedRun& run, std::ostream* out) {
    *out << run.CapacityMah << " mAh, pack " << run.Pack << ", " << run.Alerts << " alerts";
}

// Each run `volttool library` lists, by mode.
std::map<std::string, ListedRun> ListedRuns(const test::TempDir& dir) {
    const test::ProgramRun run =
        test::RunBuiltProgram(dir, "volttool", "library " + test::Quoted(dir.Path()));
    EXPECT_EQ(run.Status, 0) << run.Err;
    std::map<std::string, ListedRun> runs;
    std::istringstream lines(run.Out);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json j = nlohmann::json::parse(line);
        runs[j.at("mode").get<std::string>()] = {j.at("capacity_mah").get<int>(),
                                                 j.at("pack").get<std::string>(),
                                                 j.at("alerts").get<int>()};
    }
    return runs;
}

RunLibraryWindow& OpenLibrary(Tmf& window) {
    window.mlibraryClick();
    RunLibraryWindow* library = window.LibraryWindow();
    EXPECT_NE(library, nullptr);
    return *library;
}

TEST(RunLibraryE2E, TwoRecordedRunsAreListedAndTheirPackOutlivesARestart) {
    EnsureApp();
    test::TempDir dir;
    fs::copy_file(test::ProgramPath("UserColor.dat"), dir.File("UserColor.dat"));
    const fs::path linkPath = dir.File("charger");
    std::map<std::string, int> recorded;  // the capacity of each run's last sample, by mode
    {
        test::ChildProcess sim(
            "voltsim",
            {"--scenario", "dual", "--speed", "60", "--heat-at", "2", "--unplug-at", "6",
             "--duration", "30", "--link", linkPath.string()},
            dir.File("sim-err"));
        ASSERT_EQ(sim.ReadLine(5s), linkPath.string());
        ::setenv("VOLTARIS_PORTS", linkPath.c_str(), 1);
        Tmf window(dir.Path() / "");
        TComPortF link(window.Decoder(), window.Tracker(), window.RxLedCountdown());
        window.AttachLink(link);
        window.show();
        RunLibraryWindow& library = OpenLibrary(window);  // open while the runs are recorded

        ASSERT_TRUE(WaitFor([&] { return window.GraphWindowCount() == 2; }, 8s));
        // The unplug ends both runs; they are kept and the open library lists them at once.
        ASSERT_TRUE(WaitFor([&] { return window.Journals().KeptRuns().size() == 2; }, 15s));
        ASSERT_TRUE(WaitFor([&] { return library.Model().rowCount() == 2; }, 5s));
        // Channel 1's pack got hot: its run's alert is counted in the open window once the
        // tick after the end hands it over.
        const auto alertsOf = [&](std::uint8_t mode) {
            const RunLibraryModel& model = library.Model();
            for (int row = 0; row < model.rowCount(); ++row) {
                if (model.Run(row).Mode == mode) {
                    return model.Run(row).Alerts;
                }
            }
            return std::vector<RunAlert>{};
        };
        ASSERT_TRUE(WaitFor([&] { return alertsOf(2).size() == 1; }, 5s));
        EXPECT_TRUE(alertsOf(2)[0].Text.starts_with("Temperature ")) << alertsOf(2)[0].Text;
        EXPECT_TRUE(alertsOf(1).empty());
        ::unsetenv("VOLTARIS_PORTS");
        for (QMdiSubWindow* sub : window.DocumentArea().subWindowList()) {
            const GraphDocument& document =
                qobject_cast<TTMDIForm*>(sub->widget())->Model().Document();
            recorded[document.Header.Mode == 1 ? "Discharge" : "Charge"] =
                document.ListTail->Capacity;
        }
        ASSERT_EQ(recorded.size(), 2U);
        EXPECT_GT(recorded["Charge"], 0);
        EXPECT_GT(recorded["Discharge"], 0);

        RunLibraryModel& model = library.Model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const LibraryRun& run = model.Run(row);
            EXPECT_EQ(run.Summary.capacity_mah,
                      recorded[std::string(run.Mode == 1 ? "Discharge" : "Charge")]);
        }
        ASSERT_TRUE(library.SetPackNote({0, 1}, LibraryColumn::Pack, QStringLiteral("Test pack")));
        sim.Signal(SIGTERM);
        EXPECT_EQ(sim.Wait(5s), 0);
    }

    const auto listed = ListedRuns(dir);
    ASSERT_EQ(listed.size(), 2U);
    EXPECT_EQ(listed.at("Charge"), (ListedRun{recorded["Charge"], "Test pack", 1}));
    EXPECT_EQ(listed.at("Discharge"), (ListedRun{recorded["Discharge"], "Test pack", 0}));

    // `volttool summary` prints the same objects, with exactly these keys, for the files alone.
    std::string files;
    for (const auto& entry : fs::directory_iterator(dir.Path() / "Data" / "Runs")) {
        files += " " + test::Quoted(entry.path());
    }
    const test::ProgramRun summary = test::RunBuiltProgram(dir, "volttool", "summary" + files);
    ASSERT_EQ(summary.Status, 0) << summary.Err;
    std::istringstream lines(summary.Out);
    int objects = 0;
    for (std::string line; std::getline(lines, line); ++objects) {
        std::vector<std::string> keys;
        const nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
        for (const auto& item : object.items()) {
            keys.push_back(item.key());
        }
        EXPECT_EQ(keys, (std::vector<std::string>{"file",
                                                  "samples",
                                                  "duration_s",
                                                  "capacity_mah",
                                                  "energy_wh",
                                                  "mean_voltage_v",
                                                  "min_voltage_v",
                                                  "max_voltage_v",
                                                  "peak_current_a",
                                                  "peak_temperature",
                                                  "temperature_unit",
                                                  "cells_used",
                                                  "end_cell_spread_mv",
                                                  "max_cell_spread_mv",
                                                  "channel",
                                                  "mode",
                                                  "battery_type",
                                                  "title",
                                                  "pack",
                                                  "note",
                                                  "start",
                                                  "complete"}));
    }
    EXPECT_EQ(objects, 2);

    // Started again: the window shows the pack from the library it keeps.
    Tmf again(dir.Path() / "");
    again.show();
    RunLibraryWindow& library = OpenLibrary(again);
    ASSERT_TRUE(WaitFor([&] { return library.Model().rowCount() == 2; }, 5s));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(library.Model().Run(row).User.Pack, "Test pack");
    }
}

}  // namespace
}  // namespace volt
