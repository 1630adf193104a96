// The launcher window offscreen on a 1024 x 768 screen, with the real Qt operations: the INI
// registry, the file lookup in the current folder and a detached installer stand-in.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>

#include "ui/setup/caption_label.h"
#include "ui/setup/qt_launcher_platform.h"
#include "ui/setup/setup_window.h"

using volt::setup::MenuCaption;
using volt::setup::QtLauncherPlatform;
using volt::setup::RegistryRoot;
using volt::setup::TSetupF;

namespace {

// The three caption colours read back through the WindowText palette role. A click on the install
// caption shows the order: yellow at rest, green under the mouse, blue while pressed, and yellow
// again after release.
const QColor kYellow{255, 255, 0};
const QColor kGreen{0, 255, 0};
const QColor kBlue{0, 0, 255};

// The window's parts by the names the launcher gives them.
template <typename Widget>
Widget* Child(const QWidget& window, const char* name) {
    // findChild searches the whole tree below the window by object name. A missing name stops the
    // run with qFatal instead of returning null, so every caller may dereference the result.
    auto* child = window.findChild<Widget*>(QString::fromLatin1(name));
    if (child == nullptr) {
        qFatal("no child named %s", name);
    }
    return child;
}

volt::setup::CaptionLabel* CaptionOf(const QWidget& window, MenuCaption caption) {
    // Caption labels are named "a" followed by the caption's enum value plus 2. A caption whose
    // value is 0 is looked up as "a2", and value 1 as "a3".
    const QByteArray name = "a" + QByteArray::number(static_cast<int>(caption) + 2);
    return Child<volt::setup::CaptionLabel>(window, name.constData());
}

void WriteText(const QString& path, const QByteArray& text) {
    // Parent folders are made first, so the registry file can be written before its config folder
    // exists. Truncate drops any earlier content. QVERIFY in a void helper only leaves the helper,
    // so a failed open marks the test failed while the caller goes on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

[[nodiscard]] QColor TextColour(const QWidget* widget) {
    // The caption states are told apart only by this palette colour, so every hover, press and
    // release check goes through it.
    return widget->palette().color(QPalette::WindowText);
}

// Answers the next modal message box with OK and keeps its text.
class MessageCatcher {
  public:
    MessageCatcher() {
        // The first poll is posted to the event loop rather than run now. The box is shown modally
        // from inside the mouse event that follows construction, and the queued poll runs in that
        // box's own event loop.
        QTimer::singleShot(0, [this] { Poll(); });
    }
    [[nodiscard]] const QString& Text() const noexcept { return text_; }

  private:
    void Poll() {
        // Accepting the box ends its modal loop, so the click handler that showed it returns and
        // the test can read Text at once. With no box yet, polling repeats every 10 ms up to 200
        // times, about 2 s. After that it stops and Text stays empty.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text_ = box->text();
            box->accept();
            return;
        }
        if (++polls_ < 200)
            QTimer::singleShot(10, [this] { Poll(); });
    }
    QString text_;
    int polls_ = 0;
};

}  // namespace

class SetupWindowTest : public QObject {
    Q_OBJECT
  public:
    // root_ is the per-run folder from main. Each test's working folder lies under it, and cleanup
    // returns to it.
    explicit SetupWindowTest(QString root) : root_(std::move(root)) {}

  private Q_SLOTS:
    void init() {
        // Each test gets a fresh current folder, because the launcher looks for installer files
        // there. Removing the default registry file keeps values from one test out of the next.
        cwd_ = std::make_unique<QTemporaryDir>(root_ + QStringLiteral("/cwd-XXXXXX"));
        QVERIFY(QDir::setCurrent(cwd_->path()));
        QFile::remove(QtLauncherPlatform::DefaultRegistryFile());
    }
    void cleanup() {
        // Leave the folder before reset deletes it, so the process never sits in a removed folder.
        QDir::setCurrent(root_);
        cwd_.reset();
    }

