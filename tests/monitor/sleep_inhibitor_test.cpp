// The sleep inhibit against a D-Bus daemon of the test's own, with stand-ins of the desktop's
// power management (a cookie) and of logind (a descriptor whose closing ends the inhibit): taken
// once while recording, released when recording stops, and nothing at all where no service
// answers. The daemon is also the main window's session bus: its recording tick takes the
// inhibit while a channel records.

#include <poll.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <memory>

#include "support/temp_dir.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/sleep_inhibitor.h"

using namespace volt;

namespace {

// Calls land on the service thread: the inhibitor blocks on the GUI thread while it waits.
class FakePowerManagement : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PowerManagement.Inhibit")

  public:
    QStringList Calls() const {
        const QMutexLocker lock(&mutex_);
        return calls_;
    }

  public Q_SLOTS:
    uint Inhibit(const QString& application, const QString& reason) {
        const QMutexLocker lock(&mutex_);
        calls_.push_back(QStringLiteral("Inhibit(%1,%2)").arg(application, reason));
        return 4711;
    }
    void UnInhibit(uint cookie) {
        const QMutexLocker lock(&mutex_);
        calls_.push_back(QStringLiteral("UnInhibit(%1)").arg(cookie));
    }

  private:
    mutable QMutex mutex_;
    QStringList calls_;
};

class FakeLogind : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

  public:
    ~FakeLogind() override {
        if (readEnd_ >= 0) {
            ::close(readEnd_);
        }
    }
    QStringList Calls() const {
        const QMutexLocker lock(&mutex_);
        return calls_;
    }
    // The inhibit lasts while some process holds the other end of the pipe open.
    bool LockOpen() const {
        const QMutexLocker lock(&mutex_);
        pollfd p{readEnd_, POLLIN, 0};
        return readEnd_ >= 0 && ::poll(&p, 1, 0) == 0;
    }

  public Q_SLOTS:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why,
                                    const QString& mode) {
        const QMutexLocker lock(&mutex_);
        calls_.push_back(QStringLiteral("Inhibit(%1,%2,%3,%4)").arg(what, who, why, mode));
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            return {};
        }
        readEnd_ = ends[0];
        QDBusUnixFileDescriptor handed(ends[1]);  // a copy goes to the caller
        ::close(ends[1]);
        return handed;
    }

  private:
    mutable QMutex mutex_;
    QStringList calls_;
    int readEnd_ = -1;
};

class SleepInhibitorTest : public QObject {
    Q_OBJECT

  private:
    QProcess daemon_;
    QString address_;
    QThread serviceThread_;
    int connections_ = 0;
    QStringList offered_;  // connections that own a service name

    QDBusConnection Connect() {
        return QDBusConnection::connectToBus(address_,
                                             QStringLiteral("test-%1").arg(++connections_));
    }

    // A service on a connection of its own, answering on the service thread.
    template <typename Service>
    std::unique_ptr<Service> Offer(const QString& name, const QString& path) {
        auto service = std::make_unique<Service>();
        service->moveToThread(&serviceThread_);
        QDBusConnection bus = Connect();
        offered_.push_back(bus.name());
        if (!bus.registerService(name) ||
            !bus.registerObject(path, service.get(), QDBusConnection::ExportAllSlots)) {
            qWarning("cannot offer %s", qPrintable(name));
        }
        return service;
    }

  private Q_SLOTS:
    // Every service offered by a test is gone before the next one.
    void cleanup() {
        for (const QString& name : offered_) {
            QDBusConnection::disconnectFromBus(name);
        }
        offered_.clear();
    }

    void initTestCase() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        QVERIFY2(daemon_.waitForStarted(5000), "dbus-daemon (package dbus-daemon) is needed");
        QVERIFY(daemon_.waitForReadyRead(5000));
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        QVERIFY(!address_.isEmpty());
        // Before anything asks for the session bus, which Qt connects once per process.
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8().constData(), 1);
        serviceThread_.start();
    }

    void cleanupTestCase() {
        serviceThread_.quit();
        serviceThread_.wait();
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }

    void theDesktopsPowerManagementIsAskedOnceAndReleasedWithItsCookie() {
        auto power =
            Offer<FakePowerManagement>(QStringLiteral("org.freedesktop.PowerManagement"),
                                       QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"));
        {
            SleepInhibitor inhibitor(Connect(), Connect());
            QVERIFY(!inhibitor.Held());
            inhibitor.Hold(true);
            QVERIFY(inhibitor.Held());
            inhibitor.Hold(true);
            QCOMPARE(power->Calls(),
                     QStringList{QStringLiteral("Inhibit(Voltdesk,Recording a charger run)")});
            inhibitor.Hold(false);
            QVERIFY(!inhibitor.Held());
            QCOMPARE(power->Calls().size(), 2);
            QCOMPARE(power->Calls().back(), QStringLiteral("UnInhibit(4711)"));

            // Taken again for the next run; the program ending releases it.
            inhibitor.Hold(true);
            QVERIFY(inhibitor.Held());
        }
        QCOMPARE(power->Calls().size(), 4);
        QCOMPARE(power->Calls().back(), QStringLiteral("UnInhibit(4711)"));
    }

    void theMainWindowHoldsItWhileAChannelRecords() {
        auto power =
            Offer<FakePowerManagement>(QStringLiteral("org.freedesktop.PowerManagement"),
                                       QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"));
        test::TempDir dir;
        Tmf window(dir.Path() / "");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RunTracker& tracker = window.Tracker();
        tracker.UpdateChannelStatus(0, 2, 1, 1200, 150, 20, 25);
        QTRY_VERIFY_WITH_TIMEOUT(window.SleepInhibit().Held(), 3000);
        QCOMPARE(power->Calls().size(), 1);
        tracker.UpdateChannelStatus(0, 0, 1, 0, 0, 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(!window.SleepInhibit().Held(), 3000);
        QCOMPARE(power->Calls().back(), QStringLiteral("UnInhibit(4711)"));
    }

    void withoutItLogindsSleepLockIsHeldOpenUntilRecordingStops() {
        auto logind = Offer<FakeLogind>(QStringLiteral("org.freedesktop.login1"),
                                        QStringLiteral("/org/freedesktop/login1"));
        // The session bus has no power management here, so the system bus is asked.
        SleepInhibitor inhibitor(Connect(), Connect());
        inhibitor.Hold(true);
        QVERIFY(inhibitor.Held());
        QCOMPARE(logind->Calls(),
                 QStringList{
                     QStringLiteral("Inhibit(sleep:idle,Voltdesk,Recording a charger run,block)")});
        QVERIFY(logind->LockOpen());
        inhibitor.Hold(false);
        QVERIFY(!inhibitor.Held());
        QTRY_VERIFY(!logind->LockOpen());
    }

    void whereNoServiceAnswersNothingHappens() {
        SleepInhibitor onEmptyBus(Connect(), QDBusConnection(QStringLiteral("none")));
        onEmptyBus.Hold(true);
        QVERIFY(onEmptyBus.Wanted());
        QVERIFY(!onEmptyBus.Held());
        onEmptyBus.Hold(false);
        QVERIFY(!onEmptyBus.Wanted());

        SleepInhibitor withoutBuses(QDBusConnection(QStringLiteral("none")),
                                    QDBusConnection(QStringLiteral("none")));
        withoutBuses.Hold(true);
        QVERIFY(!withoutBuses.Held());
    }
};

}  // namespace

QTEST_MAIN(SleepInhibitorTest)
#include "sleep_inhibitor_test.moc"
