// The top panel offscreen: its groups where the layout puts them, the colour table applied to
// named elements, the readout fed from a run tracker in a German locale, the channel outline,
// and the clicks it reports.

#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "appearance/color_scheme.h"
#include "appearance/main_colors.h"
#include "common/battery_type_names.h"
#include "monitor/channel_outline.h"
#include "monitor/run_tracker.h"
#include "monitor/top_panel_layout.h"
#include "support/fake_windows.h"
#include "ui/common/qt_color.h"
#include "ui/monitor/level_bar.h"
#include "ui/monitor/needle_gauge.h"
#include "ui/monitor/top_panel.h"

using volt::ToQColor;

namespace {

// Finds the descendant with this objectName and type; findChild searches recursively, so controls
// inside group frames are found. A missing name or a wrong type gives null, and qFatal then stops
// the run rather than letting a test dereference it.
template <typename Widget = QWidget>
Widget* Child(const QWidget& panel, std::string_view name) {
    auto* child = panel.findChild<Widget*>(QString::fromLatin1(name.data(), name.size()));
    if (child == nullptr) {
        qFatal("no child named %s", std::string(name).c_str());
    }
    return child;
}

// Maps the layout's Left, Top, Width and Height onto QRect's x, y, width and height, so table
// bounds compare directly with widget geometry.
QRect ToQRect(const volt::Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// Every entry a colour of its own, so a wrong entry shows.
void FillScheme(volt::ColorScheme& colors) {
    // Entries run from 1 to kColorEntryCount; entry 3, for example, becomes red 18, green 3, blue
    // 252.
    for (int entry = 1; entry <= volt::kColorEntryCount; ++entry) {
        colors.Set(entry, {static_cast<std::uint8_t>(entry * 6), static_cast<std::uint8_t>(entry),
                           static_cast<std::uint8_t>(255 - entry)});
    }
}

QColor Entry(const volt::ColorScheme& colors, int entry) {
    return ToQColor(colors.Get(entry));
}

}  // namespace

// Qt Test runs init before and cleanup after each private slot, so every test gets a freshly built
// panel in the German locale and a freshly filled colour table.
class TopPanelTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void init();
    void cleanup();
    void groupsSitWhereTheLayoutPutsThem();
    void colourTableReachesEveryNamedElement();
    void readoutFollowsTheTrackerInTheUsersLocale();
    void instrumentsTellAssistiveTechnologyTheirNameAndValue();
    void cursorValuesGoToLiveOnPanel();
    void singleChannelChargerHidesChannelTwo();
    void outlineHighlightFollowsTheSelectedChannel();
    void clicksAreReported();

  private:
    volt::ColorScheme colors_;
    std::unique_ptr<volt::TopPanel> panel_;
};

void TopPanelTest::init() {
    // Set before the panel is built, so every number the panel formats uses a decimal comma, as in
    // 12,60 V; cleanup restores the C locale for whatever runs next.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FillScheme(colors_);
    panel_ = std::make_unique<volt::TopPanel>(colors_);
    // Only the height comes from the layout constant, which groupsSitWhereTheLayoutPutsThem
    // expects to be 145.
    panel_->resize(1023, volt::kTopPanelHeight);
}

void TopPanelTest::cleanup() {
    panel_.reset();
    QLocale::setDefault(QLocale::c());
}

