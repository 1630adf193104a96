// The main window and its graph windows offscreen: start-up with its data files, the enabling of
// the graph commands, the lifecycle of a graph window, the title editor, the limit buttons and
// the view commands.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "appearance/color_scheme.h"
#include "common/byte_order.h"
#include "compare/compare_chart.h"
#include "files/run_file.h"
#include "graph/cgm_header.h"
#include "graph/graph_document.h"
#include "graph/graph_window_layout.h"
#include "graph/plot_frame.h"
#include "link/frame_scanner.h"
#include "link/rx_lamp.h"
#include "support/message_catcher.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_history_window.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/library/run_library_window.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/lamp.h"
#include "ui/monitor/main_window.h"
#include "ui/monitor/top_panel.h"

using namespace volt;

namespace {

// Status codes as the tracker receives them: 2 starts a charge and opens the channel's graph
// window, and 0 ends the run, which marks the window with [ END ].
constexpr int kCharge = 2;
constexpr int kIdle = 0;

using test::MessageCatcher;

// Binary mode writes the text byte for byte, so the \r\n line ends reach the program unchanged.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A charger frame's worth of one channel, as the decoder hands it to the tracker.
void Report(RunTracker& tracker, int channel, std::uint8_t status, std::int32_t voltage = 1200) {
    // Sends a status with battery type 1, the given voltage, current 150, capacity 20 and
    // temperature 25. It then sets every cell to 400 and a voltage limit of 1260, which the limit
    // button later shows as its tooltip.
    tracker.UpdateChannelStatus(channel, status, 1, voltage, 150, 20, 25);
    CellVoltages cells{};
    cells.fill(400);
    tracker.UpdateChannelCells(channel, cells);
    tracker.StoreChannelLimits(channel, 1260, 0, 0, 0);
}

// These are the toolbar and menu actions that need a graph window. A missing name stops the run
// with qFatal, so a renamed action cannot let AllEnabled pass by being absent from the list.
QList<QAction*> GraphCommands(const Tmf& window) {
    QList<QAction*> actions;
    for (const char* name :
         {"btnSave",        "btnText",    "btnExcel",  "btnPrint",     "btnImage",   "btnImageSave",
          "btnTitleEdit",   "btnCascade", "btnTile",   "btnVoltage",   "btnCurrent", "btnCapacity",
          "btnTemperature", "btnDigital", "btnCursor", "msave",        "mexport",    "mprint",
          "mclipboard",     "mbmp",       "mtitle",    "mcascade",     "mtile",      "mindividual",
          "mvoltage",       "mcurrent",   "mcapacity", "mtemperature", "mcursor"}) {
        auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
        if (action == nullptr) {
            qFatal("no action %s", name);
        }
        actions.push_back(action);
    }
    return actions;
}

// Returns true when every visible graph command matches the wanted state. The first mismatch is
// logged by name and ends the check.
bool AllEnabled(const Tmf& window, bool enabled) {
    for (QAction* action : GraphCommands(window)) {
        // A hidden action reads as disabled whatever it was set to.
        if (action->isVisible() && action->isEnabled() != enabled) {
            qWarning("%s is %s", qPrintable(action->objectName()),
                     action->isEnabled() ? "enabled" : "disabled");
            return false;
        }
    }
    return true;
}

// Watches the receive lamp every millisecond: its colour changes, with the number of graph
// windows at each, and how often the main window's 10-ms timer woke.
class RxLampWatch : public QObject {
  public:
    struct Change {
        QColor Colour;
        int Windows;
    };

    // Polls the lamp every millisecond with a precise timer, so each colour change is caught
    // together with the window count at that moment. An application-wide event filter counts the
    // main window's timer wakes. The watch holds references to the window and the lamp, so it must
    // not outlive them; the tests keep it in a block scope.
    RxLampWatch(const Tmf& window, const Lamp& lamp) : window_(window), lamp_(lamp) {
        last_ = lamp_.RxColor();
        poll_.setTimerType(Qt::PreciseTimer);
        poll_.setInterval(1);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] {
            if (lamp_.RxColor() != last_) {
                last_ = lamp_.RxColor();
                Changes.push_back({last_, window_.GraphWindowCount()});
            }
        });
        poll_.start();
        QApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Each timer event delivered to the object named KillTimer counts as one wake of the main
        // window's 10-ms timer.
        if (event->type() == QEvent::Timer && watched->objectName() == QLatin1String("KillTimer")) {
            ++Wakes;
        }
        return QObject::eventFilter(watched, event);
    }

    [[nodiscard]] QList<QColor> Colours() const {
        QList<QColor> colours;
        for (const Change& change : Changes) {
            colours.push_back(change.Colour);
        }
        return colours;
    }

    QList<Change> Changes;
    int Wakes = 0;

  private:
    const Tmf& window_;
    const Lamp& lamp_;
    QColor last_;
    QTimer poll_;
};

// Indexes the document area's default list, which is in creation order. Returns null when the
// index is past the end or the widget is not a graph form.
TTMDIForm* FormAt(Tmf& window, int index) {
    const QList<QMdiSubWindow*> subs = window.DocumentArea().subWindowList();
    return index < subs.size() ? qobject_cast<TTMDIForm*>(subs[index]->widget()) : nullptr;
}

class MainWindowTest : public QObject {
    Q_OBJECT

  private:
    // A fresh temporary folder serves as the program folder whose data files the main window reads
    // and writes.
    std::unique_ptr<test::TempDir> dir_;

    std::unique_ptr<Tmf> Start() {
        // Appending an empty element gives the program folder a trailing separator.
        auto window = std::make_unique<Tmf>(dir_->Path() / "");
        window->show();
        // A window that is never exposed only produces a warning, so tests that do not rely on
        // painting still run.
        if (!QTest::qWaitForWindowExposed(window.get())) {
            qWarning("main window not exposed");
        }
        return window;
    }

  private Q_SLOTS:
    // Qt Test calls init and cleanup around every test function, so no test sees files written by
    // another.
    void init() { dir_ = std::make_unique<test::TempDir>(); }
    void cleanup() { dir_.reset(); }

