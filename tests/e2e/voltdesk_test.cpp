// Voltdesk against the charger simulator: the main window in this process finds voltsim through
// VOLTARIS_PORTS, opens a graph window per run and records a sample a second, and names a port it
// may not open in its status bar; and the program itself runs once per user.

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include "support/child_process.h"
#include "support/denied_access.h"
#include "support/foreign_listener.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"
#include "ui/graph/graph_window.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
using test::WaitFor;

void EnsureApp() {
    static int argc = 1;
    static char name[] = "voltdesk_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    static_cast<void>(app);
}

std::vector<TTMDIForm*> Forms(Tmf& window) {
    std::vector<TTMDIForm*> forms;
    for (QMdiSubWindow* sub : window.DocumentArea().subWindowList()) {
        forms.push_back(qobject_cast<TTMDIForm*>(sub->widget()));
    }
    return forms;
}

TEST(Voltdesk, RecordsBothRunsOfTheSimulatorAndEndsThemWhenItIsUnplugged) {
    EnsureApp();
    test::TempDir dir;
    fs::copy_file(test::ProgramPath("UserColor.dat"), dir.File("UserColor.dat"));
    const fs::path linkPath = dir.File("charger");
    test::ChildProcess sim("voltsim",
                           {"--scenario", "dual", "--speed", "30", "--unplug-at", "9", "--duration",
                            "30", "--link", linkPath.string()},
                           dir.File("sim-err"));
    ASSERT_EQ(sim.ReadLine(5s), linkPath.string());
    ::setenv("VOLTARIS_PORTS", linkPath.c_str(), 1);
    Tmf window(dir.Path() / "");
    TComPortF link(window.Decoder(), window.Tracker(), window.RxLedCountdown());
    window.AttachLink(link);
    window.show();

    ASSERT_TRUE(WaitFor([&] { return window.GraphWindowCount() == 2; }, 8s));
    const std::vector<TTMDIForm*> forms = Forms(window);
    const QString charge = forms[0]->windowTitle();
    const QString discharge = forms[1]->windowTitle();
    EXPECT_TRUE(charge.startsWith(QStringLiteral("Charge[Ch1,LiPo]"))) << charge.toStdString();
    EXPECT_TRUE(discharge.startsWith(QStringLiteral("Discharge[Ch2,NiMh]")))
        << discharge.toStdString();
    for (TTMDIForm* form : forms) {
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral(" (>> Live <<)")));
    }

    // One sample a second while the runs go on.
    const auto samples = [&] { return forms[0]->Model().Document().Header.SampleCount; };
    ASSERT_TRUE(WaitFor([&] { return samples() >= 1; }, 3s));
    const std::int32_t first = samples();
    const auto from = Clock::now();
    QTest::qWait(3000);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    const std::int32_t grown = samples() - first;
    EXPECT_GE(grown, static_cast<int>(seconds) - 1);
    EXPECT_LE(grown, static_cast<int>(seconds) + 1);
    EXPECT_GT(forms[0]->Model().Series(SeriesKind::Voltage).PointCount(), 0U);

    // The unplug: two seconds of silence end both runs.
    ASSERT_TRUE(WaitFor(
        [&] {
            return forms[0]->windowTitle().endsWith(QStringLiteral("[ END ]")) &&
                   forms[1]->windowTitle().endsWith(QStringLiteral("[ END ]"));
        },
        12s));
    EXPECT_FALSE(window.Tracker().RecordsInto(forms[0]));
    EXPECT_FALSE(window.Tracker().RecordsInto(forms[1]));
    ::unsetenv("VOLTARIS_PORTS");
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(5s), 0);
}

