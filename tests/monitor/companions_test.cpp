// The main window with its companion windows offscreen: how they are opened, the colours of a
// program without a colour file, "Test", "Canacel" and "OK" of the colour dialog on the real
// windows (the platform's colour picker answered by a timer), and the cell view fed by recording.

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <memory>

#include "appearance/cell_colors.h"
#include "appearance/graph_colors.h"
#include "appearance/main_colors.h"
#include "graph/series_kind.h"
#include "support/temp_dir.h"
#include "ui/appearance/about_window.h"
#include "ui/appearance/cell_view_window.h"
#include "ui/appearance/color_dialog.h"
#include "ui/appearance/user_guide_window.h"
#include "ui/common/application_icon.h"
#include "ui/common/qt_color.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/level_bar.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/needle_gauge.h"
#include "ui/monitor/top_panel.h"

using namespace volt;

namespace {

// The status byte each reported frame carries. After one Report with it, a graph window exists and
// "mindividual" becomes enabled.
constexpr int kCharge = 2;

// Answers the platform's colour picker: each one that opens gets the next colour and OK.
class PickerDriver : public QObject {
  public:
    // A 5 ms timer scans the top-level widgets. The picker is opened from a double-click, which
    // returns only after the picker closes, so the driver must exist before the dialog is opened.
    explicit PickerDriver(std::deque<QColor> answers) : answers_(std::move(answers)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* picker = qobject_cast<QColorDialog*>(widget);
                // Once the answers run out, any further picker is left open untouched.
                if (picker == nullptr || !picker->isVisible() || answers_.empty()) {
                    continue;
                }
                // Records the colour the picker opened on before changing it, so tests can check
                // that each pick starts from its row's colour.
                OpenedOn.push_back(picker->currentColor());
                picker->setCurrentColor(answers_.front());
                answers_.pop_front();
                picker->accept();
            }
        });
        timer_.start();
    }
    std::vector<QColor> OpenedOn;

  private:
    std::deque<QColor> answers_;
    QTimer timer_;
};

class BrowserCatcher : public QObject {
    Q_OBJECT
  public:
    // Registers this object as the QDesktopServices handler for the scheme, so openUrl calls land
    // in Opened instead of starting a browser. "Open" is looked up by name, so it must stay a slot
    // with that exact name.
    explicit BrowserCatcher(QString scheme = QStringLiteral("https")) : scheme_(std::move(scheme)) {
        QDesktopServices::setUrlHandler(scheme_, this, "Open");
    }
    // Unregisters the handler so later tests are not routed to a destroyed object.
    ~BrowserCatcher() override { QDesktopServices::unsetUrlHandler(scheme_); }
    QList<QUrl> Opened;

  private:
    QString scheme_;

  public Q_SLOTS:
    void Open(const QUrl& url) { Opened.push_back(url); }
};

// One channel of a charger frame; every cell at cellVoltage.
void Report(RunTracker& tracker, int channel, std::uint8_t status, std::int16_t cellVoltage) {
    // The fourth argument is the pack voltage, which okRepaintsTheCurvesOfAnOpenGraphWindow
    // varies. Cell voltages are in hundredths of a volt, so 400 shows as "4.00 V".
    tracker.UpdateChannelStatus(channel, status, 1, 1200, 150, 20, 25);
    CellVoltages cells{};
    cells.fill(cellVoltage);
    tracker.UpdateChannelCells(channel, cells);
}

void FillScheme(ColorScheme& scheme) {
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        // Each entry e gets (6e, e, 250 - 6e), so entry 1 is (6, 1, 244). The entries are distinct
        // and none is black, which sets a stored file apart from the all-black default.
        scheme.Set(entry, {static_cast<std::uint8_t>(6 * entry), static_cast<std::uint8_t>(entry),
                           static_cast<std::uint8_t>(250 - 6 * entry)});
    }
}

template <typename Widget>
Widget& Find(const QObject& root, const QString& name = {}) {
    auto* found = root.findChild<Widget*>(name);
    if (found == nullptr) {
        qFatal("no %s", qPrintable(name));
    }
    return *found;
}

