// Alerts end to end: voltsim plays each fault against Voltdesk's main window in this process,
// whose notifier talks to a private D-Bus session bus (a dbus-daemon of the test's own) where a
// stand-in of the desktop's notification service records every Notify call. Each fault gives
// exactly one notification with the right channel, values and urgency (and so does a charge that
// ends), a lost link within 3 s
// of the link's timeout, an activated notification brings its run forward, and a quiet minute
// gives none.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QStatusBar>
#include <QVariantMap>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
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

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

struct Notified {
    QString Icon;
    QString Title;
    QString Body;
    int Urgency = -1;
    uint Id = 0;
    Clock::time_point At;
};

}  // namespace

// Owns the notification service's name on the private bus and answers as a server does.
class NotificationRecorder final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

  public:
    std::vector<Notified> Calls;

  public Q_SLOTS:
    uint Notify(const QString& /*app*/, uint /*replaces*/, const QString& icon,
                const QString& summary, const QString& body, const QStringList& /*actions*/,
                const QVariantMap& hints, int /*timeout*/) {
        const uint id = static_cast<uint>(Calls.size()) + 100;
        Calls.push_back({icon, summary, body, hints.value(QStringLiteral("urgency"), -1).toInt(),
                         id, Clock::now()});
        return id;
    }
};

namespace {

std::string Texts(const std::vector<Notified>& calls) {
    std::string all;
    for (const Notified& n : calls) {
        all += n.Title.toStdString() + " / " + n.Body.toStdString() + "\n";
    }
    return all;
}

void EnsureApp() {
    static int argc = 1;
    static char name[] = "alerts_e2e_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    static_cast<void>(app);
}

// A dbus-daemon of the test's own, the process's session bus from then on, with the recorder on
// a connection of its own.
class PrivateBus {
  public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
            return;
        }
        const QString address = QString::fromUtf8(daemon_.readLine()).trimmed();
        // Before anything asks for the session bus, which Qt connects once per process.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8().constData(), 1);
        server_ = QDBusConnection::connectToBus(address, QStringLiteral("recorder"));
        ready_ = server_.registerService(kService) &&
                 server_.registerObject(kPath, &Recorder, QDBusConnection::ExportAllSlots);
    }
    ~PrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("recorder"));
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    [[nodiscard]] bool Ready() const { return ready_; }
    // The server's ActionInvoked, as when the user clicks a notification.
    void Activate(uint id) {
        QDBusMessage signal =
            QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
        signal.setArguments({id, QStringLiteral("default")});
        static_cast<void>(server_.send(signal));
    }

    NotificationRecorder Recorder;

  private:
    QProcess daemon_;
    QDBusConnection server_{QString()};
    bool ready_ = false;
};

PrivateBus& Bus() {
    static PrivateBus* bus = new PrivateBus();
    return *bus;
}

struct FaultCase {
    const char* Name;
    std::vector<std::string> SimArgs;
    QString Body;        // the start of the notification's text
    int Urgency = 2;     // critical
    double FaultAt = 4;  // s after voltsim's start
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.Name;
}

// Voltdesk's main window on voltsim, as Voltdesk's main() wires it.
class Session {
  public:
    Session(const test::TempDir& dir, std::vector<std::string> simArgs) {
        const fs::path linkPath = dir.File("charger");
        simArgs.insert(simArgs.end(), {"--link", linkPath.string()});
        sim_ = std::make_unique<test::ChildProcess>("voltsim", simArgs, dir.File("sim-err"));
        Started = Clock::now();
        Linked = sim_->ReadLine(5s) == linkPath.string();
        ::setenv("VOLTARIS_PORTS", linkPath.c_str(), 1);
        window_ = std::make_unique<Tmf>(dir.Path() / "");
        link_ = std::make_unique<TComPortF>(window_->Decoder(), window_->LinkLostTarget(),
                                            window_->RxLedCountdown());
        window_->AttachLink(*link_);
        window_->show();
    }
    // The window goes before the simulator, so that its end is no lost link.
    ~Session() {
        link_.reset();
        window_.reset();
    }
    Tmf& Window() { return *window_; }

    Clock::time_point Started;
    bool Linked = false;

  private:
    std::unique_ptr<test::ChildProcess> sim_;
    std::unique_ptr<Tmf> window_;
    std::unique_ptr<TComPortF> link_;
};

// Runs the event loop for a while.
void RunEvents(std::chrono::milliseconds span) {
    static_cast<void>(WaitFor([] { return false; }, span));
}

class AlertFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AlertFaults, EachFaultGivesOneNotificationWithItsChannelValuesAndUrgency) {
    EnsureApp();
    ASSERT_TRUE(Bus().Ready()) << "dbus-daemon (package dbus-daemon) is needed";
    const FaultCase& c = GetParam();
    Bus().Recorder.Calls.clear();
    test::TempDir dir;
    fs::copy_file(test::ProgramPath("UserColor.dat"), dir.File("UserColor.dat"));
    std::vector<std::string> args = {"--scenario", "lipo-charge"};
    args.insert(args.end(), c.SimArgs.begin(), c.SimArgs.end());
    Session session(dir, args);
    ASSERT_TRUE(session.Linked);