    void showsTheMenuFullScreenOnNavy() {
        QtLauncherPlatform platform(QtLauncherPlatform::DefaultRegistryFile());
        TSetupF window(platform);
        // Before show the window waits off screen at (-1000, -1000). Once shown it must cover the
        // whole 1024 x 768 screen.
        QCOMPARE(window.pos(), QPoint(-1000, -1000));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), QStringLiteral("Voltaris Install"));
        QCOMPARE(window.geometry(), QRect(0, 0, 1024, 768));
        // 312 = (1024 - 400) / 2 and 292 = (768 - 183) / 2 rounded down, so "il" sits in the
        // middle of the screen at its pixmap's own size.
        QCOMPARE(Child<QLabel>(window, "il")->geometry(), QRect(312, 292, 400, 183));
        QCOMPARE(Child<QLabel>(window, "il")->pixmap().size(), QSize(400, 183));
        QCOMPARE(Child<QWidget>(window, "ml")->geometry(), QRect(312, 484, 305, 177));
        QCOMPARE(Child<QLabel>(window, "bl")->geometry(), QRect(113, 323, 797, 121));
        QVERIFY(Child<QLabel>(window, "bl")->isHidden());

        // Point (5, 5) is outside every child. Point (512, 654) lies inside "ml" (x 312 to 617, y
        // 484 to 661), 170 pixels into it and below the last caption, which ends at 116 + 37 =
        // 153. So both show the navy background.
        const QImage shot = window.grab().toImage();
        QCOMPARE(shot.pixelColor(5, 5), QColor(0, 0, 128));
        QCOMPARE(shot.pixelColor(312 + 200, 484 + 170), QColor(0, 0, 128));

        const struct {
            MenuCaption caption;
            const char* text;
            QRect geometry;
        } captions[] = {
            {MenuCaption::InstallVoltaris, "Install VOLTARIS", {12, 12, 285, 37}},
            {MenuCaption::InstallDriver, "Install USB Driver", {12, 64, 285, 37}},
            {MenuCaption::Exit, "Exit", {12, 116, 285, 37}},
        };
        for (const auto& c : captions) {
            const volt::setup::CaptionLabel* label = CaptionOf(window, c.caption);
            QCOMPARE(label->text(), QString::fromLatin1(c.text));
            QCOMPARE(label->geometry(), c.geometry);
            QCOMPARE(TextColour(label), kYellow);
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
            QCOMPARE(label->font().pixelSize(), 32);
            QVERIFY(label->font().bold());
            // The caption's text must not be cut off by its fixed width.
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= 285, c.text);
        }
    }

    void missingProductInstallerIsReportedAndTheCaptionEndsYellow() {
        // BIS already holds a value, so the end of the test can show that a failed install leaves
        // it alone.
        WriteText(QtLauncherPlatform::DefaultRegistryFile(), "[WINDOWSCBA]\nBIS=earlier\n");
        QtLauncherPlatform platform(QtLauncherPlatform::DefaultRegistryFile());
        TSetupF window(platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* caption = CaptionOf(window, MenuCaption::InstallVoltaris);

        QTest::mouseMove(caption, QPoint(20, 18));
        // QTRY waits because the hover colour follows an enter event that may be delivered after
        // mouseMove returns.
        QTRY_COMPARE(TextColour(caption), kGreen);
        QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(20, 18));
        QCOMPARE(TextColour(caption), kBlue);
        // The catcher must exist before the release, because the release shows the error box
        // modally and returns only once it is closed.
        MessageCatcher message;
        QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(20, 18));
        QCOMPARE(message.Text(), QStringLiteral("Setup Error - File not found [setup2.exe]"));
        QCOMPARE(TextColour(caption), kYellow);

        // Unlike a found installer, a missing one neither moves the window away nor deletes BIS.
        QCOMPARE(window.pos(), QPoint(0, 0));
        QCOMPARE(platform.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"),
                 std::optional<std::string>("earlier"));
    }

    void missingDriverInstallerStillEndsWithTheRestartBanner() {
        QtLauncherPlatform platform(QtLauncherPlatform::DefaultRegistryFile());
        TSetupF window(platform);
        QSignalSpy closed(&window, &TSetupF::Closed);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        MessageCatcher message;
        QTest::mouseClick(CaptionOf(window, MenuCaption::InstallDriver), Qt::LeftButton);
        QCOMPARE(message.Text(), QStringLiteral("Setup Error - File not found [install.exe]"));

        // After the driver caption's failed attempt, the first Exit click does not close the
        // window. It shows the white restart banner at its fixed place.
        QTest::mouseClick(CaptionOf(window, MenuCaption::Exit), Qt::LeftButton);
        QVERIFY(Child<QLabel>(window, "bl")->isVisible());
        QCOMPARE(Child<QLabel>(window, "bl")->text(),
                 QStringLiteral("You have to restart your PC after exit setup program"));
        QCOMPARE(Child<QLabel>(window, "bl")->pos(), QPoint(113, 323));
        QCOMPARE(TextColour(Child<QLabel>(window, "bl")), QColor(255, 255, 255));
        QTest::mouseClick(CaptionOf(window, MenuCaption::Exit), Qt::LeftButton);
        // Timer1Timer is called by hand so the close does not depend on real time. Four ticks keep
        // the window up with no Closed signal. The fifth hides it and emits Closed exactly once.
        for (int tick = 0; tick < 4; ++tick)
            window.Launcher().Timer1Timer();
        QVERIFY(window.isVisible());
        QCOMPARE(closed.count(), 0);
        window.Launcher().Timer1Timer();
        QVERIFY(!window.isVisible());
        QCOMPARE(closed.count(), 1);
    }

    void productInstallerStandInBringsTheWindowBack() {
        const QString registry = QtLauncherPlatform::DefaultRegistryFile();
        WriteText(registry, "[WINDOWSCBA]\nBIS=earlier\nOther=kept\n");
        const QString standIn = QDir::current().filePath(QStringLiteral("setup2.exe"));
        QVERIFY(QFile::copy(qEnvironmentVariable("VOLT_SOURCE_DIR") +
                                QStringLiteral("/tests/setup/product_installer_standin.sh"),
                            standIn));
        QVERIFY(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::ExeOwner));
        // The skip sits after the copy but before any window exists, so a real installer at that
        // path is never started.
        if (QFileInfo::exists(QStringLiteral("/Setup/setup2.exe"))) {
            QSKIP("this machine has a real /Setup/setup2.exe, which would be started");
        }
        QtLauncherPlatform platform(registry);
        TSetupF window(platform);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(CaptionOf(window, MenuCaption::InstallVoltaris), Qt::LeftButton);
        // A found installer sends the window to (-5000, -5000) and hides it. BIS is deleted while
        // Other in the same section stays.
        QCOMPARE(window.pos(), QPoint(-5000, -5000));
        // Wholly off the screen, also where a window manager would keep a corner on it.
        QVERIFY(!window.isVisible());
        QCOMPARE(platform.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"),
                 std::nullopt);
        QCOMPARE(platform.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "Other"),
                 std::optional<std::string>("kept"));

        // The stand-in writes after 2 s; the window's own one-second timer brings it back.
        QTRY_COMPARE_WITH_TIMEOUT(window.pos(), QPoint(0, 0), 10000);
        QVERIFY(window.isVisible());
        QCOMPARE(platform.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"),
                 std::optional<std::string>("installed"));
    }

    // Only plain string values count. An unquoted "a, b" is read by QSettings as a list, and
    // @ByteArray and @Variant forms are typed values, so all three give nullopt. A wrong section
    // or a lower-case key gives nullopt as well.
    void registryCountsOnlyPlainTextValues() {
        const QString registry = root_ + QStringLiteral("/values/Registry.ini");
        QtLauncherPlatform platform(registry);
        const struct {
            const char* file;
            std::optional<std::string> bis;
        } cases[] = {
            {"[WINDOWSCBA]\nBIS=done\n", "done"},
            {"[WINDOWSCBA]\nBIS=\n", ""},
            {"[WINDOWSCBA]\nBIS=\"a, b\"\n", "a, b"},
            {"[WINDOWSCBA]\nBIS=a, b\n", std::nullopt},
            {"[WINDOWSCBA]\nBIS=@ByteArray(done)\n", std::nullopt},
            {"[WINDOWSCBA]\nBIS=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)\n", std::nullopt},
            {"[OTHER]\nBIS=done\n", std::nullopt},
            {"[WINDOWSCBA]\nbis=done\n", std::nullopt},
        };
        for (const auto& c : cases) {
            WriteText(registry, c.file);
            QCOMPARE(platform.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"), c.bis);
        }
        QVERIFY(QFile::remove(registry));
        // With the file gone the value reads as nullopt, and deleting a value that is not there
        // still reports success.
        QCOMPARE(platform.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"),
                 std::nullopt);
        QVERIFY(platform.DeleteRegValue(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"));

        // A store that cannot be opened: its folder is a file.
        WriteText(root_ + QStringLiteral("/blocked"), "not a folder");
        QtLauncherPlatform blocked(root_ + QStringLiteral("/blocked/Registry.ini"));
        QCOMPARE(blocked.ReadRegString(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"),
                 std::nullopt);
        QVERIFY(!blocked.DeleteRegValue(RegistryRoot::CurrentUser, "WINDOWSCBA", "BIS"));
    }

  private:
    QString root_;
    // Held by pointer so init can make a new folder for each test and cleanup can drop it.
    std::unique_ptr<QTemporaryDir> cwd_;
};

// Each run gets its own folders: the registry (XDG_CONFIG_HOME), the sockets by which a
// launcher finds an older one (TMPDIR), and a 1024 x 768 offscreen screen.
int main(int argc, char* argv[]) {
    // Exit code 2 means the per-run folders or screen file could not be made, before any test ran.
    QTemporaryDir root;
    if (!root.isValid())
        return 2;
    const QString path = root.path();
    QDir().mkpath(path + QStringLiteral("/tmp"));
    QDir().mkpath(path + QStringLiteral("/run"));
    // Qt expects the runtime folder to be owner-only, so it is given just the owner's permissions.
    QFile::setPermissions(path + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // These variables are set before QApplication exists, so Qt and the launcher see them from the
    // start.
    qputenv("TMPDIR", (path + QStringLiteral("/tmp")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (path + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (path + QStringLiteral("/run")).toLocal8Bit());
    const QString screen = path + QStringLiteral("/screen.json");
    {
        QFile file(screen);
        if (!file.open(QIODevice::WriteOnly))
            return 2;
        // Window frame margins are turned off so that window.geometry() can equal the full screen
        // rectangle.
        file.write(R"({"windowFrameMargins": false, "screens": [{"name": "Screen1024",)"
                   R"( "x": 0, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,)"
                   R"( "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // The platform plugin is chosen when QApplication is built, so this must come first.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toLocal8Bit());
    QApplication app(argc, argv);
    SetupWindowTest test(path);
    return QTest::qExec(&test, argc, argv);
}

#include "setup_window_test.moc"
