// The alerts in the main window offscreen: "Alerts.ini" read at the start (a damaged one named in
// the status bar), the Alerts menu after Library and its dialog's OK and Test, an alert in the
// status bar, in its run's list and on to the desktop, and a desktop without notifications.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

#include "alerts/alert_settings_file.h"
#include "monitor/frame_encoder.h"
#include "notify/desktop_notifier.h"
#include "support/temp_dir.h"
#include "ui/alerts/alert_settings_dialog.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/main_window.h"

using namespace volt;

namespace {

// One call to the delivery: the notice and whether sound was asked for.
struct Delivered {
    AlertNotice Notice;
    bool Sound = false;
};

// Delivery that appends each call to a vector the test function owns, so the test can inspect what
// the window sent out.
class RecordingDelivery final : public AlertDelivery {
  public:
    explicit RecordingDelivery(std::vector<Delivered>& log) : log_(log) {}
    void Deliver(const AlertNotice& notice, bool sound) override {
        log_.push_back({notice, sound});
    }

  private:
    std::vector<Delivered>& log_;
};

// Listener that records each reason given for delivery being unavailable and ignores activations.
class CountingListener final : public AlertDeliveryListener {
  public:
    void NoticeActivated(std::uint64_t) override {}
    void DeliveryUnavailable(const std::string& why) override { Unavailable.push_back(why); }
    std::vector<std::string> Unavailable;
};

// One two-channel frame: channel 1 charging a 3S LiPo at `temperature`, channel 2 idle.
void Frame(Tmf& window, std::int32_t temperature) {
    ChannelReading one;
    one.Status = 2;
    one.BatteryType = 1;
    one.Voltage = 1140;
    one.Current = 200;
    one.Temperature = temperature;
    // Three cells at 380 each add up to the 1140 pack voltage set above.
    one.Cells[0] = one.Cells[1] = one.Cells[2] = 380;
    // The bytes are encoded and fed through the window's own decoder, so the reading takes the
    // same path as received bytes.
    const std::vector<std::uint8_t> bytes = EncodeTwoChannelFrame(one, ChannelReading{});
    window.Decoder().DecodeFrame(bytes);
}

QLabel& AlertStatus(Tmf& window) {
    // The label is found by its object name; the tests read its text to see what alert or note the
    // status bar shows.
    return *window.findChild<QLabel*>(QStringLiteral("AlertStatus"));
}

}  // namespace

class AlertWindowsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void aDamagedAlertsIniGivesDefaultsAndANoteInTheStatusBar() {
        const test::TempDir dir;
        // An unreadable value does not stop the keys after it: Sound=1 still applies while
        // TemperatureC keeps its default.
        test::WriteFile(dir.File("Alerts.ini"), "[Alerts]\nTemperatureC=hot\nSound=1\n");
        // Appending an empty path gives the folder a trailing separator.
        Tmf window(dir.Path() / "");
        AlertSettings expected;
        expected.Sound = true;
        QCOMPARE(window.Alerts().Settings(), expected);
        QCOMPARE(
            AlertStatus(window).text(),
            QStringLiteral("Alerts.ini: TemperatureC=hot not understood; the defaults stand in."));
    }

    void theAlertsMenuFollowsLibraryAndItsDialogStoresAndTests() {
        const test::TempDir dir;
        Tmf window(dir.Path() / "");
        std::vector<Delivered> delivered;
        window.SetAlertDelivery(std::make_unique<RecordingDelivery>(delivered));
        QStringList menus;
        for (QAction* menu : window.menuBar()->actions()) {
            menus.push_back(menu->text());
        }
        // Alerts must sit immediately after Library in the menu bar.
        QCOMPARE(menus.indexOf(QStringLiteral("Alerts")),
                 menus.indexOf(QStringLiteral("Library")) + 1);

        window.findChild<QAction*>(QStringLiteral("malerts"))->trigger();
        auto* dialog = window.findChild<AlertSettingsDialog*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        dialog->findChild<QSpinBox*>(QStringLiteral("TemperatureC"))->setValue(50);
        dialog->findChild<QCheckBox*>(QStringLiteral("Cells"))->setChecked(false);
        dialog->findChild<QCheckBox*>(QStringLiteral("Sound"))->setChecked(true);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnTest")),
                          Qt::LeftButton);
        // Test delivers the sample notice at once, using the dialog's unsaved Sound choice.
        QCOMPARE(delivered.size(), 1U);
        QCOMPARE(delivered[0].Notice, SampleNotice());
        QVERIFY(delivered[0].Sound);
        // Test changes neither the window's settings nor the file.
        QCOMPARE(window.Alerts().Settings(), AlertSettings{});  // nothing stored by Test

        // Accepting stores the edited values both in the running window and in Alerts.ini in the
        // folder.
        dialog->accept();
        QVERIFY(!dialog->isVisible());
        AlertSettings stored;
        stored.TemperatureC = 50;
        stored.Cells = false;
        stored.Sound = true;
        QCOMPARE(window.Alerts().Settings(), stored);
        QCOMPARE(LoadAlertSettings(dir.Path()).Settings, stored);
    }

    void anAlertStandsInTheStatusBarInItsRunsListAndGoesToTheDesktop() {
        const test::TempDir dir;
        Tmf window(dir.Path() / "");
        std::vector<Delivered> delivered;
        window.SetAlertDelivery(std::make_unique<RecordingDelivery>(delivered));
        // The first frame is at 40, under the 45 limit that the expected text names, and the
        // tracker's timer tick runs before the hot frames.
        Frame(window, 40);
        window.Tracker().GrapMainTimerTimer();
        Frame(window, 46);
        // A second frame over the limit brings no second notice; the one notice reports 46, the
        // first hot value.
        Frame(window, 47);
        QCOMPARE(delivered.size(), 1U);
        QCOMPARE(delivered[0].Notice.Urgency, AlertUrgency::Critical);
        // Sound is off by default, so the notice goes out silent.
        QVERIFY(!delivered[0].Sound);
        // Channel 1 here is the frame's first channel, which the run title names Ch1.
        QVERIFY(delivered[0].Notice.Title.starts_with("Channel 1: Charge[Ch1,LiPo]"));
        QCOMPARE(delivered[0].Notice.Body, std::string("Temperature 46 \u00B0C, limit 45 \u00B0C"));
        QVERIFY(AlertStatus(window).text().endsWith(
            QStringLiteral("Channel 1: Temperature 46 \u00B0C, limit 45 \u00B0C")));

        // Losing the link ends the run, and the run's end is told inside the lost-link notice, so
        // exactly one more notice arrives.
        window.LinkLostTarget().LinkLost();
        QCOMPARE(delivered.size(), 2U);  // the run's end is told by the lost link's notice
        QVERIFY(delivered[1].Notice.Body.starts_with("Link lost during the run"));
        // The run's document is the first subwindow. Its alert list keeps the temperature alert
        // and then the lost-link one, in arrival order.
        auto* form =
            qobject_cast<TTMDIForm*>(window.DocumentArea().subWindowList().front()->widget());
        QCOMPARE(form->Alerts().size(), 2);
        QVERIFY(
            form->Alerts()[0].endsWith(QStringLiteral("Temperature 46 \u00B0C, limit 45 \u00B0C")));
        QVERIFY(form->Alerts()[1].contains(QStringLiteral("Link lost during the run")));
    }

    void withoutANotificationServiceTheStatusBarSaysSoOnce() {
        CountingListener listener;
        // A connection made from an empty name is not connected, which gives the notifier no
        // session bus to send on.
        DesktopNotifier notifier(listener, QDBusConnection(QString()));
        notifier.Deliver(SampleNotice(), false);
        // The second delivery adds no second reason: the unavailability is reported once.
        notifier.Deliver(SampleNotice(), true);
        QCOMPARE(listener.Unavailable, std::vector<std::string>{"no D-Bus session bus"});

        const test::TempDir dir;
        Tmf window(dir.Path() / "");
        // The window itself is the listener here, so the reason is appended after the alert's text
        // in the status bar.
        window.SetAlertDelivery(
            std::make_unique<DesktopNotifier>(window, QDBusConnection(QString())));
        Frame(window, 40);
        Frame(window, 46);
        QVERIFY(AlertStatus(window).text().endsWith(QStringLiteral(
            "Temperature 46 \u00B0C, limit 45 \u00B0C  Desktop notifications are not available "
            "(no D-Bus session bus); alerts show here only.")));
    }
};

QTEST_MAIN(AlertWindowsTest)
#include "alert_windows_test.moc"