    // The fault, then long enough for a repeat to show.
    ASSERT_TRUE(WaitFor([] { return !Bus().Recorder.Calls.empty(); }, 15s)) << c.Name;
    RunEvents(8s);
    const std::vector<Notified>& calls = Bus().Recorder.Calls;
    ASSERT_EQ(calls.size(), 1U) << Texts(calls);
    const Notified& n = calls.front();
    EXPECT_TRUE(n.Title.startsWith(QStringLiteral("Channel 1: Charge[Ch1,LiPo]")))
        << n.Title.toStdString();
    EXPECT_TRUE(n.Body.startsWith(c.Body)) << n.Body.toStdString();
    EXPECT_EQ(n.Urgency, c.Urgency);
    EXPECT_EQ(n.Icon, QStringLiteral("org.voltaris.Voltaris"));
    // Not before the fault.
    EXPECT_GE(n.At - session.Started, std::chrono::duration<double>(c.FaultAt));
    const auto* status = session.Window().findChild<QLabel*>(QStringLiteral("AlertStatus"));
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->text().contains(c.Body)) << status->text().toStdString();
}

const std::vector<FaultCase> kFaults = {
    {"Heat", {"--heat-at", "4"}, QStringLiteral("Temperature 46 \u00B0C, limit 45 \u00B0C")},
    {"CellDrift", {"--cell-drift-at", "4"}, QStringLiteral("Cells ")},
    {"Status3", {"--status3-at", "4"}, QStringLiteral("The charger reports status 3")},
    // The charge ends in a few seconds at this pace.
    {"RunEnded", {"--speed", "600"}, QStringLiteral("Run ended after "), 1, 0},
};

INSTANTIATE_TEST_SUITE_P(Voltsim, AlertFaults, ::testing::ValuesIn(kFaults),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(AlertsEndToEnd, AnUnpluggedChargerIsToldWithin3SecondsOfTheTimeoutAndBringsItsRunForward) {
    EnsureApp();
    ASSERT_TRUE(Bus().Ready());
    Bus().Recorder.Calls.clear();
    test::TempDir dir;
    fs::copy_file(test::ProgramPath("UserColor.dat"), dir.File("UserColor.dat"));
    Session session(dir, {"--scenario", "lipo-charge", "--unplug-at", "4"});
    ASSERT_TRUE(session.Linked);
    ASSERT_TRUE(WaitFor([] { return !Bus().Recorder.Calls.empty(); }, 15s));
    RunEvents(4s);
    const std::vector<Notified>& calls = Bus().Recorder.Calls;
    ASSERT_EQ(calls.size(), 1U) << Texts(calls);
    EXPECT_TRUE(calls[0].Title.startsWith(QStringLiteral("Channel 1: Charge[Ch1,LiPo]")));
    EXPECT_TRUE(
        calls[0].Body.startsWith(QStringLiteral("Link lost during the run; it ended after")))
        << calls[0].Body.toStdString();
    EXPECT_EQ(calls[0].Urgency, 2);
    // Unplugged at 4 s, the link's timeout 2 s later, and 3 s for the notification.
    EXPECT_LE(calls[0].At - session.Started, 9s);

    // Another window in front; the notification's action brings the run's window back.
    Tmf& window = session.Window();
    ASSERT_EQ(window.GraphWindowCount(), 1);
    QMdiSubWindow* run = window.DocumentArea().subWindowList().front();
    static_cast<void>(window.CreateGraphWindow());
    ASSERT_NE(window.DocumentArea().activeSubWindow(), run);
    Bus().Activate(calls[0].Id);
    EXPECT_TRUE(WaitFor([&] { return window.DocumentArea().activeSubWindow() == run; }, 5s));
    const auto* form = qobject_cast<TTMDIForm*>(run->widget());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->Alerts().size(), 1);
    EXPECT_TRUE(form->Alerts().front().contains(QStringLiteral("Link lost during the run")));
}

TEST(AlertsEndToEnd, AQuietMinuteOfChargingGivesNoNotification) {
    EnsureApp();
    ASSERT_TRUE(Bus().Ready());
    Bus().Recorder.Calls.clear();
    test::TempDir dir;
    fs::copy_file(test::ProgramPath("UserColor.dat"), dir.File("UserColor.dat"));
    Session session(dir, {"--scenario", "dual"});
    ASSERT_TRUE(session.Linked);
    ASSERT_TRUE(WaitFor([&] { return session.Window().GraphWindowCount() == 2; }, 8s));
    RunEvents(60s);
    EXPECT_EQ(session.Window().GraphWindowCount(), 2);
    EXPECT_TRUE(Bus().Recorder.Calls.empty()) << Texts(Bus().Recorder.Calls);
}

}  // namespace
}  // namespace volt

#include "alerts_e2e_test.moc"
