// The port list of the link window: the machine's ports are enumerated once and again only after
// the device folder changed; the paths of VOLTARIS_PORTS are read on every read.

#include <QCoreApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "ui/link/serial_port_list.h"

using namespace volt;

namespace {

using Ports = std::vector<std::string>;

}  // namespace

class SerialPortListTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void machinePortsAreEnumeratedAgainOnlyAfterTheDeviceFolderChanged() {
        test::TempDir dev;
        int enumerations = 0;
        Ports machine = {"/dev/ttyS0"};
        SerialPortList list(
            [&](Ports& ports) {
                ++enumerations;
                ports = machine;
            },
            QString::fromStdString(dev.Path().string()));
        qputenv("VOLTARIS_PORTS", "/tmp/charger");

        Ports read;
        list.Read(read);
        QCOMPARE(read, (Ports{"/dev/ttyS0", "/tmp/charger"}));
        // The search reads the list ten times a second; the machine has not changed.
        for (int i = 0; i < 10; ++i) {
            list.Read(read);
            QCoreApplication::processEvents();
        }
        QCOMPARE(enumerations, 1);

        // The extra paths are the environment's of the moment.
        qputenv("VOLTARIS_PORTS", "/tmp/a::/tmp/b");
        list.Read(read);
        QCOMPARE(read, (Ports{"/dev/ttyS0", "/tmp/a", "/tmp/b"}));
        QCOMPARE(enumerations, 1);

        // The list as the next read gives it, once the folder's change has been seen.
        const auto reads = [&](const Ports& expected) {
            list.Read(read);
            return read == expected;
        };

        // An adapter is plugged in: its device appears in the folder.
        machine.push_back("/dev/ttyUSB0");
        test::WriteFile(dev.File("ttyUSB0"), "");
        const Ports plugged = {"/dev/ttyS0", "/dev/ttyUSB0", "/tmp/a", "/tmp/b"};
        QTRY_VERIFY(reads(plugged));
        const int afterPlug = enumerations;
        list.Read(read);
        QCOMPARE(enumerations, afterPlug);

        // And pulled out again.
        machine.pop_back();
        std::filesystem::remove(dev.File("ttyUSB0"));
        const Ports pulled = {"/dev/ttyS0", "/tmp/a", "/tmp/b"};
        QTRY_VERIFY(reads(pulled));
        qunsetenv("VOLTARIS_PORTS");
    }

    void aFolderThatCannotBeWatchedEnumeratesOnEveryRead() {
        int enumerations = 0;
        SerialPortList list([&](Ports& ports) { ports = {"COM" + std::to_string(++enumerations)}; },
                            QStringLiteral("/no/such/folder"));
        qunsetenv("VOLTARIS_PORTS");
        Ports read;
        list.Read(read);
        list.Read(read);
        QCOMPARE(read, Ports{"COM2"});
    }
};

QTEST_GUILESS_MAIN(SerialPortListTest)
#include "serial_port_list_test.moc"