    void startsWithItsTitleSizeAndDataFiles() {
        // OldProc.Ini, even empty, switches the decoder to the old layout. Tarvex.ini holds a BMP
        // image, which ends up as the user logo.
        WriteText(dir_->File("BatType.Txt"), "\r\nLiPo-X\r\n");
        WriteText(dir_->File("OldProc.Ini"), "");
        QImage logo(108, 72, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(QString::fromStdString(dir_->File("Tarvex.ini").string()), "BMP"));
        auto window = Start();

        QCOMPARE(window->windowTitle(), QStringLiteral("VOLTARIS"));
        // 145 pixels is the height the readout panel must have.
        QCOMPARE(window->Readout().height(), 145);
        // Values.ini is created with the defaults and read.
        QVERIFY(std::filesystem::exists(dir_->File("Values.ini")));
        // Values.ini did not exist, so the limits are the defaults written into it.
        QCOMPARE(window->Limits(), kDefaultLimitSettings);
        QVERIFY(window->Decoder().OldLayoutEnabled());
        // The logo came from Tarvex.ini through its copy, which is gone.
        QVERIFY(!std::filesystem::exists(dir_->File("Tarvex.bmp")));
        auto* userLogo = window->findChild<QLabel*>(QStringLiteral("UserLogo"));
        QVERIFY(userLogo != nullptr);
        QVERIFY(!userLogo->pixmap().isNull());
        // No graph window: every graph command is off, Open is not.
        QVERIFY(AllEnabled(*window, false));
        QVERIFY(window->findChild<QAction*>(QStringLiteral("btnOpen"))->isEnabled());
        QVERIFY(window->findChild<QAction*>(QStringLiteral("mopen"))->isEnabled());
        // ToolButton1 and btnDigital stay hidden, which is why AllEnabled skips hidden actions.
        QVERIFY(!window->findChild<QAction*>(QStringLiteral("ToolButton1"))->isVisible());
        QVERIFY(!window->findChild<QAction*>(QStringLiteral("btnDigital"))->isVisible());
    }

    void aLongProgramFolderKeepsItsWholePath() {
        // Far beyond 127 characters: a cut path would lose every data file.
        std::filesystem::path deep = dir_->Path();
        for (int i = 0; i < 6; ++i) {
            deep /= "a-folder-name-of-some-thirty-chars";
        }
        std::filesystem::create_directories(deep);
        // Makes sure the folder really is over 200 characters long before the window is built on
        // it.
        QVERIFY(deep.string().size() > 200);
        WriteText(deep / "OldProc.Ini", "");
        Tmf window(deep / "");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(std::filesystem::exists(deep / "Values.ini"));
        QVERIFY(window.Decoder().OldLayoutEnabled());
    }

