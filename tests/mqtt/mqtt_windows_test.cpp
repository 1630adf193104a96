// MQTT in the main window, offscreen, against a real broker: "MQTT Settings..." beside "Alert
// Settings...", its dialog's "Test connection" (connected; a wrong password named), OK storing
// "Mqtt.ini" for its owner only and starting the client, whose state the status bar and the
// LINK lamp show, and MQTT turned off again.

#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "publish/mqtt_settings_file.h"
#include "support/qt_wait.h"
#include "support/temp_dir.h"
#include "test_broker.h"
#include "ui/monitor/main_window.h"
#include "ui/publish/mqtt_settings_dialog.h"

using namespace volt;
using namespace std::chrono_literals;

class MqttWindowsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void theDialogTestsStoresAndStartsAndTheStatusBarShowsTheBroker() {
        const test::TempDir dir;
        test::TestBroker broker(dir.File("broker"), false);
        QVERIFY(broker.Start());
        // The window takes the temporary directory with a trailing separator, as dir.Path() / ""
        // gives; Mqtt.ini is read from there and written there.
        Tmf window(dir.Path() / "");
        auto& status = *window.findChild<QLabel*>(QStringLiteral("MqttStatus"));
        // With no Mqtt.ini, MQTT is off and the status label is empty.
        QCOMPARE(status.text(), QString());  // off by default

        auto* alerts = window.menuBar()->findChild<QMenu*>(QStringLiteral("AlertsMenu"));
        QVERIFY(alerts != nullptr);
        QStringList items;
        // The Alerts menu must hold exactly these two items, Alert Settings... first.
        for (QAction* item : alerts->actions()) {
            items.push_back(item->text());
        }
        QCOMPARE(items, (QStringList{QStringLiteral("Alert Settings..."),
                                     QStringLiteral("MQTT Settings...")}));

        // The mmqtt action opens the settings dialog as a child of the window, found by its type.
        window.findChild<QAction*>(QStringLiteral("mmqtt"))->trigger();
        auto* dialog = window.findChild<MqttSettingsDialog*>();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("Password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        dialog->findChild<QCheckBox*>(QStringLiteral("Enabled"))->setChecked(true);
        dialog->findChild<QLineEdit*>(QStringLiteral("Host"))->setText(QStringLiteral("127.0.0.1"));
        dialog->findChild<QSpinBox*>(QStringLiteral("Port"))->setValue(broker.Port());
        dialog->findChild<QLineEdit*>(QStringLiteral("User"))
            ->setText(QString::fromLatin1(test::kBrokerUser));
        dialog->findChild<QLineEdit*>(QStringLiteral("DeviceId"))->setText(QStringLiteral("Bench"));

        auto* test = dialog->findChild<QPushButton*>(QStringLiteral("btnTestConnection"));
        // The wrong password is tried first, and the dialog's test result names the refusal with
        // host and port. The right one then gives Connected, and neither test writes Mqtt.ini.
        password->setText(QStringLiteral("wrong"));
        QTest::mouseClick(test, Qt::LeftButton);
        const QString refused =
            QStringLiteral("Refused: bad user name or password (127.0.0.1:%1).").arg(broker.Port());
        // Each wait allows up to 10 s and prints the last result on failure.
        QVERIFY2(test::WaitFor([&] { return dialog->TestResult() == refused; }, 10s),
                 qPrintable(dialog->TestResult()));
        password->setText(QString::fromLatin1(test::kBrokerPassword));
        QTest::mouseClick(test, Qt::LeftButton);
        const QString connected = QStringLiteral("Connected to 127.0.0.1:%1.").arg(broker.Port());
        QVERIFY2(test::WaitFor([&] { return dialog->TestResult() == connected; }, 10s),
                 qPrintable(dialog->TestResult()));
        QVERIFY(!QFile::exists(QString::fromStdString(dir.File("Mqtt.ini").string())));

        // Only accept stores the file. It must load back equal to the dialog's settings, password
        // included, and be readable and writable by its owner alone, mode 0600.
        dialog->accept();
        QVERIFY(!dialog->isVisible());
        const MqttSettingsRead stored = LoadMqttSettings(dir.Path());
        QCOMPARE(stored.Settings, dialog->Settings());
        QCOMPARE(stored.Settings.Password, std::string(test::kBrokerPassword));
        struct stat info {};
        QCOMPARE(::stat(dir.File("Mqtt.ini").c_str(), &info), 0);
        QCOMPARE(info.st_mode & 0777U, 0600U);

        // Once the client started by accept connects, the status bar and the cLink tooltip show
        // the same line, never the password.
        const QString line = QStringLiteral("MQTT: connected to 127.0.0.1:%1").arg(broker.Port());
        QVERIFY2(test::WaitFor([&] { return status.text() == line; }, 10s),
                 qPrintable(status.text()));
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("cLink"))->toolTip(), line);
        QVERIFY(!status.text().contains(QString::fromLatin1(test::kBrokerPassword)));

        // The broker goes: the status bar says so and when the next try is.
        broker.Stop();
        QVERIFY2(test::WaitFor(
                     [&] { return status.text().contains(QStringLiteral("next try in")); }, 10s),
                 qPrintable(status.text()));

        MqttSettings off = stored.Settings;
        off.Enabled = false;
        // Storing settings with Enabled off clears the status text and the tooltip at once,
        // checked without waiting.
        QVERIFY(window.StoreMqttSettings(off));
        QCOMPARE(status.text(), QString());
        QCOMPARE(window.findChild<QWidget*>(QStringLiteral("cLink"))->toolTip(), QString());
    }

    // Mqtt.ini holds an unreadable Enabled value and a 2000-character password. The status names
    // both keys but shows the password's value only as ..., and the defaults are used.
    void aDamagedMqttIniIsNamedWithoutThePassword() {
        const test::TempDir dir;
        test::WriteFile(dir.File("Mqtt.ini"),
                        "[Mqtt]\nEnabled=maybe\nPassword=" + std::string(2000, 'p') + "\n");
        Tmf window(dir.Path() / "");
        const QString text = window.findChild<QLabel*>(QStringLiteral("MqttStatus"))->text();
        QCOMPARE(text, QStringLiteral("Mqtt.ini: Enabled=maybe, Password=... not understood; the "
                                      "defaults stand in."));
    }
};

// A QApplication, not a core one, because the main window and the dialog are widgets.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MqttWindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "mqtt_windows_test.moc"