void TopPanelTest::groupsSitWhereTheLayoutPutsThem() {
    const volt::TopPanel& panel = *panel_;
    QCOMPARE(panel.height(), 145);
    QCOMPARE(Child(panel, "SCanvas")->geometry(), QRect(1, 1, 1013, 144));
    QCOMPARE(Child(panel, "UserLogo")->geometry(), QRect(8, 8, 108, 72));
    QCOMPARE(Child(panel, "fm4")->geometry(), QRect(128, 85, 31, 53));
    QCOMPARE(Child(panel, "fm5")->geometry(), QRect(160, 8, 98, 70));
    QCOMPARE(Child(panel, "fm6")->geometry(), QRect(160, 84, 99, 54));
    QCOMPARE(Child(panel, "fm7")->geometry(), QRect(267, 8, 90, 130));
    QCOMPARE(Child(panel, "fm11")->geometry(), QRect(661, 8, 90, 130));
    QCOMPARE(Child(panel, "fm12")->geometry(), QRect(752, 8, 145, 130));
    QCOMPARE(Child(panel, "fm14")->geometry(), QRect(908, 8, 100, 130));
    // These four groups take their names and bounds from the layout constants, so each widget's
    // geometry must equal its table entry, converted with ToQRect.
    for (const volt::PanelGroup& group :
         {volt::kLinkGroup, volt::kRunGroup, volt::kChannel1Group, volt::kLiveOnGroup}) {
        QCOMPARE(Child(panel, group.Name)->geometry(), ToQRect(group.Bounds));
    }
    // For every gauge group, the frame sits at its table bounds and the gauge is the frame's
    // child. The numeric label is a child of the separate value panel. The title label is found as
    // tl plus the title index, e.g. tl12.
    for (const volt::GaugeGroup& g : volt::kGaugeGroups) {
        QCOMPARE(Child(panel, g.Group.Name)->geometry(), ToQRect(g.Group.Bounds));
        QCOMPARE(Child(panel, g.Gauge)->parentWidget(), Child(panel, g.Group.Name));
        QCOMPARE(Child(panel, g.Label)->parentWidget(), Child(panel, g.ValuePanel));
        const std::string title = "tl" + std::to_string(g.Group.TitleIndex);
        QCOMPARE(Child<QLabel>(panel, title)->text().toStdString(), std::string(g.Group.Title));
    }
    // The controls inside their groups.
    for (const auto* name : {"cLink", "RunBtn", "ch0bp", "ch1bp", "lbStatus0", "lbBatType0",
                             "lbStatus1", "lbBatType1", "lbStatus", "lbBatType"}) {
        // Each control must have a group frame, not the panel itself, as its parent; the name
        // doubles as the failure message.
        QVERIFY2(Child(panel, name)->parentWidget() != &panel, name);
    }
    QCOMPARE(Child<QLabel>(panel, "tl12")->text(), QStringLiteral("Individual Voltage"));
    QCOMPARE(Child<QLabel>(panel, "tl6")->text(), QStringLiteral("Battery Type"));
    QVERIFY(Child(panel, "LiveOnPanel")->isHidden());
}

void TopPanelTest::colourTableReachesEveryNamedElement() {
    panel_->ApplyMainColors();
    for (const volt::ColorAssignment& a : volt::kMainColorAssignments) {
        QWidget* element =
            a.Element == volt::kTopStripName ? panel_.get() : Child(*panel_, a.Element);
        const QColor expected = Entry(colors_, a.Entry);
        const QByteArray name(a.Element.data(), static_cast<qsizetype>(a.Element.size()));
        switch (a.Property) {
            case volt::ColorProperty::Background:
                // A LevelBar reports its background through BackgroundColor; every other element
                // must fill its background and carry the colour in the Window palette role.
                if (auto* bar = qobject_cast<volt::LevelBar*>(element)) {
                    QCOMPARE(bar->BackgroundColor(), expected);
                } else {
                    QVERIFY2(element->autoFillBackground(), name.constData());
                    QCOMPARE(element->palette().color(QPalette::Window), expected);
                }
                break;
            case volt::ColorProperty::GaugeFace:
                QVERIFY2(qobject_cast<volt::NeedleGauge*>(element) != nullptr, name.constData());
                QCOMPARE(qobject_cast<volt::NeedleGauge*>(element)->FaceColor(), expected);
                break;
            case volt::ColorProperty::TextColor:
                QCOMPARE(element->palette().color(QPalette::WindowText), expected);
                break;
            // No top-panel assignment uses these properties, so meeting one fails the test.
            case volt::ColorProperty::BoldFont:
            case volt::ColorProperty::SeriesColor:
                QFAIL("the top panel has no bold or series step");
        }
    }
    // glDuration lets its value panel show through; all six boxes show the same sunken frame.
    QVERIFY(!Child(*panel_, "glDuration")->autoFillBackground());
    // value5p is the reference: each other box must match it at the middle of the left edge, the
    // middle of the right edge and the middle of row 1, each point taken relative to its own image
    // size.
    const QImage time = Child(*panel_, "value5p")->grab().toImage();
    for (const char* box : {"value1p", "value2p", "value3p", "value4p", "value6p"}) {
        const QImage image = Child(*panel_, box)->grab().toImage();
        QCOMPARE(image.pixelColor(0, image.height() / 2), time.pixelColor(0, time.height() / 2));
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() / 2),
                 time.pixelColor(time.width() - 1, time.height() / 2));
        QCOMPARE(image.pixelColor(image.width() / 2, 1), time.pixelColor(time.width() / 2, 1));
    }

    // A trial colour stays on screen after the table changes, until the next apply.
    colors_.Set(volt::kGuageBackground, {1, 2, 3});
    // Changing the table alone leaves the gauge face as it was; only the next ApplyMainColors
    // shows the new entry on the gauge.
    QVERIFY(qobject_cast<volt::NeedleGauge*>(Child(*panel_, "ggVoltage"))->FaceColor() !=
            QColor(1, 2, 3));
    panel_->ApplyMainColors();
    QCOMPARE(qobject_cast<volt::NeedleGauge*>(Child(*panel_, "ggVoltage"))->FaceColor(),
             QColor(1, 2, 3));
}