    void openDialogListsRunFilesWhateverTheCaseOfTheirExtension() {
        std::filesystem::create_directories(dir_->File("Data"));
        WriteText(dir_->File("Data/UPPER.CGM"), "");
        WriteText(dir_->File("Data/lower.cgm"), "");
        WriteText(dir_->File("Data/other.txt"), "");
        auto window = Start();
        QStringList listed;
        // btnOpenClick blocks in the dialog's own event loop, so the checks run from a zero-delay
        // timer that fires inside that loop. QTRY_COMPARE waits for the dialog's file model, which
        // fills its rows asynchronously. A failing QVERIFY here leaves only the lambda.
        QTimer::singleShot(0, window.get(), [&listed] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog != nullptr);
            auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
            QVERIFY(view != nullptr);
            QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
            for (int row = 0; row < 2; ++row) {
                listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
            }
            dialog->reject();
        });
        window->btnOpenClick();
        // The names are sorted so the model's listing order does not matter; other.txt is filtered
        // out.
        listed.sort();
        QCOMPARE(listed, (QStringList{QStringLiteral("UPPER.CGM"), QStringLiteral("lower.cgm")}));
        QCOMPARE(window->GraphWindowCount(), 0);
    }

    // Open starts in Data with "*.CGM" in the name field; every file dialog offers Data in its
    // side bar.
    void fileDialogsStartInDataAndOfferItInTheirSideBar() {
        auto window = Start();
        // A charging channel opens a graph window, which Save, Save image and Export need in order
        // to be enabled.
        Report(window->Tracker(), 0, kCharge);
        const QUrl data = QUrl::fromLocalFile(QString::fromStdString(dir_->File("Data").string()));
        // Triggers one command and reads the name field, folder and side bar from a timer firing
        // inside the modal dialog, then rejects it. With a null nameField only the side bar is
        // checked. Data must be the side bar's first entry and must appear in it once.
        const auto look = [&](const char* command, const char* nameField) {
            QString name;
            QString folder;
            QList<QUrl> sidebar;
            QTimer::singleShot(0, window.get(), [&] {
                auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog != nullptr);
                name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
                folder = dialog->directory().absolutePath();
                sidebar = dialog->sidebarUrls();
                dialog->reject();
            });
            window->findChild<QAction*>(QString::fromLatin1(command))->trigger();
            if (nameField != nullptr) {
                QCOMPARE(name, QString::fromLatin1(nameField));
                QCOMPARE(QUrl::fromLocalFile(folder), data);
            }
            QVERIFY(!sidebar.isEmpty());
            QCOMPARE(sidebar.front(), data);
            QCOMPARE(sidebar.count(data), 1);
        };
        look("mopen", "*.CGM");
        look("msave", nullptr);
        look("mbmp", nullptr);
        look("mexport", nullptr);
        // Every dialog was rejected, so the live window is still the only one.
        QCOMPARE(window->GraphWindowCount(), 1);
    }

    void unwritableValuesFileShowsTheMessageAndGoesOnWithDefaults() {
        MessageCatcher messages;
        std::unique_ptr<Tmf> window;
        {
            // Writes are refused only while the window is constructed, which is when Values.ini
            // would be created.
            const test::RefusedWrites refused;
            window = Start();
        }
        // QTRY_COMPARE is used because the message may appear after the constructor returns.
        QTRY_COMPARE(messages.Texts.size(), 1);
        QVERIFY(!messages.Texts.front().isEmpty());
        QCOMPARE(window->Limits(), kDefaultLimitSettings);
        QVERIFY(window->isVisible());
    }

    void aRunOpensAWindowThatRefusesToCloseWhileItRecords() {
        auto window = Start();
        RunTracker& tracker = window->Tracker();
        Report(tracker, 0, kCharge);
        QCOMPARE(window->GraphWindowCount(), 1);
        TTMDIForm* form = FormAt(*window, 0);
        QVERIFY(form->windowTitle().endsWith(QStringLiteral(" (>> Live <<)")));
        QVERIFY(AllEnabled(*window, true));
        // Each call of the graph timer records one sample into the live document.
        tracker.GrapMainTimerTimer();
        tracker.GrapMainTimerTimer();
        QCOMPARE(form->Model().Document().Header.SampleCount, 2);

        MessageCatcher messages;
        // Closing the window while it records is refused with a message box. The 60-ms wait is
        // longer than the two 10-ms ticks after which an accepted close would have removed the
        // window, and recording goes on into the same document.
        window->DocumentArea().subWindowList().front()->close();
        QTRY_COMPARE(messages.Texts, QStringList{QStringLiteral("Is runing...")});
        QTest::qWait(60);
        QCOMPARE(window->GraphWindowCount(), 1);
        tracker.GrapMainTimerTimer();
        QCOMPARE(form->Model().Document().Header.SampleCount, 3);

        // The run ends; the same close request now hands it to the release queue.
        Report(tracker, 0, kIdle);
        QVERIFY(form->windowTitle().endsWith(QStringLiteral("[ END ]")));
        window->DocumentArea().subWindowList().front()->close();
        QCOMPARE(window->GraphWindowCount(), 1);  // not at once: two 10-ms ticks later
        QTRY_COMPARE(window->GraphWindowCount(), 0);
        QVERIFY(AllEnabled(*window, false));
        // Only the first, refused close showed a message.
        QCOMPARE(messages.Texts.size(), 1);
    }

    void theReceiveLampBlinksAndItsTimerWakesOnlyWhereSomethingChanges() {
        qputenv("VOLTARIS_PORTS", "");
        Tmf window(dir_->Path() / "");
        // The link form shares the window's decoder, tracker and receive-lamp countdown.
        // AttachLink connects it to the window before the window is shown.
        TComPortF link(window.Decoder(), window.Tracker(), window.RxLedCountdown());
        window.AttachLink(link);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* lamp = window.findChild<Lamp*>(QStringLiteral("cLink"));
        QVERIFY(lamp != nullptr);
        // Waiting for the start-up blink to end keeps it out of the watches below.
        QTRY_COMPARE(window.RxLedCountdown(), 0);  // the start-up blink
        const QList<QColor> blink = {ToQColor(kRxLedYellow), ToQColor(kRxLedGreen),
                                     ToQColor(kRxLedGrey)};

        // A receive event as the scanner reports it: 52 ticks of yellow, green and grey, for
        // which the timer wakes at the yellow, the green, the re-arm level and the grey.
        {
            RxLampWatch watch(window, *lamp);
            // Setting the countdown to the scanner's start value and emitting Received is what a
            // received frame does. Leaving the block destroys the watch, which stops its timer and
            // removes its filter before the next part.
            window.RxLedCountdown() = FrameScanner::kRxLedBlinkStart;
            Q_EMIT link.Received();
            QTRY_COMPARE(watch.Colours(), blink);
            QCOMPARE(window.RxLedCountdown(), 0);
            QVERIFY2(watch.Wakes <= 4, qPrintable(QString::number(watch.Wakes)));
        }

        // A window closed in the middle of a blink: the lamp's count catches up on the ticks
        // slept so far, the window goes two ticks later, long before the green.
        Report(window.Tracker(), 0, kCharge);
        // One sample and then idle: the run is over, so the close below is accepted.
        window.Tracker().GrapMainTimerTimer();
        Report(window.Tracker(), 0, kIdle);
        {
            RxLampWatch watch(window, *lamp);
            window.RxLedCountdown() = FrameScanner::kRxLedBlinkStart;
            Q_EMIT link.Received();
            QTest::qWait(100);
            window.DocumentArea().subWindowList().front()->close();
            // A countdown just below the start value would mean the ticks slept through were lost.
            // Above 20 the blink is still well before its green.
            QVERIFY2(window.RxLedCountdown() < FrameScanner::kRxLedBlinkStart - 1 &&
                         window.RxLedCountdown() > 20,
                     qPrintable(QString::number(window.RxLedCountdown())));
            QTRY_COMPARE(watch.Colours(), blink);
            QCOMPARE(window.RxLedCountdown(), 0);
            // Changes[0] is the yellow and Changes[1] the green; by the green the closed window
            // was already gone.
            QCOMPARE(watch.Changes[1].Windows, 0);
        }
    }

    void closingOneOfTwoWindowsLeavesTheCommandsOn() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        Report(window->Tracker(), 1, kCharge);
        QCOMPARE(window->GraphWindowCount(), 2);
        window->Tracker().GrapMainTimerTimer();
        // Only the second channel's run ends, so only its window can close.
        Report(window->Tracker(), 1, kIdle);
        // Channel 2's window is the second one.
        window->DocumentArea().subWindowList().at(1)->close();
        QTRY_COMPARE(window->GraphWindowCount(), 1);
        QVERIFY(AllEnabled(*window, true));
    }

    void titleEditorTakesEnterAndDropsEscape() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        TTMDIForm* form = FormAt(*window, 0);
        const QString before = form->Chart().Title();
        // Cleared so the test can tell whether the editor marks the document modified.
        form->Model().Document().Modified = kFlagOff;

        // The editor opens on the active window, the only one here, prefilled with the current
        // title and limited to 62 characters.
        window->btnTitleEditClick();
        auto* edit = form->findChild<QLineEdit*>(QStringLiteral("TitleEdit"));
        QTRY_VERIFY(edit->isVisible());
        QCOMPARE(edit->text(), before);
        QCOMPARE(edit->maxLength(), 62);
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Pack 7"));
        // Escape hides the editor and leaves the title and the modified flag as they were.
        QTest::keyClick(edit, Qt::Key_Escape);
        QVERIFY(!edit->isVisible());
        QCOMPARE(form->Chart().Title(), before);
        QCOMPARE(form->Model().Document().Modified, kFlagOff);

        window->btnTitleEditClick();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("Pack 7"));
        // Return writes the title into both the chart and the run header and marks the document
        // modified.
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(!edit->isVisible());
        QCOMPARE(form->Chart().Title(), QStringLiteral("Pack 7"));
        QCOMPARE(QString::fromStdString(std::string(TitleText(form->Model().Document().Header))),
                 QStringLiteral("Pack 7"));
        QCOMPARE(form->Model().Document().Modified, kFlagOn);
        // Only what a run file can store is taken, as it is typed: no '?' in its place.
        window->btnTitleEditClick();
        edit->selectAll();
        // Each character goes in as its own key press carrying text, so the editor's filter judges
        // them one by one. Ω and ✓ are dropped, € and ü are kept, and nothing is put in place of a
        // dropped character.
        for (const QChar c : QStringLiteral("Pack \u03a9 8 \u20ac\u00fc\u2713")) {
            QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &typed);
        }
        QCOMPARE(edit->text(), QStringLiteral("Pack  8 \u20ac\u00fc"));
        // ... and the editor says why a character did not appear, until the next edit.
        auto* note = form->findChild<QLabel*>(QStringLiteral("TitleNote"));
        QVERIFY(note != nullptr);
        QVERIFY(note->isVisible());
        // The note names the last refused character together with its code point.
        QCOMPARE(note->text(), QStringLiteral("A run file cannot store \u2713 (U+2713)"));
        // Any accepted edit clears the note.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QCOMPARE(note->text(), QString());
        QApplication::clipboard()->setText(QStringLiteral("Pack \u03a9"));
        // A paste holding a character the file cannot store is refused whole. Not even the "Pack "
        // before the Ω is inserted, and the note names the Ω.
        edit->paste();
        QCOMPARE(edit->text(), QStringLiteral("Pack  8 \u20ac\u00fcx"));
        QCOMPARE(note->text(), QStringLiteral("A run file cannot store \u03a9 (U+03A9)"));
        QTest::keyClick(edit, Qt::Key_Escape);
        // Reopening the editor starts with an empty note.
        window->btnTitleEditClick();
        QCOMPARE(note->text(), QString());
        QTest::keyClick(edit, Qt::Key_Escape);
        // The caption is not the title.
        QVERIFY(form->windowTitle().endsWith(QStringLiteral(" (>> Live <<)")));
    }

    void voltageLimitButtonTwiceLeavesTheLineOffAfterTwoRefills() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        TTMDIForm* form = FormAt(*window, 0);
        window->Tracker().GrapMainTimerTimer();  // SetLimits shows the button with its hint
        auto* rlb = form->findChild<QToolButton*>(QStringLiteral("rlb"));
        QVERIFY(rlb->isVisible());
        QCOMPARE(rlb->toolTip(), QStringLiteral("1260"));
        const CgmHeader& h = form->Model().Document().Header;
        const bool before = IsOn(h.VoltageLimitShown);
        // Each click flips VoltageLimitShown at once. The series follows through a refill, so
        // JoinRefills waits for both refills before the line's visibility is compared.
        QTest::mouseClick(rlb, Qt::LeftButton);
        QCOMPARE(IsOn(h.VoltageLimitShown), !before);
        QTest::mouseClick(rlb, Qt::LeftButton);
        form->Model().JoinRefills();
        QCOMPARE(IsOn(h.VoltageLimitShown), before);
        QCOMPARE(form->Model().Series(SeriesKind::MaxLineVoltage).Visible(), before);
    }

    void viewCommandsFollowTheActiveWindow() {
        auto window = Start();
        auto* mvoltage = window->findChild<QAction*>(QStringLiteral("mvoltage"));
        auto* btnVoltage = window->findChild<QAction*>(QStringLiteral("btnVoltage"));
        // Without a window nothing happens.
        window->RunView(ViewCommand::Voltage);
        Report(window->Tracker(), 0, kCharge);
        TTMDIForm* form = FormAt(*window, 0);
        // A new window shows the voltage curve, and the menu item's check mark reflects that.
        QVERIFY(mvoltage->isChecked());
        // The toolbar action and the menu item drive the same flag: one turns it off and the other
        // back on. The header flag, the series and the check mark all follow.
        btnVoltage->trigger();
        QVERIFY(!IsOn(form->Model().Document().Header.VoltageVisible));
        QVERIFY(!form->Model().Series(SeriesKind::Voltage).Visible());
        QVERIFY(!mvoltage->isChecked());
        mvoltage->trigger();
        QVERIFY(IsOn(form->Model().Document().Header.VoltageVisible));
        QVERIFY(mvoltage->isChecked());
        // Any key reaching the main window toggles the cursor of the active window.
        QTest::keyClick(window.get(), Qt::Key_Space);
        QVERIFY(IsOn(form->Model().Document().Header.CursorOn));
    }

    void savedRunOpensAgainWithItsCurvesAndTitle() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        for (int i = 0; i < 3; ++i) {
            window->Tracker().GrapMainTimerTimer();
        }
        TTMDIForm* live = FormAt(*window, 0);
        const QString path = QString::fromStdString(dir_->File("Data/run.CGM").string());
        std::filesystem::create_directories(dir_->File("Data"));
        // Saving titles the window with the file's path.
        QVERIFY(window->SaveRunFile(*live, path));
        QCOMPARE(live->windowTitle(), path);

        // Not a run file: nothing opens, no message.
        WriteText(dir_->File("other.CGM"), "not a run");
        // A file that is not a run file is refused and opens no window.
        QVERIFY(!window->OpenRunFile(QString::fromStdString(dir_->File("other.CGM").string())));
        QCOMPARE(window->GraphWindowCount(), 1);

        QVERIFY(window->OpenRunFile(path));
        QCOMPARE(window->GraphWindowCount(), 2);
        TTMDIForm* opened = FormAt(*window, 1);
        // The opened window fills its series in the background; JoinRefills waits for that before
        // the points are counted.
        opened->Model().JoinRefills();
        QCOMPARE(opened->windowTitle(), path);
        QCOMPARE(opened->Chart().Title(), live->Chart().Title());
        QCOMPARE(opened->Model().Series(SeriesKind::Voltage).PointCount(), 3U);
        QVERIFY(opened->Model().Series(SeriesKind::Voltage).Visible());
        QCOMPARE(opened->Model().Document().Modified, kFlagOff);
        // Nothing records into a window opened from a file.
        window->Tracker().GrapMainTimerTimer();
        QCOMPARE(opened->Model().Document().Header.SampleCount, 3);
    }

    // A run file whose header no recording writes is refused as every reader of run files
    // refuses it: no window, and "File Error" with the reason.
    void damagedRunFileIsRefusedWithFileError() {
        auto window = Start();
        GraphDocument recorded;
        recorded.Header.Mode = kCharge;
        for (int k = 0; k < 3; ++k) {
            // Three empty samples make an image any reader accepts. Each case then breaks one
            // header field in a copy of it.
            QVERIFY(AppendSampleNode(recorded, SampleValues{}) != nullptr);
            ++recorded.Header.SampleCount;
        }
        const std::vector<std::uint8_t> sound = BuildRunFileImage(recorded);
        struct Case {
            const char* Name;
            std::size_t At;
            std::int32_t Value;
            const char* Reason;
        };
        for (const Case c :
             {Case{"mode", cgm_offset::kMode, 226, "mode 226"},
              Case{"count", cgm_offset::kSampleCount, 28801, "sample count 28801"}}) {
            std::vector<std::uint8_t> bytes = sound;
            // The mode is a single byte, while the sample count is written as a 32-bit field with
            // WriteLe32.
            if (c.At == cgm_offset::kMode) {
                bytes[c.At] = static_cast<std::uint8_t>(c.Value);
            } else {
                WriteLe32(bytes, c.At, c.Value);
            }
            const std::filesystem::path file = dir_->File("damaged.CGM");
            WriteText(file, std::string(bytes.begin(), bytes.end()));
            MessageCatcher messages;
            QVERIFY2(!window->OpenRunFile(QString::fromStdString(file.string())), c.Name);
            QCOMPARE(window->GraphWindowCount(), 0);
            // The box is titled "File Error", and its detail text must carry the reason with the
            // bad value.
            QTRY_COMPARE(messages.Texts, QStringList{QStringLiteral("File Error")});
            QVERIFY2(messages.Details.front().contains(QString::fromLatin1(c.Reason)),
                     qPrintable(messages.Details.front()));
        }
    }

    void failedSaveShowsThePlatformMessage() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        MessageCatcher messages;
        const std::filesystem::path target = dir_->File("full.CGM");
        {
            // Writes are refused only around the save, so the window itself is unaffected. The
            // message must name the target file.
            const test::RefusedWrites refused;
            QVERIFY(
                !window->SaveRunFile(*FormAt(*window, 0), QString::fromStdString(target.string())));
        }
        QTRY_COMPARE(messages.Texts.size(), 1);
        QVERIFY(messages.Texts.front().contains(QStringLiteral("full.CGM")));
    }

    void graphCursorFeedsTheReadoutOnlyWhileRunIsOff() {
        auto window = Start();
        RunTracker& tracker = window->Tracker();
        Report(tracker, 0, kCharge);
        // Six samples give the chart points to hover over. The live duration is read after the
        // refill and a short wait, and it must differ from the 00:03 the cursor will show.
        for (int i = 0; i < 6; ++i) {
            tracker.GrapMainTimerTimer();
        }
        TTMDIForm* form = FormAt(*window, 0);
        form->Model().JoinRefills();
        QTest::qWait(50);
        auto* duration = window->findChild<QLabel*>(QStringLiteral("glDuration"));
        const QString live = duration->text();
        QVERIFY(live != QStringLiteral("00:03"));
        const PlotFrame frame = form->Chart().Frame();
        // Three x-steps from the plot's left edge, rounded to a pixel, at half the plot's height.
        // There the cursor's time label reads 00:03, while the readout's duration keeps its live
        // text.
        const QPoint atThird(frame.Plot.Left + static_cast<int>(3 * frame.XStep() + 0.5),
                             frame.Plot.Top + frame.Plot.Height / 2);
        QTest::mouseMove(&form->Chart(), atThird);
        QTRY_COMPARE(form->findChild<QLabel*>(QStringLiteral("ccTime"))->text(),
                     QStringLiteral("00:03"));
        QCOMPARE(duration->text(), live);

        // A left press with Ctrl on RUN, then the release, turns RUN off. From then on the
        // cursor's values feed the main readout, duration and status included. The mouse moves one
        // more pixel so that a new move event arrives.
        tracker.RunBtnMouseDown(MouseButton::Left, true);  // with Ctrl: RUN off
        tracker.RunBtnMouseUp(MouseButton::Left);
        QVERIFY(!tracker.RunEnabled());
        QTest::mouseMove(&form->Chart(), atThird + QPoint(1, 0));
        QTRY_COMPARE(duration->text(), QStringLiteral("00:03"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lbStatus"))->text(),
                 QStringLiteral("Charge"));
    }

    void singleChannelChargerHidesTheSecondChannel() {
        auto window = Start();
        auto* fm4 = window->findChild<QWidget*>(QStringLiteral("fm4"));
        auto* fm6 = window->findChild<QWidget*>(QStringLiteral("fm6"));
        // fm4 and fm6 belong to the second channel and are hidden and shown together.
        window->Tracker().ShowChannel2(false);
        QVERIFY(fm4->isHidden());
        QVERIFY(fm6->isHidden());
        window->Tracker().ShowChannel2(true);
        QVERIFY(!fm4->isHidden());
        QVERIFY(!fm6->isHidden());
    }

    // New windows (two runs, the runs after a reconnect, runs opened from files) open wholly
    // inside the document area; Cascade keeps each at least its minimum size; the Window menu
    // lists them and activates the one picked.
    void graphWindowsOpenInViewAndTheWindowMenuListsThem() {
        auto window = Start();
        RunTracker& tracker = window->Tracker();
        QMdiArea& area = window->DocumentArea();
        // Returns true when every sub-window lies wholly within the area's viewport. A window
        // outside it is logged with both rects.
        const auto allInside = [&area] {
            const QRect view = area.viewport()->rect();
            for (const QMdiSubWindow* sub : area.subWindowList()) {
                if (!view.contains(sub->geometry())) {
                    qWarning() << sub->windowTitle() << sub->geometry() << "outside" << view;
                    return false;
                }
            }
            return true;
        };
        Report(tracker, 0, kCharge);
        Report(tracker, 1, kCharge);
        tracker.GrapMainTimerTimer();
        QCOMPARE(window->GraphWindowCount(), 2);
        QVERIFY(allInside());
        // Once the link is lost, the next reports start new runs, so the same two channels open
        // two more windows.
        tracker.LinkLost();
        Report(tracker, 0, kCharge);
        Report(tracker, 1, kCharge);
        tracker.GrapMainTimerTimer();
        QCOMPARE(window->GraphWindowCount(), 4);
        QVERIFY(allInside());
        const QString path = QString::fromStdString(dir_->File("Data/run.CGM").string());
        std::filesystem::create_directories(dir_->File("Data"));
        // Saving the first window and opening the file twice adds two file windows, six in all.
        QVERIFY(window->SaveRunFile(*FormAt(*window, 0), path));
        QVERIFY(window->OpenRunFile(path));
        QVERIFY(window->OpenRunFile(path));
        QCOMPARE(window->GraphWindowCount(), 6);
        QVERIFY(allInside());
        // The newest is in front.
        QCOMPARE(area.subWindowList(QMdiArea::StackingOrder).last(), area.subWindowList().last());
        QCOMPARE(FormAt(*window, 0)->sizeHint(),
                 QSize(kGraphWindowSize.Width, kGraphWindowSize.Height));

        window->findChild<QAction*>(QStringLiteral("mcascade"))->trigger();
        for (const QMdiSubWindow* sub : area.subWindowList()) {
            QVERIFY2(sub->width() >= kGraphWindowMinimum.Width, qPrintable(sub->windowTitle()));
            QVERIFY2(sub->height() >= kGraphWindowMinimum.Height, qPrintable(sub->windowTitle()));
        }
        QVERIFY(allInside());

        // A window dragged partly out of the area can be scrolled back.
        area.subWindowList().first()->move(area.viewport()->width() - 50, 0);
        QTRY_VERIFY(area.horizontalScrollBar()->isVisible());

        auto* menu = window->findChild<QMenu*>(QStringLiteral("WindowMenu"));
        QVERIFY(menu != nullptr);
        // The menu's own commands come first. aboutToShow appends a separator and one entry per
        // window after them, numbered with & accelerators, with the active window checked.
        const auto commands = menu->actions().size();
        Q_EMIT menu->aboutToShow();
        QList<QAction*> listed = menu->actions().mid(commands);
        QCOMPARE(listed.size(), 7);  // a separator, then the six windows
        QVERIFY(listed.front()->isSeparator());
        QVERIFY(listed[1]->text().startsWith(QStringLiteral("&1 ")));
        QVERIFY(listed[1]->text().endsWith(area.subWindowList()[0]->windowTitle()));
        QVERIFY(listed[6]->isChecked());
        // The third entry stands for the second window. Triggering it activates that window, and
        // the next listing moves the check mark to it.
        listed[2]->trigger();
        QCOMPARE(area.activeSubWindow(), area.subWindowList()[1]);
        Q_EMIT menu->aboutToShow();  // listed again, not twice
        listed = menu->actions().mid(commands);
        QCOMPARE(listed.size(), 7);
        QVERIFY(listed[2]->isChecked());
        QVERIFY(!listed[6]->isChecked());
    }

    // Dozens of windows keep the Window menu one short column: nine of them, the one in front
    // among them, and "More Windows..." with a list of all.
    void aLongWindowListEndsInMoreWindows() {
        auto window = Start();
        QMdiArea& area = window->DocumentArea();
        Report(window->Tracker(), 0, kCharge);
        window->Tracker().GrapMainTimerTimer();
        const QString path = QString::fromStdString(dir_->File("Data/run.CGM").string());
        std::filesystem::create_directories(dir_->File("Data"));
        QVERIFY(window->SaveRunFile(*FormAt(*window, 0), path));
        // The first window is live; the rest are opened from the same file until there are twelve.
        while (window->GraphWindowCount() < 12) {
            QVERIFY(window->OpenRunFile(path));
        }
        auto* menu = window->findChild<QMenu*>(QStringLiteral("WindowMenu"));
        const auto commands = menu->actions().size();
        Q_EMIT menu->aboutToShow();
        const QList<QAction*> listed = menu->actions().mid(commands);
        // Only nine windows are listed, and the active, newest one keeps ninth place among them.
        QCOMPARE(listed.size(), 11);  // a separator, nine windows, "More Windows..."
        QVERIFY(listed[9]->text().startsWith(QStringLiteral("&9 ")));
        QVERIFY(listed[9]->isChecked());  // the newest, in front, in the ninth place
        QCOMPARE(listed[10]->text(), QStringLiteral("More Windows..."));

        // More Windows... opens a dialog listing all twelve, with the active one selected. Return
        // on a row activates its window. The dialog is then deleted, not only hidden, since
        // findChild no longer finds it.
        listed[10]->trigger();
        auto* dialog = window->findChild<QDialog*>(QStringLiteral("WindowListDialog"));
        QVERIFY(dialog != nullptr);
        QTRY_VERIFY(dialog->isVisible());
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("WindowList"));
        QCOMPARE(list->count(), 12);
        QCOMPARE(list->currentRow(), 11);
        QCOMPARE(list->item(3)->text(), area.subWindowList()[3]->windowTitle());
        list->setCurrentRow(3);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(area.activeSubWindow(), area.subWindowList()[3]);
        QTRY_VERIFY(window->findChild<QDialog*>(QStringLiteral("WindowListDialog")) == nullptr);
    }

    // Tile lays four windows out one above the other, in their order, none below its minimum;
    // the area scrolls to the ones below.
    void tileKeepsEveryWindowAtLeastItsMinimum() {
        auto window = Start();
        RunTracker& tracker = window->Tracker();
        // Each round opens two live windows and then drops the link, so the next round's reports
        // open two new ones: four in all.
        for (int round = 0; round < 2; ++round) {
            Report(tracker, 0, kCharge);
            Report(tracker, 1, kCharge);
            tracker.GrapMainTimerTimer();
            tracker.LinkLost();
        }
        QMdiArea& area = window->DocumentArea();
        QCOMPARE(window->GraphWindowCount(), 4);
        window->findChild<QAction*>(QStringLiteral("mtile"))->trigger();
        const QList<QMdiSubWindow*> windows = area.subWindowList();
        int top = windows.front()->geometry().top();
        for (const QMdiSubWindow* sub : windows) {
            QVERIFY2(sub->width() >= kGraphWindowMinimum.Width, qPrintable(sub->windowTitle()));
            QVERIFY2(sub->height() >= kGraphWindowMinimum.Height, qPrintable(sub->windowTitle()));
            QCOMPARE(sub->geometry().top(), top);
            // QRect's bottom is the last pixel row, so the next top is one below it: the windows
            // touch without overlapping.
            top = sub->geometry().bottom() + 1;
        }
        // Four windows at minimum height are taller than the area, so it scrolls vertically; the
        // strips fit its width, so no horizontal bar appears.
        QTRY_VERIFY(area.verticalScrollBar()->isVisible());
        QVERIFY(!area.horizontalScrollBar()->isVisible());
    }

    // A laptop's screen (1366 x 768, see main()) is lower than the design's 1023 x 766 with a
    // frame: the window opens on it, as wide as designed and lower. Its place and maximised
    // state come back at the next start; a damaged file gives the default.
    void opensOnTheScreenAndRemembersItsPlace() {
        const QRect moved(40, 50, 1100, 500);
        QRect screen;
        const auto onScreen = [&screen](const Tmf& window) {
            if (!screen.contains(window.frameGeometry())) {
                qWarning() << window.frameGeometry() << "outside" << screen;
                return false;
            }
            return true;
        };
        {
            // The design's width of 1023 fits on the 1366-wide screen, so it is kept. The window's
            // place is written to Window.ini when the window is destroyed at the end of this
            // block.
            auto window = Start();
            screen = window->screen()->availableGeometry();
            QVERIFY(onScreen(*window));
            QCOMPARE(window->width(), 1023);
            window->setGeometry(moved);
        }
        QVERIFY(std::filesystem::exists(dir_->File("Window.ini")));
        {
            // The second start restores the exact geometry. It is left maximised at destruction,
            // so the third start opens maximised, with the moved rect as its normal geometry.
            auto window = Start();
            QCOMPARE(window->geometry(), moved);
            window->showMaximized();
            QTRY_VERIFY(window->isMaximized());
        }
        {
            auto window = Start();
            QVERIFY(window->isMaximized());
            QCOMPARE(window->normalGeometry(), moved);
        }
        // Each damaged file gives the default: not maximised, the design's width, and the frame
        // centred on the available area. The check allows one pixel, since centring an odd
        // difference leaves half a pixel over.
        for (const char* damaged : {"[MainWindow]\nLeft=oops\n", "\x01\x02\x03",
                                    "[MainWindow]\nLeft=0\nTop=0\nWidth=-5\nHeight=9\n"}) {
            WriteText(dir_->File("Window.ini"), damaged);
            auto window = Start();
            QVERIFY(!window->isMaximized());
            QVERIFY(onScreen(*window));
            QCOMPARE(window->width(), 1023);
            QVERIFY(std::abs(window->frameGeometry().center().x() - screen.center().x()) <= 1);
        }
    }

    // A second start of the program brings the running window forward, out of the task bar.
    void bringToFrontShowsAMinimisedOrHiddenWindow() {
        auto window = Start();
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        // BringToFront both restores a minimised window and shows a hidden one.
        window->BringToFront();
        QVERIFY(!window->isMinimized());
        QVERIFY(window->isVisible());
        window->hide();
        window->BringToFront();
        QVERIFY(window->isVisible());
    }

    // The commands carry the keys every desktop program gives them, shown in the menus. A
    // shortcut runs its command and leaves the cross-hair alone, also while its command is off;
    // any other key still toggles the cross-hair.
    void shortcutsRunTheirCommandsAndLeaveTheCursorAlone() {
        auto window = Start();
        const std::pair<const char*, QKeySequence> expected[] = {
            {"mopen", QKeySequence(QStringLiteral("Ctrl+O"))},
            {"msave", QKeySequence(QStringLiteral("Ctrl+S"))},
            {"mprint", QKeySequence(QStringLiteral("Ctrl+P"))},
            {"mexport", QKeySequence(QStringLiteral("Ctrl+E"))},
            {"mclipboard", QKeySequence(QStringLiteral("Ctrl+C"))},
            {"mexit", QKeySequence(QStringLiteral("Ctrl+Q"))},
            {"muserguid", QKeySequence(QStringLiteral("F1"))},
            {"mlibrary", QKeySequence(QStringLiteral("Ctrl+L"))},
        };
        for (const auto& [name, keys] : expected) {
            auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
            QVERIFY(action != nullptr);
            QCOMPARE(action->shortcut(), keys);
            // An action with associated objects has been added to a widget, here a menu.
            QVERIFY2(!action->associatedObjects().isEmpty(), name);  // in a menu
        }

        Report(window->Tracker(), 0, kCharge);
        for (int i = 0; i < 3; ++i) {
            window->Tracker().GrapMainTimerTimer();
        }
        TTMDIForm* form = FormAt(*window, 0);
        const auto cursorOn = [form] { return IsOn(form->Model().Document().Header.CursorOn); };
        const bool before = cursorOn();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QApplication::clipboard()->clear();
        // Ctrl+C copies the chart to the clipboard as an image and leaves the cursor alone.
        QTest::keyClick(window.get(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!QApplication::clipboard()->image().isNull());
        QCOMPARE(cursorOn(), before);
        // With the graph commands disabled, Ctrl+S does nothing, yet it is still not taken as a
        // cursor toggle; a plain S is.
        window->EnableGraphCommands(false);
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(cursorOn(), before);
        QTest::keyClick(window.get(), Qt::Key_S);
        QCOMPARE(cursorOn(), !before);
    }

    // With RUN off the next drawing of the outline, a repaint too, shows no highlight.
    void theOutlineLosesItsHighlightAtTheNextRepaintWithRunOff() {
        ColorScheme scheme;
        // Two distinct user colours are saved before start-up, so the highlight and the frame can
        // be told apart by a pixel. An empty result means the save succeeded.
        scheme.Set(kGuageBackground, {10, 20, 30});
        scheme.Set(kSelectChannel, {200, 100, 0});
        QVERIFY(!SaveUserColors(scheme, dir_->File("UserColor.dat")).has_value());
        auto window = Start();
        QWidget& canvas = *window->findChild<QWidget*>(QStringLiteral("SCanvas"));
        const QColor highlight = ToQColor(window->Colors().Get(kSelectChannel));
        const QColor frame = ToQColor(window->Colors().Get(kGuageBackground));
        QVERIFY(highlight != frame);
        // grab renders the canvas afresh, so each read reflects a new repaint. The pixel at (500,
        // 3) lies on the outline.
        QCOMPARE(canvas.grab().toImage().pixelColor(500, 3), highlight);
        window->Tracker().RunBtnMouseDown(MouseButton::Left, true);
        window->Tracker().RunBtnMouseUp(MouseButton::Left);
        QVERIFY(!window->Tracker().RunEnabled());
        QCOMPARE(canvas.grab().toImage().pixelColor(500, 3), frame);
    }

    // The run library's Compare and Pack history open their windows over the chosen files.
    void theLibrarysCompareAndPackHistoryOpenTheirWindows() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        for (int i = 0; i < 3; ++i) {
            window->Tracker().GrapMainTimerTimer();
        }
        std::filesystem::create_directories(dir_->File("Data"));
        QStringList files;
        for (const char* name : {"Data/a.CGM", "Data/b.CGM"}) {
            files.push_back(QString::fromStdString(dir_->File(name).string()));
            QVERIFY(window->SaveRunFile(*FormAt(*window, 0), files.back()));
        }
        // Both files hold the same three-sample run. The compare window opens as a separate
        // top-level window holding both runs.
        window->CompareRuns(files);
        auto* compare = window->findChild<CompareWindow*>();
        QVERIFY(compare != nullptr);
        QVERIFY(compare->isWindow());
        QCOMPARE(compare->Chart().Runs().size(), 2U);
        window->ShowPackHistory(QStringLiteral("Pack A"), files);
        auto* history = window->findChild<PackHistoryWindow*>();
        QVERIFY(history != nullptr);
        QVERIFY(history->isWindow());
    }

    // A run opened from the library comes forward: the main window above the library, the new
    // graph window in front of the one open before.
    void aRunOpenedFromTheLibraryComesForward() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        window->Tracker().GrapMainTimerTimer();
        std::filesystem::create_directories(dir_->File("Data"));
        const QString file = QString::fromStdString(dir_->File("Data/a.CGM").string());
        QVERIFY(window->SaveRunFile(*FormAt(*window, 0), file));
        // Opening the library makes it the active window. Opening a run from it must bring the
        // main window back above the library and make the newest sub-window the active one.
        window->mlibraryClick();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window->LibraryWindow()));
        QVERIFY(window->OpenLibraryRun(file));
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window.get()));
        const QList<QMdiSubWindow*> subs =
            window->DocumentArea().subWindowList(QMdiArea::CreationOrder);
        QCOMPARE(subs.size(), 2);
        QCOMPARE(window->DocumentArea().activeSubWindow(), subs.back());
    }

    // A modifier pressed alone is no key press: Ctrl+click on RUN leaves the cursor alone.
    void aBareModifierDoesNotToggleTheCursor() {
        auto window = Start();
        Report(window->Tracker(), 0, kCharge);
        TTMDIForm* form = FormAt(*window, 0);
        const auto cursorOn = [form] { return IsOn(form->Model().Document().Header.CursorOn); };
        const bool before = cursorOn();
        // Each modifier is sent as a bare key press, as a Ctrl+click on RUN produces. None may
        // toggle the cursor, while an ordinary key does.
        for (const Qt::Key key : {Qt::Key_Control, Qt::Key_Shift, Qt::Key_Alt, Qt::Key_Meta}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(window.get(), &press);
            QCOMPARE(cursorOn(), before);
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier);
        QApplication::sendEvent(window.get(), &press);
        QCOMPARE(cursorOn(), !before);
    }
};

}  // namespace

// The tests run on an offscreen screen of a laptop's size, whose windows have frames.
int main(int argc, char* argv[]) {
    // The screen description goes into a temporary folder that lives until the tests end. If the
    // folder or the file cannot be made, the run ends with 2.
    QTemporaryDir config;
    if (!config.isValid()) {
        return 2;
    }
    const QString screen = config.filePath(QStringLiteral("screen.json"));
    {
        QFile file(screen);
        if (!file.open(QIODevice::WriteOnly)) {
            return 2;
        }
        // Describes one 1366 × 768 screen at 96 dpi with window frame margins, so frames and the
        // available area behave as on a laptop.
        file.write(R"({"windowFrameMargins": true, "screens": [{"name": "Laptop",)"
                   R"( "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96,)"
                   R"( "logicalBaseDpi": 96, "dpr": 1}]})");
    }
    // The platform is chosen when QApplication is constructed, so the variable must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen).toLocal8Bit());
    QApplication app(argc, argv);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_window_test.moc"
