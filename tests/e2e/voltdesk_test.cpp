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

#include "support/child_process.h"
#include "support/denied_access.h"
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

}  // namespace
}  // namespace volt