TEST(Voltdesk, APortOutOfReachIsNamedInTheStatusBarUntilALinkIsMade) {
    EnsureApp();
    test::TempDir dir;
    test::ChildProcess sim("voltsim", {"--scenario", "lipo-charge", "--duration", "30"},
                           dir.File("sim-err"));
    const std::optional<std::string> charger = sim.ReadLine(5s);  // the simulator's device
    ASSERT_TRUE(charger.has_value());
    // A second device, no charger on it, that this user may not open.
    int master = -1;
    int slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    ::close(slave);
    const std::string denied = name;
    ::setenv("VOLTARIS_PORTS", (denied + ":" + *charger).c_str(), 1);

    Tmf window(dir.Path() / "");
    {
        test::DeniedAccess deny(denied, {*charger});
        TComPortF link(window.Decoder(), window.Tracker(), window.RxLedCountdown());
        window.AttachLink(link);
        window.show();
        const auto* status = window.findChild<QLabel*>(QStringLiteral("PortAccess"));
        ASSERT_NE(status, nullptr);

        // The machine's own ports come first in the list, 11 ticks of 100 ms each.
        const std::vector<std::string>& list = link.Search().PortList();
        ASSERT_TRUE(WaitFor([&] { return !list.empty(); }, 2s));
        const auto at = std::find(list.begin(), list.end(), denied);
        ASSERT_NE(at, list.end());
        const auto probedBy = (11 * (at - list.begin()) + 1) * 100ms + 2s;
        const QString expected = QString::fromStdString(
            "No access to " + denied + ": add your user to the group dialout and log in again");
        ASSERT_TRUE(WaitFor([&] { return status->text() == expected; }, probedBy))
            << status->text().toStdString();
        EXPECT_TRUE(status->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

        // The simulator, next in the list, is linked: the words go.
        ASSERT_TRUE(WaitFor([&] { return link.Scanner().LinkActive(); }, 4s));
        ASSERT_TRUE(WaitFor([&] { return status->text().isEmpty(); }, 1s))
            << status->text().toStdString();
    }
    ::close(master);
    ::unsetenv("VOLTARIS_PORTS");
    sim.Signal(SIGTERM);
    EXPECT_EQ(sim.Wait(5s), 0);
}

TEST(Voltdesk, ASecondStartEndsSilentlyWhileTheFirstRuns) {
    test::TempDir dir;
    fs::create_directories(dir.File("run"));
    fs::permissions(dir.File("run"), fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", dir.File("run").c_str(), 1);
    ::setenv("VOLTARIS_PORTS", "", 1);
    test::ChildProcess first("Voltdesk", {}, dir.File("first-err"));
    // The first copy answers on its socket once it is up.
    const auto up = [&] {
        for (const auto& entry : fs::directory_iterator(dir.File("run"))) {
            if (entry.path().filename().string().starts_with("volt-window-voltaris")) {
                return true;
            }
        }
        return false;
    };
    const auto deadline = Clock::now() + 10s;
    while (!up() && Clock::now() < deadline) {
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(up());
    test::ChildProcess second("Voltdesk", {}, dir.File("second-err"));
    EXPECT_EQ(second.Wait(10s), 0);
    EXPECT_FALSE(first.Wait(200ms).has_value());  // still running
    first.Signal(SIGTERM);
    static_cast<void>(first.Wait(5s));
    ::unsetenv("VOLTARIS_PORTS");
}

// Another local user listens first where a copy of Voltdesk could look for the first one: it
// must not keep Voltdesk from starting. Voltdesk publishes in a folder of the user's own, or
// where there is none, not at all.
TEST(Voltdesk, AnotherUsersSocketDoesNotKeepItFromStarting) {
    ASSERT_EQ(::geteuid(), 0U) << "another user's listener needs root";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime != nullptr ? runtime : "";
    const std::string name = "volt-window-voltaris-0";
    enum class Where { Runtime, OwnTemp, Nowhere };
    const struct Case {
        const char* what;
        bool runtimeDir;           // XDG_RUNTIME_DIR is set to "run"
        bool runtimeDirForeign;    // ... which nobody owns
        bool ownTempForeign;       // TMPDIR/voltaris-0 is nobody's
        const char* listenerPath;  // where nobody listens, under the test's folder
        Where published;
    } cases[] = {
        {"no runtime folder, the shared one squatted", false, false, false,
         "tmp/volt-window-voltaris-0", Where::OwnTemp},
        {"no runtime folder, the own one made by another user first", false, false, true,
         "tmp/voltaris-0/volt-window-voltaris-0", Where::Nowhere},
        {"the runtime folder another user's", true, true, false, "run/volt-window-voltaris-0",
         Where::OwnTemp},
        {"another user's socket in the own runtime folder", true, false, false, "", Where::Runtime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        fs::permissions(dir.Path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        const fs::path tmp = dir.File("tmp");
        const fs::path run = dir.File("run");
        fs::create_directories(tmp);
        fs::create_directories(run);
        fs::permissions(tmp, fs::perms::all | fs::perms::sticky_bit);
        fs::permissions(run, fs::perms::owner_all);
        // Where Qt's own fallback would go, taken too.
        fs::create_directories(tmp / "runtime-root");
        ASSERT_EQ(::chown((tmp / "runtime-root").c_str(), test::kNobodyUid, test::kNobodyUid), 0);
        if (c.runtimeDirForeign) {
            ASSERT_EQ(::chown(run.c_str(), test::kNobodyUid, test::kNobodyUid), 0);
        }
        if (c.ownTempForeign) {
            fs::create_directories(tmp / "voltaris-0");
            fs::permissions(tmp / "voltaris-0", fs::perms::owner_all);
            ASSERT_EQ(::chown((tmp / "voltaris-0").c_str(), test::kNobodyUid, test::kNobodyUid), 0);
        }
        std::unique_ptr<test::ForeignListener> listener;
        if (*c.listenerPath != '\0') {
            listener = std::make_unique<test::ForeignListener>(dir.File(c.listenerPath));
        } else {
            // Bound where nobody may write, then moved into the user's folder under the name.
            listener = std::make_unique<test::ForeignListener>(tmp / "elsewhere");
            fs::rename(tmp / "elsewhere", run / name);
        }
        ASSERT_TRUE(listener->Listening());

        ::unsetenv("XDG_RUNTIME_DIR");
        if (c.runtimeDir) {
            ::setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
        }
        ::setenv("TMPDIR", tmp.c_str(), 1);
        ::setenv("VOLTARIS_PORTS", "", 1);
        test::ChildProcess voltdesk("Voltdesk", {}, dir.File("err"));
        const fs::path socket = c.published == Where::Runtime   ? run / name
                                : c.published == Where::OwnTemp ? tmp / "voltaris-0" / name
                                                                : fs::path();
        const auto published = [&] {
            return !socket.empty() && test::ServerUserAt(socket) == ::getuid();
        };
        const auto deadline = Clock::now() + 10s;
        while (!published() && Clock::now() < deadline) {
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_FALSE(voltdesk.Wait(socket.empty() ? 3s : 200ms).has_value())
            << "Voltdesk ended at the start";
        if (!socket.empty()) {
            EXPECT_TRUE(published()) << socket;
        }
        if (c.published == Where::OwnTemp) {
            EXPECT_EQ(fs::status(tmp / "voltaris-0").permissions(), fs::perms::owner_all);
        }
        voltdesk.Signal(SIGTERM);
        EXPECT_EQ(voltdesk.Wait(5s), 0);
        ::unsetenv("TMPDIR");  // the next case's folder is made in the usual place
    }
    ::unsetenv("VOLTARIS_PORTS");
    if (!savedRuntime.empty()) {
        ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }
}

}  // namespace
}  // namespace volt
