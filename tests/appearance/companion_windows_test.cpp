// The companion windows offscreen: the cell view's layout, texts in the user's locale and
// colours on every show; the About window's picture and what closes it; the user guide window
// with the guide beside the program and without it.

#include <QDesktopServices>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <memory>

#include "appearance/cell_colors.h"
#include "appearance/color_scheme.h"
#include "appearance/user_guide.h"
#include "support/temp_dir.h"
#include "ui/appearance/about_window.h"
#include "ui/appearance/cell_view_window.h"
#include "ui/appearance/user_guide_window.h"
#include "ui/common/qt_color.h"

using namespace volt;

namespace {

// Finds a descendant label by object name. When none exists, qFatal ends the whole run, so a
// renamed label stops the tests loudly instead of crashing on a null pointer.
QLabel& Label(const QWidget& window, const QString& name) {
    auto* label = window.findChild<QLabel*>(name);
    if (label == nullptr) {
        qFatal("no label %s", qPrintable(name));
    }
    return *label;
}

// Takes the element names of kCellColorAssignments, which are string views; fromLatin1 with an
// explicit size does not rely on a terminating zero.
QWidget& Element(QWidget& window, std::string_view name) {
    const QString objectName =
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    auto* element = window.findChild<QWidget*>(objectName);
    if (element == nullptr) {
        qFatal("no element %s", qPrintable(objectName));
    }
    return *element;
}

// Entry k gets 7k + shift as its first component, 90 as its second and 255 - 5k as its third, all
// wrapping in uint8_t: entry 40 with shift 0 gives 280 mod 256 = 24 and 55. A different shift
// changes the first component of every entry, so Differing sees each refill.
void Fill(ColorScheme& scheme, std::uint8_t shift) {
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        scheme.Set(entry, {static_cast<std::uint8_t>(7 * entry + shift), 90,
                           static_cast<std::uint8_t>(255 - 5 * entry)});
    }
}

// The first element of the cell view that does not show its entry of the table; empty when all
// do.
QString Differing(TIndividualF& view, const ColorScheme& scheme) {
    // Each assignment names an element, a table entry and whether the entry colours the background
    // or the text. The background is read from the Window role and the text from WindowText. A
    // background also needs autoFillBackground, because without it Qt does not paint the palette's
    // Window colour.
    for (const ColorAssignment& step : kCellColorAssignments) {
        const QWidget& element = Element(view, step.Element);
        const QPalette::ColorRole role =
            step.Property == ColorProperty::Background ? QPalette::Window : QPalette::WindowText;
        if (element.palette().color(role) != ToQColor(scheme.Get(step.Entry)) ||
            (step.Property == ColorProperty::Background && !element.autoFillBackground())) {
            return element.objectName();
        }
    }
    return {};
}

// Takes the web addresses the program hands to the user's browser.
class BrowserCatcher : public QObject {
    Q_OBJECT
  public:
    // Registers this object for https and http links, so QDesktopServices::openUrl calls the Open
    // slot instead of starting a browser. The destructor removes both handlers so that the next
    // test gets the default behaviour back.
    BrowserCatcher() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "Open");
    }
    ~BrowserCatcher() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }
    QList<QUrl> Opened;

  public Q_SLOTS:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

}  // namespace