QString Name(std::string_view name) {
    // Copies with an explicit length, because a string_view need not end in a null character.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The colour an element shows for one step of an apply table.
QColor Shown(QWidget& root, const ColorAssignment& step) {
    // Series colours are read from the chart "ct", looking up the series whose title is the step's
    // element.
    if (step.Property == ColorProperty::SeriesColor) {
        return ToQColor(Find<ChartWidget>(root, QStringLiteral("ct"))
                            .SeriesColor(*SeriesKindTitled(step.Element)));
    }
    // findChild searches only descendants, so a root that is itself the named element, such as a
    // graph form, is matched by name first.
    QWidget* element =
        root.objectName() == Name(step.Element) ? &root : &Find<QWidget>(root, Name(step.Element));
    // Custom-painted widgets report the colour they paint with. Only plain widgets fall back to
    // the palette: Window for Background, WindowText for anything else.
    if (auto* chart = qobject_cast<ChartWidget*>(element)) {
        return ToQColor(chart->Background());
    }
    if (auto* bar = qobject_cast<LevelBar*>(element)) {
        return bar->BackgroundColor();
    }
    if (auto* gauge = qobject_cast<NeedleGauge*>(element)) {
        return gauge->FaceColor();
    }
    return element->palette().color(
        step.Property == ColorProperty::Background ? QPalette::Window : QPalette::WindowText);
}

// The first step of the table whose element does not show colour; empty when all do.
QString NotIn(QWidget& root, std::span<const ColorAssignment> table, const QColor& colour) {
    for (const ColorAssignment& step : table) {
        // BoldFont steps carry no colour, so they are skipped.
        if (step.Property != ColorProperty::BoldFont && Shown(root, step) != colour) {
            return Name(step.Element);
        }
    }
    return {};
}

QColor Step(QWidget& root, std::string_view element, ColorProperty property) {
    // Wraps one element and property in a step so Shown can read it.
    return Shown(root, {element, property, 0});
}

}  // namespace

class CompanionsTest : public QObject {
    Q_OBJECT

  private:
    // Created fresh in init and removed in cleanup, so each test starts with no colour file unless
    // StoreColourFile writes one.
    std::unique_ptr<test::TempDir> dir_;
    // The scheme tests write to disk and compare against. init resets it from an empty
    // ColorFileImage, so FillScheme starts from the same state in each test.
    ColorScheme stored_;