void TopPanelTest::readoutFollowsTheTrackerInTheUsersLocale() {
    volt::test::FakeMonitorView view;
    volt::test::FakeClock clock;
    volt::BatteryTypeNames names;
    volt::RunTracker tracker(view, clock, names);
    view.Tracker = &tracker;
    // Channel 0's readings as the asserts below read them: 1260 shows as 12,60 V, 250 as 2,50 A,
    // 300 as 300 mAh and 1077 as 77 F.
    tracker.UpdateChannelStatus(0, 2, 2, 1260, 250, 300, 1077);
    tracker.UpdateChannelStatus(1, 3, 1, 0, 0, 0, 0);
    // SelectChannel(0) picks the channel whose values ShowChannelValues puts in the readout;
    // channel 1 shows up only in its own status box.
    tracker.SelectChannel(0);

    panel_->ShowChannelValues(tracker, names);
    QCOMPARE(Child<QLabel>(*panel_, "glVoltage")->text(), QStringLiteral("12,60 V"));
    QCOMPARE(Child<QLabel>(*panel_, "glCurrent")->text(), QStringLiteral("2,50 A"));
    QCOMPARE(Child<QLabel>(*panel_, "glCapacity")->text(), QStringLiteral("300 mAh"));
    QCOMPARE(Child<QLabel>(*panel_, "glTemperature")->text(), QStringLiteral("77 F"));
    QCOMPARE(Child<volt::NeedleGauge>(*panel_, "ggVoltage")->Look().Needle, 12.0);
    QCOMPARE(Child<volt::NeedleGauge>(*panel_, "ggCurrent")->Look().Scale, 2550);
    QCOMPARE(Child<QLabel>(*panel_, "lbStatus0")->text(), QStringLiteral("Charge"));
    QCOMPARE(Child<QLabel>(*panel_, "lbBatType0")->text(), QStringLiteral("LiFe(A123)"));
    QCOMPARE(Child(*panel_, "lbStatus0")->palette().color(QPalette::Window),
             QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(Child(*panel_, "lbStatus1")->palette().color(QPalette::Window),
             QColor(0xFF, 0x00, 0x00));
    QCOMPARE(panel_->Readout().Bars().LastType(), 2);

    panel_->ShowInputVoltage(1195);
    QCOMPARE(Child<QLabel>(*panel_, "glInputVoltage")->text(), QStringLiteral("11,95 V"));
    // 10800 seconds is 3 hours, shown as 3:00:00, and the time gauge's caption becomes 6h.
    panel_->ShowElapsedTime(10800);
    QCOMPARE(Child<QLabel>(*panel_, "glDuration")->text(), QStringLiteral("3:00:00"));
    QCOMPARE(Child<volt::NeedleGauge>(*panel_, "ggTime")->Look().Caption, std::string("6h"));

    // The array starts all zero, and cells[0] feeds ggCell1: 420 shows as 4,20 in the tooltip and
    // lights 42 steps of the bar.
    volt::CellVoltages cells{};
    cells[0] = 420;
    panel_->ShowCells(cells);
    QCOMPARE(Child(*panel_, "ggCell1")->toolTip(), QStringLiteral("4,20"));
    QCOMPARE(Child<volt::LevelBar>(*panel_, "ggCell1")->Look().LitSteps, 42);
}

// A screen reader (AT-SPI) reads each instrument's title as its name and its text as its value.
void TopPanelTest::instrumentsTellAssistiveTechnologyTheirNameAndValue() {
    volt::test::FakeMonitorView view;
    volt::test::FakeClock clock;
    volt::BatteryTypeNames names;
    volt::RunTracker tracker(view, clock, names);
    view.Tracker = &tracker;
    tracker.UpdateChannelStatus(0, 2, 2, 1260, 250, 300, 1077);
    tracker.SelectChannel(0);
    panel_->ShowChannelValues(tracker, names);
    panel_->ShowElapsedTime(3725);
    volt::CellVoltages cells{};
    cells[2] = 415;
    panel_->ShowCells(cells);

    // Gauge and label of the same quantity share one name and value; channel boxes are named
    // one-based, so lbStatus0 reads as Status 1.
    const struct {
        const char* Object;
        const char* Name;
        const char* Value;
    } cases[] = {
        {"ggVoltage", "Voltage", "12,60 V"},
        {"glVoltage", "Voltage", "12,60 V"},
        {"ggCurrent", "Current", "2,50 A"},
        {"glTemperature", "Temperature", "77 F"},
        {"ggTime", "Time", "1:02:05"},
        {"lbStatus0", "Status 1", "Charge"},
        {"lbBatType0", "Battery Type 1", "LiFe(A123)"},
        {"ggCell3", "Cell 3", "4,15 V"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* instrument =
            QAccessible::queryAccessibleInterface(Child(*panel_, c.Object));
        QVERIFY2(instrument != nullptr, c.Object);
        QCOMPARE(instrument->text(QAccessible::Name), QString::fromUtf8(c.Name));
        QCOMPARE(instrument->text(QAccessible::Value), QString::fromUtf8(c.Value));
    }
}

void TopPanelTest::cursorValuesGoToLiveOnPanel() {
    volt::BatteryTypeNames names;
    // kLiveOnPanelLeft and kLiveOnPanelTop place the panel at (128, 8).
    panel_->ShowLiveOnPanel(volt::kLiveOnPanelLeft, volt::kLiveOnPanelTop);
    QWidget* liveOn = Child(*panel_, "LiveOnPanel");
    QVERIFY(!liveOn->isHidden());
    QCOMPARE(liveOn->pos(), QPoint(128, 8));

    // Cursor values fill only the LiveOn boxes: lbStatus and lbBatType get Discharge and NiMh,
    // glCurrent shows 1,24 A, and the channel 0 status box stays empty.
    panel_->ShowCursorValues(1, 4, 1380, 1235, 50, 25, names);
    QCOMPARE(Child<QLabel>(*panel_, "lbStatus")->text(), QStringLiteral("Discharge"));
    QCOMPARE(Child<QLabel>(*panel_, "lbBatType")->text(), QStringLiteral("NiMh"));
    QCOMPARE(Child<QLabel>(*panel_, "glCurrent")->text(), QStringLiteral("1,24 A"));
    QCOMPARE(Child<QLabel>(*panel_, "lbStatus0")->text(), QString());
    QCOMPARE(panel_->Readout().Bars().LastType(), 4);
    // Under an hour the cursor time is written as minutes and seconds: 59 seconds gives 00:59.
    panel_->ShowCursorTime(59);
    QCOMPARE(Child<QLabel>(*panel_, "glDuration")->text(), QStringLiteral("00:59"));

    // Showing it again empties the boxes; switching RUN on hides it.
    panel_->ShowLiveOnPanel(volt::kLiveOnPanelLeft, volt::kLiveOnPanelTop);
    QCOMPARE(Child<QLabel>(*panel_, "lbStatus")->text(), QString());
    // A default RunButtonLook labels the button On and hides the LiveOn panel again.
    panel_->ShowRunButton(volt::RunButtonLook{});
    QVERIFY(liveOn->isHidden());
    QCOMPARE(Child<QLabel>(*panel_, "RunBtn")->text(), QStringLiteral("On"));
}

void TopPanelTest::singleChannelChargerHidesChannelTwo() {
    // Without channel 2 the fm4 and fm6 frames hide while fm5 and fm3 stay; ShowChannel2(true)
    // brings both back.
    panel_->ShowChannel2(false);
    QVERIFY(Child(*panel_, "fm4")->isHidden());
    QVERIFY(Child(*panel_, "fm6")->isHidden());
    QVERIFY(!Child(*panel_, "fm5")->isHidden());
    QVERIFY(!Child(*panel_, "fm3")->isHidden());
    panel_->ShowChannel2(true);
    QVERIFY(!Child(*panel_, "fm4")->isHidden());
    QVERIFY(!Child(*panel_, "fm6")->isHidden());
}

void TopPanelTest::outlineHighlightFollowsTheSelectedChannel() {
    QWidget* canvas = Child(*panel_, "SCanvas");
    const QColor frame = Entry(colors_, volt::kGuageBackground);
    const QColor highlight = Entry(colors_, volt::kSelectChannel);
    // On the left edge of each status box, and on the divider beside each.
    const QPoint upperLeft{123, 40};
    const QPoint lowerLeft{123, 110};
    const QPoint upperDivider{262, 40};
    const QPoint lowerDivider{262, 110};
    struct Case {
        bool Run;
        int Channel;
        QColor Upper, Lower;
    };
    // Run with channel 0 lights the upper box's left edge and the lower divider. Channel 1 lights
    // the lower edge and the upper divider. With Run off nothing lights, whatever the channel.
    for (const Case& c : {Case{true, 0, highlight, frame}, Case{true, 1, frame, highlight},
                          Case{false, 1, frame, frame}}) {
        panel_->PaintChannelOutline(c.Run, c.Channel);
        const QImage image = canvas->grab().toImage();
        QCOMPARE(image.pixelColor(upperLeft), c.Upper);
        QCOMPARE(image.pixelColor(lowerLeft), c.Lower);
        QCOMPARE(image.pixelColor(upperDivider), c.Lower);
        QCOMPARE(image.pixelColor(lowerDivider), c.Upper);
        // A point on the top strip, at (500, 3), takes the highlight whenever Run is on, whichever
        // channel is selected.
        QCOMPARE(image.pixelColor(500, 3), c.Run ? highlight : frame);
    }
}

void TopPanelTest::clicksAreReported() {
    // The panel must be shown and exposed before QTest's mouse events reach its children.
    panel_->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
    QSignalSpy channels(panel_.get(), &volt::TopPanel::ChannelClicked);
    QTest::mouseClick(Child(*panel_, "ch1bp"), Qt::LeftButton);
    QTest::mouseClick(Child(*panel_, "ch0bp"), Qt::LeftButton);
    QTest::mouseClick(Child(*panel_, "cLink"), Qt::LeftButton);
    QTest::mouseClick(Child(*panel_, "ch1bp"), Qt::RightButton);
    // The right click on ch1bp is not reported, and the cLink click reports channel 0, so the
    // three signals carry 1, 0, 0.
    QCOMPARE(channels.count(), 3);
    QCOMPARE(channels.at(0).at(0).toInt(), 1);
    QCOMPARE(channels.at(1).at(0).toInt(), 0);
    QCOMPARE(channels.at(2).at(0).toInt(), 0);

    QSignalSpy presses(panel_.get(), &volt::TopPanel::RunButtonPressed);
    QSignalSpy releases(panel_.get(), &volt::TopPanel::RunButtonReleased);
    QWidget* run = Child(*panel_, "RunBtn");
    // The second signal argument tracks the Control modifier: the Control-left press gives
    // (LeftButton, true), the plain right press (RightButton, false).
    QTest::mousePress(run, Qt::LeftButton, Qt::ControlModifier);
    QTest::mouseRelease(run, Qt::LeftButton);
    QTest::mousePress(run, Qt::RightButton);
    QTest::mouseRelease(run, Qt::RightButton);
    QCOMPARE(presses.count(), 2);
    QCOMPARE(presses.at(0).at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(presses.at(0).at(1).toBool(), true);
    QCOMPARE(presses.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    QCOMPARE(presses.at(1).at(1).toBool(), false);
    QCOMPARE(releases.count(), 2);
    QCOMPARE(releases.at(1).at(0).value<Qt::MouseButton>(), Qt::RightButton);

    QSignalSpy colours(panel_.get(), &volt::TopPanel::ColorDialogRequested);
    QTest::mouseDClick(Child(*panel_, "UserLogo"), Qt::LeftButton);
    // Double-clicks on the logo and on the canvas at (1000, 140) ask for the colour dialog; one on
    // the voltage gauge does not, giving a count of 2.
    QTest::mouseDClick(Child(*panel_, "SCanvas"), Qt::LeftButton, {}, QPoint(1000, 140));
    QTest::mouseDClick(Child(*panel_, "ggVoltage"), Qt::LeftButton);
    QCOMPARE(colours.count(), 2);
}

QTEST_MAIN(TopPanelTest)
#include "top_panel_test.moc"