// Qt Test runs each private slot as a test, calling init before it and cleanup after it. The
// German default locale makes numbers show a decimal comma, and cleanup restores the C locale so
// that no other test inherits it.
class CompanionWindowsTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Checks the cell view's fixed layout. Panel p2 is on the left, 164 wide, and p1 starts at x
    // 164, 167 wide. Each panel has a 20-pixel title strip and a CELL label at (16, 31), followed
    // by twelve numbered rows.
    void cellViewRowsSitWhereTheyWere() {
        ColorScheme scheme;
        TIndividualF view(scheme);
        QCOMPARE(view.windowTitle(), QStringLiteral("Individual Voltage"));
        QCOMPARE(view.width(), 328);
        // Above its main window only, so that the program's dialogs come in front of it.
        QVERIFY(!view.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(view.windowType(), Qt::Tool);
        QCOMPARE(Element(view, "p2").geometry(), QRect(0, 0, 164, view.height()));
        QCOMPARE(Element(view, "p1").geometry(), QRect(164, 0, 167, view.height()));
        for (const char* column : {"p1", "p2"}) {
            const QWidget& panel = Element(view, column);
            // column + 1 skips the leading "p", giving "1" or "2" to build the names tp1, tp2, t1
            // and t2.
            const QString n = QString::fromLatin1(column + 1);
            QCOMPARE(Element(view, ("tp" + n).toStdString()).geometry(),
                     QRect(0, 0, panel.width(), 20));
            QCOMPARE(Label(view, QStringLiteral("t") + n).pos(), QPoint(16, 31));
            QCOMPARE(Label(view, QStringLiteral("t") + n).text(), QStringLiteral("CELL"));
        }
        QCOMPARE(Label(view, QStringLiteral("cttp")).text(), QStringLiteral("Cursor"));
        QCOMPARE(Label(view, QStringLiteral("lttp")).text(), QStringLiteral("Last"));
        QVERIFY(Label(view, QStringLiteral("cttp")).font().bold());
        QCOMPARE(Label(view, QStringLiteral("cttp")).parentWidget()->objectName(),
                 QStringLiteral("tp2"));
        // Row r sits at y = 30 + 20(r - 1), so row 12 is at 250. The number labels end at x 66, so
        // a one-digit number starts at 60 and a two-digit one at 53, which keeps them
        // right-aligned.
        for (int row = 1; row <= 12; ++row) {
            const int top = 30 + 20 * (row - 1);
            for (const char* prefix : {"c", "d"}) {
                const QLabel& number =
                    Label(view, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(row));
                QCOMPARE(number.text(), QString::number(row));
                QCOMPARE(number.geometry().right() + 1, 67);
                QCOMPARE(number.x(), row < 10 ? 60 : 53);
                QCOMPARE(number.y(), top);
            }
            for (const char* prefix : {"cv", "lv"}) {
                const QLabel& value =
                    Label(view, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(row));
                // Both value columns sit at x 76 inside their own panel, 77 by 18, leaving two
                // pixels between rows.
                QCOMPARE(value.geometry(), QRect(76, top, 77, 18));
                QCOMPARE(value.frameShadow(), QFrame::Sunken);
                QVERIFY(value.font().bold());
                QVERIFY(value.text().isEmpty());  // nothing until the first update
            }
        }
        // The cursor column sits in p2, the left panel, and the last-value column in p1, the right
        // one.
        QCOMPARE(Label(view, QStringLiteral("cv1")).parentWidget()->objectName(),
                 QStringLiteral("p2"));
        QCOMPARE(Label(view, QStringLiteral("lv1")).parentWidget()->objectName(),
                 QStringLiteral("p1"));
    }

    // Voltages are hundredths of a volt, shown with two decimals in the default locale: 412 shows
    // as 4,12 V, -5 as -0,05 V and 1234 as 12,34 V. ShowCursorCells fills only the cv labels, so
    // every lv label stays empty.
    void cellViewColumnsTakeTheirOwnCellsInTheUsersLocale() {
        ColorScheme scheme;
        TIndividualF view(scheme);
        CellVoltages cells{};
        cells[0] = 412;
        cells[1] = -5;
        cells[2] = 1234;
        cells[3] = 399;  // cells 5 to 12 are 0
        view.ShowCursorCells(cells);
        QCOMPARE(Label(view, QStringLiteral("cv1")).text(), QStringLiteral("4,12 V"));
        QCOMPARE(Label(view, QStringLiteral("cv2")).text(), QStringLiteral("-0,05 V"));
        QCOMPARE(Label(view, QStringLiteral("cv3")).text(), QStringLiteral("12,34 V"));
        QCOMPARE(Label(view, QStringLiteral("cv4")).text(), QStringLiteral("3,99 V"));
        for (int row = 5; row <= 12; ++row) {
            QCOMPARE(Label(view, QStringLiteral("cv%1").arg(row)).text(), QStringLiteral("0,00 V"));
            QVERIFY(Label(view, QStringLiteral("lv%1").arg(row)).text().isEmpty());
        }
        // ShowLastCells fills only the lv labels: lv12 gets 420 as 4,20 V, while cv1 keeps 4,12 V.
        CellVoltages last{};
        last.fill(420);
        view.ShowLastCells(last);
        QCOMPARE(Label(view, QStringLiteral("lv12")).text(), QStringLiteral("4,20 V"));
        QCOMPARE(Label(view, QStringLiteral("cv1")).text(), QStringLiteral("4,12 V"));
    }

    // The view reads the table when it is shown and through ApplyCellColors, not when the table
    // changes while it is on screen.
    void cellViewTakesItsColoursOnEveryShowOnly() {
        ColorScheme scheme;
        Fill(scheme, 0);
        TIndividualF view(scheme);
        view.show();
        QCOMPARE(Differing(view, scheme), QString());
        // Zero cells show in the same colours as the others.
        CellVoltages cells{};
        cells[0] = 380;
        view.ShowLastCells(cells);
        QCOMPARE(Label(view, QStringLiteral("lv1")).palette(),
                 Label(view, QStringLiteral("lv9")).palette());

        Fill(scheme, 3);
        QVERIFY(!Differing(view, scheme).isEmpty());  // a shown view keeps its colours
        // Hiding and showing the view again makes it read the changed table.
        view.hide();
        view.show();
        QCOMPARE(Differing(view, scheme), QString());
        // ApplyCellColors paints it at once, shown or not ("Test").
        Fill(scheme, 5);
        view.ApplyCellColors();
        QCOMPARE(Differing(view, scheme), QString());
    }

    // The window is 364 by 162, and the 598 by 300 picture lies at (-104, -64), so only its middle
    // shows. The grey background is fixed at 192, 192, 192.
    void aboutShowsTheMiddleOfItsPicture() {
        TAboutForm about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        QCOMPARE(about.size(), QSize(364, 162));
        QVERIFY(about.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(about.palette().color(QPalette::Window), QColor(192, 192, 192));
        const QLabel& picture = Label(about, QStringLiteral("Image1"));
        QCOMPARE(picture.geometry(), QRect(-104, -64, 598, 300));
        QCOMPARE(picture.pixmap().size(), QSize(598, 300));
        // What shows is the picture's columns 104.. and rows 64..
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QImage shown = about.grab().toImage();
        const QImage source = picture.pixmap().toImage();
        // Window pixel (x, y) shows picture pixel (x + 104, y + 64): the bottom checked pixel
        // (363, 135) maps to (467, 199).
        QCOMPARE(shown.pixelColor(0, 0), source.pixelColor(104, 64));
        QCOMPARE(shown.pixelColor(363, 135), source.pixelColor(467, 199));
        QCOMPARE(shown.pixelColor(100, 40), source.pixelColor(204, 104));
        // Under the picture's rule: the version and the licence, inside the window.
        const QLabel& version = Label(about, QStringLiteral("lbVersion"));
        // The label joins the two build macros, and the licence macro itself must read
        // GPL-2.0-or-later. The label must lie inside the window, and its text plus indent must
        // fit its width.
        QCOMPARE(version.text(),
                 QStringLiteral("Version " VOLT_VERSION "  \u00b7  Licence " VOLT_LICENSE));
        QCOMPARE(QStringLiteral(VOLT_LICENSE), QStringLiteral("GPL-2.0-or-later"));
        QVERIFY(QRect(QPoint(), about.size()).contains(version.geometry()));
        QVERIFY(version.fontMetrics().horizontalAdvance(version.text()) + version.indent() <=
                version.width());
    }

    // Keys that produce a character close the window, including space, Enter and Esc. Arrows,
    // function keys, Home and a lone Shift leave it open. A left click closes it at each of the
    // three tested points, the far corner among them.
    void aboutClosesOnAClickOrACharacterKeyOnly() {
        const struct {
            const char* Name;
            Qt::Key Key;
            Qt::KeyboardModifiers Modifiers;
            bool Closes;
        } keys[] = {
            {"a", Qt::Key_A, Qt::NoModifier, true},
            {"Shift+A", Qt::Key_A, Qt::ShiftModifier, true},
            {"5", Qt::Key_5, Qt::NoModifier, true},
            {"space", Qt::Key_Space, Qt::NoModifier, true},
            {"Enter", Qt::Key_Return, Qt::NoModifier, true},
            {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
            {"left arrow", Qt::Key_Left, Qt::NoModifier, false},
            {"F1", Qt::Key_F1, Qt::NoModifier, false},
            {"Shift alone", Qt::Key_Shift, Qt::ShiftModifier, false},
            {"Home", Qt::Key_Home, Qt::NoModifier, false},
        };
        TAboutForm about;
        // The same window is shown again before each key, so a window closed by one key does not
        // hide the result of the next.
        for (const auto& k : keys) {
            about.show();
            QVERIFY(QTest::qWaitForWindowActive(&about));
            QTest::keyClick(&about, k.Key, k.Modifiers);
            QVERIFY2(about.isVisible() != k.Closes, k.Name);
        }
        for (const QPoint where : {QPoint(5, 5), QPoint(200, 100), QPoint(363, 161)}) {
            about.show();
            QTest::mouseClick(&about, Qt::LeftButton, {}, where);
            QVERIFY(!about.isVisible());
        }
    }

    // The guide is looked up as UserGuide/UserGuide.htm under the given folder, and appending an
    // empty path adds a trailing separator to the folder. The window opens maximised with the
    // file's local URL. The second call must show the rewritten heading, so the file is read again
    // on each call, and no link goes to the browser.
    void userGuideOpensTheGuideBesideTheProgramReloadedEachTime() {
        test::TempDir dir;
        std::filesystem::create_directories(dir.File("UserGuide"));
        test::WriteFile(dir.File("UserGuide/UserGuide.htm"),
                        "<html><body><h1>First</h1></body></html>");
        BrowserCatcher browser;
        TUserGuidForm guide;
        QCOMPARE(guide.windowTitle(), QStringLiteral("UserGuid"));
        QVERIFY(guide.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        guide.ShowUserGuide(InstalledUserGuide(dir.Path() / ""));
        QVERIFY(guide.isVisible());
        QVERIFY(guide.windowState().testFlag(Qt::WindowMaximized));
        auto* html = guide.findChild<QTextBrowser*>(QStringLiteral("HTML"));
        QCOMPARE(html->source(), QUrl::fromLocalFile(QString::fromStdString(
                                     dir.File("UserGuide/UserGuide.htm").string())));
        QVERIFY(html->toPlainText().contains(QStringLiteral("First")));

        test::WriteFile(dir.File("UserGuide/UserGuide.htm"),
                        "<html><body><h1>Second</h1></body></html>");
        guide.ShowUserGuide(InstalledUserGuide(dir.Path() / ""));
        QVERIFY(html->toPlainText().contains(QStringLiteral("Second")));
        QVERIFY(browser.Opened.isEmpty());
    }

    // With no guide file the window stays hidden and the home page goes to the URL handler once
    // per call: two calls give two opened links.
    void withoutTheGuideTheHomePageOpensInTheBrowser() {
        test::TempDir dir;
        BrowserCatcher browser;
        TUserGuidForm guide;
        guide.ShowUserGuide(InstalledUserGuide(dir.Path() / ""));
        QCOMPARE(browser.Opened, QList<QUrl>{QUrl(HomePage())});
        QVERIFY(QUrl(HomePage()).isValid());
        QVERIFY(!guide.isVisible());
        guide.ShowUserGuide(InstalledUserGuide(dir.Path() / ""));
        QCOMPARE(browser.Opened.size(), 2);
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot. The moc
// include supplies the meta-object code for the Q_OBJECT classes defined in this source file.
QTEST_MAIN(CompanionWindowsTest)
#include "companion_windows_test.moc"