    std::unique_ptr<Tmf> Start() {
        // Appending "" gives the directory path a trailing separator.
        auto window = std::make_unique<Tmf>(dir_->Path() / "");
        window->show();
        // Not being exposed only warns, so the test still runs on platforms that never report
        // exposure.
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("main window not exposed");
        }
        return window;
    }
    void StoreColourFile() {
        FillScheme(stored_);
        // SaveUserColors returns an optional error; an empty value means the file was written.
        QVERIFY(!SaveUserColors(stored_, dir_->File("UserColor.dat")).has_value());
    }
    static TTMDIForm& Form(Tmf& window, int index) {
        // subWindowList is in creation order, so index 0 is the first channel reported and 1 the
        // second.
        return *qobject_cast<TTMDIForm*>(window.DocumentArea().subWindowList().at(index)->widget());
    }
    static TColorF& OpenColorDialog(Tmf& window) {
        // A double-click at (1000, 140) on SCanvas opens the colour dialog; the test then finds it
        // as a child of the main window.
        QTest::mouseDClick(&Find<QWidget>(window, QStringLiteral("SCanvas")), Qt::LeftButton, {},
                           QPoint(1000, 140));
        return Find<TColorF>(window);
    }
    static void DoubleClickRow(TColorF& dialog, const char* grid, int row) {
        auto& view = Find<QTableView>(dialog, QString::fromLatin1(grid));
        // Callers pass 1-based entry numbers and the model is 0-based. In "dsh", row 1 is entry
        // 21, since the picker for it opens on stored_.Get(21).
        const QPoint at = view.visualRect(view.model()->index(row - 1, 1)).center();
        // A single click selects the row first, then the double-click opens the picker.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
    }
    static void Click(TColorF& dialog, const char* button) {
        QTest::mouseClick(&Find<QPushButton>(dialog, QString::fromLatin1(button)), Qt::LeftButton);
    }
    static QAction& Action(Tmf& window, const char* name) {
        return Find<QAction>(window, QString::fromLatin1(name));
    }

  private Q_SLOTS:
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        stored_.OverlayBytes(ColorFileImage{});
    }
    void cleanup() { dir_.reset(); }

    // The companions are not built at start-up. Each is made on first use and reused afterwards,
    // so reopening never creates a second instance.
    void companionsAreMadeWhenFirstOpenedAndOpenWithoutWaiting() {
        auto window = Start();
        // Start-up waits for none of them.
        QVERIFY(window->findChild<TColorF*>() == nullptr);
        QVERIFY(window->findChild<TIndividualF*>() == nullptr);
        QVERIFY(window->findChild<TAboutForm*>() == nullptr);
        QVERIFY(window->findChild<TUserGuidForm*>() == nullptr);
        TColorF& dialog = OpenColorDialog(*window);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isModal());
        dialog.close();
        QTest::mouseDClick(&Find<QWidget>(*window, QStringLiteral("UserLogo")), Qt::LeftButton);
        // Double-clicking UserLogo brings back the same dialog after it was closed.
        QVERIFY(dialog.isVisible());

        Action(*window, "mabout").trigger();
        QVERIFY(Find<TAboutForm>(*window).isVisible());
        Find<TAboutForm>(*window).close();
        Action(*window, "mabout").trigger();
        QCOMPARE(window->findChildren<TAboutForm*>().size(), 1);
        // "Individual Cell" is a graph command: on once a graph window is open.
        QVERIFY(!Action(*window, "mindividual").isEnabled());
        Report(window->Tracker(), 0, kCharge, 400);
        Action(*window, "mindividual").trigger();
        Action(*window, "mindividual").trigger();
        QVERIFY(Find<TIndividualF>(*window).isVisible());
        QCOMPARE(window->findChildren<TIndividualF*>().size(), 1);
        // Above the main window, as its tool window, but not above everything: the program's
        // modal dialogs (Open, Title Edit) come in front of it.
        const TIndividualF& cells = Find<TIndividualF>(*window);
        QCOMPARE(cells.windowType(), Qt::Tool);
        QCOMPARE(cells.parentWidget(), window.get());
        QVERIFY(!cells.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }

    // Without UserGuide/UserGuide.htm in the program directory, the home page goes to the browser.
    // With the file, the in-program window shows it and the browser is not called again.
    void userGuideBesideTheProgramOrTheHomePage() {
        auto window = Start();
        BrowserCatcher browser;
        Action(*window, "muserguid").trigger();
        QCOMPARE(browser.Opened, QList<QUrl>{QUrl(HomePage())});
        QVERIFY(!Find<TUserGuidForm>(*window).isVisible());

        std::filesystem::create_directories(dir_->File("UserGuide"));
        test::WriteFile(dir_->File("UserGuide/UserGuide.htm"), "<html><body>Guide</body></html>");
        Action(*window, "muserguid").trigger();
        QVERIFY(Find<TUserGuidForm>(*window).isVisible());
        QCOMPARE(browser.Opened.size(), 1);
    }

    // Every window carries the application's icon, the graph windows too, not the toolkit's
    // logo, and the desktop learns the entry's id.
    void windowsCarryTheApplicationIcon() {
        // Sets the desktop entry id and the application icon. The window icon is cleared at the
        // end so later tests do not inherit it.
        SetApplicationIdentity();
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.voltaris.Voltaris"));
        auto window = Start();
        Report(window->Tracker(), 0, kCharge, 400);
        QMdiSubWindow* graph = window->DocumentArea().subWindowList().front();
        Action(*window, "mabout").trigger();
        const QImage expected = ApplicationIcon().pixmap(16).toImage();
        QVERIFY(!expected.isNull());
        // The toolkit's title-bar menu icon is the default a window would show without an icon, so
        // the expected icon must differ from it.
        const QImage logo =
            graph->style()->standardIcon(QStyle::SP_TitleBarMenuButton).pixmap(16).toImage();
        QVERIFY(expected != logo);
        for (const QWidget* shown :
             {static_cast<QWidget*>(window.get()), static_cast<QWidget*>(graph),
              static_cast<QWidget*>(&Find<TAboutForm>(*window))}) {
            QCOMPARE(shown->windowIcon().pixmap(16).toImage(), expected);
        }
        QGuiApplication::setWindowIcon(QIcon());
    }

    void openDataFolderShowsTheDataFolderInTheFileManager() {
        auto window = Start();
        BrowserCatcher fileManager(QStringLiteral("file"));
        QAction& open = Action(*window, "mdatafolder");
        QCOMPARE(open.text(), QStringLiteral("Open Data Folder"));
        // The command sits in the last menu of the menu bar.
        auto* help = window->menuBar()->actions().last()->menu();
        QVERIFY(help->actions().contains(&open));
        open.trigger();
        QCOMPARE(
            fileManager.Opened,
            QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(dir_->File("Data").string()))});
        // The Data folder is created if missing before it is handed to the file manager.
        QVERIFY(std::filesystem::is_directory(dir_->File("Data")));
    }

    // Where the desktop has nothing that opens a folder (no file manager, no xdg-open on the
    // path), the folder's path is shown in a box whose text the user can select and copy.
    void openDataFolderWithoutAFileManagerShowsItsPath() {
        auto window = Start();
        const QByteArray path = qgetenv("PATH");
        std::filesystem::create_directories(dir_->File("no-programs"));
        // PATH points at an empty directory, so no program that opens folders can be found. It is
        // restored right after the trigger, before any check can stop the test.
        qputenv("PATH", QByteArray::fromStdString(dir_->File("no-programs").string()));
        QString shown;
        Qt::TextInteractionFlags flags;
        QTimer watch;
        // The box is modal and blocks the trigger, so a timer reads its text and flags and closes
        // it from inside that loop.
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
                    shown = box->text();
                    flags = box->textInteractionFlags();
                    box->done(QMessageBox::Ok);
                }
            }
        });
        watch.start(5);
        Action(*window, "mdatafolder").trigger();
        qputenv("PATH", path);
        QVERIFY2(shown.contains(QString::fromStdString(dir_->File("Data").string())),
                 qPrintable(shown));
        QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
    }

    void withoutAColourFileEverythingIsBlack() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge, 400);
        Action(*window, "mindividual").trigger();
        const QColor black(Qt::black);
        // With no colour file, every element of the main readout, the graph form and the cell view
        // shows black.
        QCOMPARE(NotIn(window->Readout(), kMainColorAssignments, black), QString());
        QCOMPARE(NotIn(Form(*window, 0), kGraphColorAssignments, black), QString());
        QCOMPARE(NotIn(Find<TIndividualF>(*window), kCellColorAssignments, black), QString());
        TColorF& dialog = OpenColorDialog(*window);
        for (const char* grid : {"csh", "dsh"}) {
            const QAbstractItemModel& cells =
                *Find<QTableView>(dialog, QString::fromLatin1(grid)).model();
            // Column 2 of the first 20 rows of each grid reads "0" for every entry.
            for (int row = 0; row < 20; ++row) {
                QCOMPARE(cells.index(row, 2).data().toString(), QStringLiteral("0"));
            }
        }
    }

    // "Test" paints trial colours on the open windows but leaves the window's scheme and the file
    // untouched. "Cancel" puts the stored values back in the grid without repainting, so trial
    // colours stay until the next paint from the table.
    void testKeepsTrialColoursOnScreenUntilTheNextPaintAndCanacelShowsTheTable() {
        StoreColourFile();
        const auto storedBytes = test::ReadBytes(dir_->File("UserColor.dat"));
        auto window = Start();
        Report(window->Tracker(), 0, kCharge, 400);
        Action(*window, "mindividual").trigger();
        TIndividualF& cells = Find<TIndividualF>(*window);
        const QColor area(1, 2, 3);
        const QColor cellTitle(4, 5, 6);
        PickerDriver picker({area, cellTitle});
        TColorF& dialog = OpenColorDialog(*window);
        DoubleClickRow(dialog, "csh", kGuageArea);
        DoubleClickRow(dialog, "dsh", 1);
        // Each pick opens on its row's colour.
        QCOMPARE(picker.OpenedOn, (std::vector<QColor>{ToQColor(stored_.Get(kGuageArea)),
                                                       ToQColor(stored_.Get(21))}));

        Click(dialog, "TestBtn");
        QVERIFY(dialog.isVisible());
        QCOMPARE(Step(window->Readout(), "gbk", ColorProperty::Background), area);
        QCOMPARE(Step(Form(*window, 0), "ValueP", ColorProperty::Background), area);
        QCOMPARE(Step(cells, "tp1", ColorProperty::Background), cellTitle);
        // The main window's scheme bytes still equal the stored scheme after Test.
        QCOMPARE(window->Colors().ToBytes(), stored_.ToBytes());
        QCOMPARE(test::ReadBytes(dir_->File("UserColor.dat")), storedBytes);

        Click(dialog, "CancelBtn");
        const QAbstractItemModel& csh = *Find<QTableView>(dialog, QStringLiteral("csh")).model();
        // Column 2 shows the entry's Word as a decimal number.
        QCOMPARE(csh.index(kGuageArea - 1, 2).data().toString(),
                 QString::number(stored_.Word(kGuageArea)));
        QCOMPARE(Step(window->Readout(), "gbk", ColorProperty::Background), area);

        // A new graph window paints from the table; the first keeps the trial until repainted.
        Report(window->Tracker(), 1, kCharge, 380);
        const QColor storedArea = ToQColor(stored_.Get(kGuageArea));
        QCOMPARE(Step(Form(*window, 1), "ValueP", ColorProperty::Background), storedArea);
        QCOMPARE(Step(Form(*window, 0), "ValueP", ColorProperty::Background), area);
        // A full repaint replaces the leftover trial colours on both the first graph window and
        // the readout.
        window->RepaintMainWindow();
        QCOMPARE(Step(Form(*window, 0), "ValueP", ColorProperty::Background), storedArea);
        QCOMPARE(Step(window->Readout(), "gbk", ColorProperty::Background), storedArea);
    }

    // "Save" writes the file, updates the scheme, and repaints the main readout and the graph
    // series. An already open cell view keeps its old colours until it is opened again.
    void okStoresAndRepaintsTheMainWindowButNotAnOpenCellView() {
        StoreColourFile();
        auto window = Start();
        Report(window->Tracker(), 0, kCharge, 400);
        window->Tracker().GrapMainTimerTimer();
        Action(*window, "mindividual").trigger();
        TIndividualF& cells = Find<TIndividualF>(*window);
        const QColor storedTitle = ToQColor(stored_.Get(kCellTitle));
        QCOMPARE(Step(cells, "tp1", ColorProperty::Background), storedTitle);
        // RUN off: the button shows RunOff.
        window->Tracker().RunBtnMouseDown(MouseButton::Left, true);
        // Left button down then up on RunBtn turns RUN off.
        window->Tracker().RunBtnMouseUp(MouseButton::Left);
        QVERIFY(!window->Tracker().RunEnabled());

        const QColor runOff(7, 7, 7);
        const QColor capacityArea(9, 9, 9);
        const QColor cellTitle(4, 5, 6);
        PickerDriver picker({runOff, capacityArea, cellTitle});
        TColorF& dialog = OpenColorDialog(*window);
        DoubleClickRow(dialog, "csh", kRunOff);
        DoubleClickRow(dialog, "csh", kCapacityArea);
        DoubleClickRow(dialog, "dsh", 1);
        Click(dialog, "SaveBtn");

        QVERIFY(!dialog.isVisible());
        ColorScheme reread;
        QVERIFY(LoadUserColors(reread, dir_->File("UserColor.dat")));
        QCOMPARE(ToQColor(reread.Get(kRunOff)), runOff);
        QCOMPARE(ToQColor(reread.Get(kCellTitle)), cellTitle);
        // The reread file matches the window's scheme byte for byte.
        QCOMPARE(reread.ToBytes(), window->Colors().ToBytes());
        QCOMPARE(Step(window->Readout(), "RunBtn", ColorProperty::Background), runOff);
        // The graph's Capacity series takes the colour of entry kCapacityArea.
        QCOMPARE(Step(Form(*window, 0), "Capacity", ColorProperty::SeriesColor), capacityArea);
        QCOMPARE(Step(cells, "tp1", ColorProperty::Background), storedTitle);
        cells.close();
        Action(*window, "mindividual").trigger();
        // The same cells object is reused after closing, and on reopening it paints the saved cell
        // title colour.
        QCOMPARE(Step(cells, "tp1", ColorProperty::Background), cellTitle);
    }

    // "OK" repaints an open graph window's curves, not only its scales: no pixel of the old
    // voltage colour is left, neither now nor after the curve is hidden and shown again.
    void okRepaintsTheCurvesOfAnOpenGraphWindow() {
        // A pure colour, which no blend of the chart's other colours gives.
        FillScheme(stored_);
        // Pure red is what the pixel count below looks for.
        stored_.Set(kVoltageColor, {255, 0, 0});
        QVERIFY(!SaveUserColors(stored_, dir_->File("UserColor.dat")).has_value());
        auto window = Start();
        // Six frames, each followed by a timer tick, give the voltage curve several points to
        // draw.
        for (const std::int32_t voltage : {1150, 1180, 1200, 1230, 1260, 1240}) {
            window->Tracker().UpdateChannelStatus(0, kCharge, 1, voltage, 150, 20, 25);
            window->Tracker().GrapMainTimerTimer();
        }
        TTMDIForm& form = Form(*window, 0);
        // The pixel counts below are taken only after JoinRefills returns.
        form.Model().JoinRefills();
        auto& chart = Find<ChartWidget>(form, QStringLiteral("ct"));
        // Counts exact colour matches in a grab of the chart, so blended pixels along anti-aliased
        // edges are not counted.
        const auto pixelsIn = [&chart](const QColor& colour) {
            const QImage image = chart.grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += image.pixelColor(x, y) == colour ? 1 : 0;
                }
            }
            return count;
        };
        const QColor oldVoltage = ToQColor(stored_.Get(kVoltageColor));
        QVERIFY(pixelsIn(oldVoltage) > 0);

        const QColor newVoltage(0, 160, 0);
        PickerDriver picker({newVoltage});
        TColorF& dialog = OpenColorDialog(*window);
        DoubleClickRow(dialog, "csh", kVoltageColor);
        Click(dialog, "SaveBtn");
        // After "Save", not one pixel of the old voltage colour remains on the curves.
        QCOMPARE(pixelsIn(oldVoltage), 0);
        QVERIFY(pixelsIn(newVoltage) > 0);
        // Triggering "mvoltage" twice hides the voltage curve and shows it again. QTRY_VERIFY
        // retries until the series is visible before pixels are counted.
        for (int i = 0; i < 2; ++i) {
            Action(*window, "mvoltage").trigger();
        }
        QTRY_VERIFY(form.Model().Series(SeriesKind::Voltage).Visible());
        QCOMPARE(pixelsIn(oldVoltage), 0);
        QVERIFY(pixelsIn(newVoltage) > 0);
    }

    // The cell view is fed by the pointer over a graph window only: recording leaves both
    // columns alone, and the "Last" column follows the window under the pointer, also when the
    // view is opened after the pointer moved.
    void theLastColumnFollowsThePointerNotTheRecording() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge, 400);
        Report(window->Tracker(), 1, kCharge, 380);
        // Three ticks of recording. The cell labels stay empty after the view opens and after one
        // more tick, because recording does not feed them.
        for (int tick = 0; tick < 3; ++tick) {
            window->Tracker().GrapMainTimerTimer();
        }
        Action(*window, "mindividual").trigger();
        TIndividualF& cells = Find<TIndividualF>(*window);
        auto& lv1 = Find<QLabel>(cells, QStringLiteral("lv1"));
        auto& cv1 = Find<QLabel>(cells, QStringLiteral("cv1"));
        QVERIFY(lv1.text().isEmpty());
        QVERIFY(cv1.text().isEmpty());
        window->Tracker().GrapMainTimerTimer();
        QVERIFY(lv1.text().isEmpty());

        // Maps seconds to x with XStep pixels per second, rounded by adding 0.5, at mid-height of
        // the plot. With XStep 10, 2 s lands at Plot.Left + 20.
        const auto pointAt = [](TTMDIForm& form, int seconds) {
            const PlotFrame frame = form.Chart().Frame();
            QTest::mouseMove(&form.Chart(),
                             {frame.Plot.Left + static_cast<int>(seconds * frame.XStep() + 0.5),
                              frame.Plot.Top + frame.Plot.Height / 2});
        };
        pointAt(Form(*window, 1), 1);
        // Channel 1 reported cells at 380, so hovering its window shows 3.80 V in both columns.
        QTRY_COMPARE(lv1.text(), QStringLiteral("3.80 V"));
        QCOMPARE(cv1.text(), QStringLiteral("3.80 V"));
        // After the first window is made active and hovered, the Last column switches to its 4.00
        // V.
        window->DocumentArea().setActiveSubWindow(window->DocumentArea().subWindowList().at(0));
        pointAt(Form(*window, 0), 2);
        QTRY_COMPARE(lv1.text(), QStringLiteral("4.00 V"));
    }
};

QTEST_MAIN(CompanionsTest)
#include "companions_test.moc"
