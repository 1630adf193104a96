// The start-up warm-up made as Voltdesk's main() makes it: the GUI thread measures text and reads
// pictures while the warm-up may still run, and what the warm-up prepared serves the GUI thread.

#include <QApplication>
#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QStringList>
#include <QTest>
#include <optional>

#include "ui/common/startup_warm_up.h"

namespace {

std::optional<volt::StartupWarmUp::WithApplication>* gWarmUp = nullptr;

}  // namespace

class StartupWarmUpTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void theGuiThreadMeasuresTextAndReadsPicturesMeanwhile() {
        QVERIFY(QFontMetrics(QFont()).horizontalAdvance(QStringLiteral("VOLTARIS")) > 0);
        // A format of a plugin (not built in), written and read back on the GUI thread.
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray bytes;
        QBuffer device(&bytes);
        QVERIFY(device.open(QIODevice::WriteOnly));
        QVERIFY(picture.save(&device, "JPG"));
        QImage read;
        QVERIFY(read.loadFromData(bytes));
        QCOMPARE(read.size(), picture.size());
    }

    void afterItsEndTheFontDatabaseIsFilled() {
        gWarmUp->reset();  // waits for the warm-up's end
        QVERIFY(!QFontDatabase::families().isEmpty());
        QVERIFY(QFontMetrics(QFont()).height() > 0);
    }
};

int main(int argc, char* argv[]) {
    volt::StartupWarmUp warmUp;
    QApplication app(argc, argv);
    std::optional<volt::StartupWarmUp::WithApplication> rest(warmUp.ContinueWithApplication());
    gWarmUp = &rest;
    StartupWarmUpTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "startup_warm_up_test.moc"
