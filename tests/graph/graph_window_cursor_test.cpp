// A graph window's measuring cursor driven by mouse events offscreen: the value bar, the cell
// bars, what the cell view and the main window are told, and the cross-hair on its overlay.
// The run is built straight into the window's model with ranges of 1024 units, so that every
// value reads back exactly.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "appearance/color_scheme.h"
#include "graph/cursor_readout.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/scale_mapping.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/graph/graph_window_host.h"

using namespace volt;

namespace {

// This is the chart background that Open sets, read back where no cross-hair is drawn.
const QColor kWhite(255, 255, 255);
const QColor kCrossOnWhite(0x7F, 0x7F, 0x7F);  // grey 808080 xored onto white

// The main window and the cell view as the graph window sees them; every call is kept.
class FakeHost final : public GraphWindowHost, public CursorReadoutSink {
  public:
    // Window bookkeeping calls are ignored; only Run and Live feed back into the window.
    void GraphWindowActivated(TTMDIForm& /*window*/) override {}
    void GraphWindowCloseRequested(TTMDIForm& /*window*/) override {}
    void DetachGraphWindow(const TTMDIForm& /*window*/) override {}
    [[nodiscard]] bool RunEnabled() const override { return Run; }
    [[nodiscard]] bool IsLiveWindow(const TTMDIForm& /*window*/) const override { return Live; }
    // The window's readouts come back to this same object, whose Show methods each record their
    // value and append a tag to Calls in call order.
    [[nodiscard]] CursorReadoutSink& CursorReadoutTarget() override { return *this; }

    void ShowCursorCells(const SampleCells& cells) override {
        CursorCells = cells;
        Calls << QStringLiteral("cells");
    }
    void ShowLastCells(const SampleCells& cells) override {
        LastCells = cells;
        Calls << QStringLiteral("last");
    }
    void ShowCursorTime(std::int32_t seconds) override {
        Time = seconds;
        Calls << QStringLiteral("time");
    }
    void ShowCursorValues(const CursorSampleValues& values) override {
        Values = values;
        Calls << QStringLiteral("values");
    }
    void ShowCursorCellBars(const SampleCells& cells) override {
        CellBars = cells;
        Calls << QStringLiteral("bars");
    }
    // Clears what was recorded but keeps Run and Live; Open calls it once the first painting is
    // over, so only calls caused by a test's own mouse events count.
    void Forget() {
        Calls.clear();
        CursorCells.reset();
        LastCells.reset();
        Time.reset();
        Values.reset();
        CellBars.reset();
    }

    bool Run = true;
    bool Live = false;
    QStringList Calls;
    std::optional<SampleCells> CursorCells;
    std::optional<SampleCells> LastCells;
    std::optional<std::int32_t> Time;
    std::optional<CursorSampleValues> Values;
    std::optional<SampleCells> CellBars;
};

// Sample t: 10.00 V + t/100 V, 100 t mA, 10 t mAh, 20 + t % 5 degrees, cell k = 300 + t + k.
SampleValues SampleAt(std::int32_t t) {
    SampleValues v;
    v.Voltage = 1000 + t;
    v.Current = 100 * t;
    v.Capacity = 10 * t;
    v.Temperature = 20 + t % 5;
    for (std::size_t k = 0; k < kCellCount; ++k) {
        v.Cells[k] = static_cast<std::int16_t>(300 + t + static_cast<int>(k));
    }
    return v;
}

// QtTest runs init before and cleanup after each private slot; form_ is declared after the host,
// colours and limits handed to it, so it is destroyed before them.
class GraphWindowCursorTest : public QObject {
    Q_OBJECT

  private:
    FakeHost host_;
    ColorScheme colors_;
    LimitSettings limits_ = kDefaultLimitSettings;
    std::unique_ptr<TTMDIForm> form_;

    // A window of the given chart width showing a charge run of n samples (LiPo, channel 1).
    void Open(std::int32_t n, int chartWidth = 798) {
        // The background is set to white before the window is built, so AbovePlot can compare
        // against kWhite.
        colors_.Set(kGraphBackground, {255, 255, 255});
        form_ = std::make_unique<TTMDIForm>(host_, colors_, limits_);
        GraphModel& model = form_->Model();
        CgmHeader& h = model.Document().Header;
        h.Mode = 2;
        h.BatteryType = 1;
        h.VoltageMin = 1000;
        h.VoltageMax = 2024;
        h.CurrentMax = 102400;
        h.CapacityMax = 10240;
        h.TemperatureMax = 1024;
        // Point position x holds sample x + 1, as the labels at position 40 reading 10.41 V show.
        for (std::int32_t t = 1; t <= n; ++t) {
            const SampleValues v = SampleAt(t);
            QVERIFY(AppendSampleNode(model.Document(), v) != nullptr);
            ++h.SampleCount;
            Add(SeriesKind::Voltage, v.Voltage, h.VoltageMin, h.VoltageMax);
            Add(SeriesKind::Current, v.Current, h.CurrentMin, h.CurrentMax);
            Add(SeriesKind::Capacity, v.Capacity, h.CapacityMin, h.CapacityMax);
            Add(SeriesKind::Temperature, v.Temperature, h.TemperatureMin, h.TemperatureMax);
        }
        // The width sets the pixels per point position; the case at position 0.3 uses 470.
        form_->resize(chartWidth, form_->height());
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        form_->RefreshChart();
        // Three frame periods let the chart finish the painting that RefreshChart started before
        // the record is cleared.
        QTest::qWait(3 * ChartWidget::kFrameMs);
        host_.Forget();
    }
    void Add(SeriesKind kind, double value, double min, double max) {
        form_->Model().Series(kind).Append(ScaleToAxis(value, min, max), Color{0, 0, 200});
        form_->Model().Series(kind).SetVisible(true);
    }
    ChartWidget& Chart() { return form_->Chart(); }
    GraphDocument& Doc() { return form_->Model().Document(); }
    QString Label(const char* name) {
        return form_->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    // The pixel column of point position x, and a row in the plot's middle.
    QPoint AtPosition(double x) {
        const PlotFrame frame = Chart().Frame();
        // Adding 0.5 before the cast rounds the non-negative positions used here to the nearest
        // pixel.
        return {frame.Plot.Left + static_cast<int>(x * frame.XStep() + 0.5),
                frame.Plot.Top + frame.Plot.Height / 2};
    }
    // The cross-hair's vertical line shows 5 px above the plot, clear of every other drawing.
    QColor AbovePlot(int x) {
        // White here means no vertical line is drawn; kCrossOnWhite means the cross-hair is shown
        // in that column.
        return Chart().grab().toImage().pixelColor(x, Chart().Frame().Plot.Top - 5);
    }

  private Q_SLOTS:
    void init() {
        // A fresh host sets Run back to true and Live to false for every slot.
        host_ = FakeHost();
        host_.Forget();
    }
    void cleanup() { form_.reset(); }

    // Each case opens its own window and first moves to position 50, waiting for 00:50, so that
    // the later wait for a different time label shows that the case's own move has been handled.
    void pointerTable() {
        struct Case {
            const char* Name;
            std::int32_t Samples;
            int ChartWidth;
            double X;  // point position under the pointer
            bool Fahrenheit;
            bool RunEnabled;
            QStringList Labels;  // ccVoltage, ccCurrent, ccCapacity, ccTemperature, ccTime
            bool InPlot;
            std::optional<std::int32_t> CursorCellsOf;  // the sample, 0: twelve zeros
            // The host's tags expected, in call order.
            QStringList Calls;
        };
        const std::vector<Case> cases = {
            {"inside, RUN on: the main window is not told",
             100,
             798,
             40,
             false,
             true,
             {"10.41 V", "4.10 A", "410 mAh", "21 C", "00:40"},
             true,
             40,
             {"cells", "last"}},
            {"inside, RUN off",
             100,
             798,
             40,
             false,
             false,
             {"10.41 V", "4.10 A", "410 mAh", "21 C", "00:40"},
             true,
             40,
             {"cells", "last", "time", "values", "bars"}},
            {"on the plot's left edge (x = 0)",
             100,
             798,
             0,
             false,
             true,
             {"", "", "", "", ""},
             false,
             std::nullopt,
             {}},
            {"x = 0.3 reads the first point",
             100,
             470,
             0.3,
             false,
             true,
             {"10.01 V", "0.10 A", "10 mAh", "21 C", "00:00"},
             true,
             0,
             {"cells"}},
            {"a Fahrenheit run",
             100,
             798,
             40,
             true,
             false,
             {"10.41 V", "4.10 A", "410 mAh", "21 F", "00:40"},
             true,
             40,
             {"cells", "last", "time", "values", "bars"}},
        };
        for (const Case& c : cases) {
            Open(c.Samples, c.ChartWidth);
            Doc().Header.Fahrenheit = c.Fahrenheit ? 1 : 0;
            // From a point inside the plot, so that every label has a text to lose.
            QTest::mouseMove(&Chart(), AtPosition(50));
            // QTRY_COMPARE keeps processing events until the label matches or the wait times out.
            QTRY_COMPARE(Label("ccTime"), QStringLiteral("00:50"));
            // Forgetting after the first move leaves only the second move's calls to compare.
            host_.Forget();
            host_.Run = c.RunEnabled;
            QTest::mouseMove(&Chart(), AtPosition(c.X));
            QTRY_VERIFY2(Label("ccTime") != QStringLiteral("00:50"), c.Name);
            const QStringList labels = {Label("ccVoltage"), Label("ccCurrent"), Label("ccCapacity"),
                                        Label("ccTemperature"), Label("ccTime")};
            QVERIFY2(labels == c.Labels, qPrintable(QStringLiteral("%1: %2").arg(
                                             QLatin1String(c.Name), labels.join(u'|'))));
            QVERIFY2(IsOn(Doc().PointerInPlot) == c.InPlot, c.Name);
            QVERIFY2(host_.Calls == c.Calls, qPrintable(host_.Calls.join(u' ')));
            if (c.CursorCellsOf) {
                const SampleCells expected =
                    *c.CursorCellsOf > 0 ? SampleAt(*c.CursorCellsOf).Cells : SampleCells{};
                QVERIFY2(host_.CursorCells == expected, c.Name);
            }
            if (c.Calls.contains(QStringLiteral("values"))) {
                // The main window gets sample 40 (voltage 1040), while the labels at position 40
                // show sample 41 (10.41 V); a Fahrenheit run sends 20 degrees as 1020.
                QCOMPARE(host_.Time, std::optional<std::int32_t>(40));
                QCOMPARE(host_.Values->Voltage, 1040);
                QCOMPARE(host_.Values->Temperature, c.Fahrenheit ? 1020 : 20);
                QVERIFY(host_.CellBars == SampleAt(40).Cells);
            }
            form_.reset();
        }
    }

    // A series longer than the run reaches the axis out to 140: the pointer at x = 120 lies
    // right of the run's last point.
    void rightOfTheLastPoint() {
        Open(100);
        // 141 points put the axis out to position 140, so position 120 still lies on it, beyond
        // the run's last point 99.
        ChartSeries& limitLine = form_->Model().Series(SeriesKind::MaxLineTemp);
        for (int i = 0; i < 141; ++i) {
            limitLine.Append(500.0, Color{200, 0, 0});
        }
        limitLine.SetVisible(true);
        // With RUN off the main window is told as well, so the wait below has calls to see.
        host_.Run = false;
        QTest::mouseMove(&Chart(), AtPosition(120));
        QTRY_VERIFY(!host_.Calls.isEmpty());
        for (const char* curve : {"ccVoltage", "ccCurrent", "ccCapacity", "ccTemperature"}) {
            QCOMPARE(Label(curve), QString());
        }
        QCOMPARE(Label("ccTime"), QStringLiteral("02:00"));
        // The cursor cells are zero, the last cells are never sent, and the main window gets time
        // 120 with empty values and zero bars.
        QVERIFY(host_.CursorCells == SampleCells{});
        QVERIFY(!host_.LastCells);
        QCOMPARE(host_.Time, std::optional<std::int32_t>(120));
        QVERIFY(host_.Values == CursorSampleValues{});
        QVERIFY(host_.CellBars == SampleCells{});
    }

    void leavingThePlotEmptiesTheBarAndHidesTheCellBars() {
        Open(100);
        // The first cell bar, found by its object name.
        auto* c1 = form_->findChild<QProgressBar*>(QStringLiteral("c1"));
        QTest::mouseMove(&Chart(), AtPosition(40));
        QTRY_COMPARE(Label("ccTime"), QStringLiteral("00:40"));
        QCOMPARE(c1->property("Level2Percent").toInt(), 84);  // LiPo: 4.20 V of 5.00 V
        // The bar is given a value and made visible, so that leaving the plot has something to
        // undo.
        c1->setValue(300);
        c1->show();
        // (10, 10) lies in the chart's margin, outside the plot.
        QTest::mouseMove(&Chart(), QPoint(10, 10));
        QTRY_COMPARE(Label("ccTime"), QString());
        QVERIFY(!IsOn(Doc().PointerInPlot));
        // The bar is hidden and emptied, and its tool tip reads 0.00.
        QVERIFY(c1->isHidden());
        QCOMPARE(c1->value(), 0);
        QCOMPARE(c1->toolTip(), QStringLiteral("0.00"));
    }

    void clickReadsTheVoltageWithOneDecimal() {
        Open(100);
        host_.Run = false;
        // Position 40 is 10.41 V, shown as 10.4 V; with RUN off the main window also gets time 40
        // and sample 40's cells.
        QTest::mouseClick(&Chart(), Qt::LeftButton, {}, AtPosition(40));
        QTRY_COMPARE(Label("ccVoltage"), QStringLiteral("10.4 V"));
        QCOMPARE(host_.Time, std::optional<std::int32_t>(40));
        QVERIFY(host_.CellBars == SampleAt(40).Cells);
    }

    void crossHairLeavesAndReentersThePlot() {
        Open(100);
        Doc().Header.CursorOn = kFlagOn;
        const QPoint first = AtPosition(30);
        const QPoint second = AtPosition(70);
        QTest::mouseMove(&Chart(), first);
        QTRY_COMPARE(Doc().CrossX, first.x());
        QCOMPARE(Doc().CrossY, first.y());
        // Grey above the plot in the pointer's column shows that the vertical line is drawn.
        QCOMPARE(AbovePlot(first.x()), kCrossOnWhite);

        // x = 10 is in the margin, so the cross-hair is cleared and that column above the plot
        // turns white again.
        QTest::mouseMove(&Chart(), QPoint(10, first.y()));
        QTRY_COMPARE(Doc().CrossX, -1);
        QCOMPARE(Doc().CrossY, -1);
        QCOMPARE(AbovePlot(first.x()), kWhite);

        QTest::mouseMove(&Chart(), second);
        QTRY_COMPARE(Doc().CrossX, second.x());
        QCOMPARE(AbovePlot(second.x()), kCrossOnWhite);
        // The old column stays white, so the previous line is gone once the new one is drawn.
        QCOMPARE(AbovePlot(first.x()), kWhite);

        // The plot's edge reads nothing, yet the cross-hair stands on it.
        const QPoint edge(Chart().Frame().Plot.Left, first.y());
        QTest::mouseMove(&Chart(), edge);
        QTRY_COMPARE(Doc().CrossX, edge.x());
        QVERIFY(!IsOn(Doc().PointerInPlot));
        QCOMPARE(Label("ccTime"), QString());
    }

    void movingThePointerPaintsNoCurve() {
        Open(100);
        Doc().Header.CursorOn = kFlagOn;
        QTest::mouseMove(&Chart(), AtPosition(1));
        QTest::qWait(3 * ChartWidget::kFrameMs);
        // The moves below must leave this count of chart-picture paintings unchanged.
        const std::uint64_t before = Chart().PicturePaintings();
        // Positions 2, 5, ..., 98 give 33 moves, the last at 98, each followed by event
        // processing.
        for (int x = 2; x < 99; x += 3) {
            QTest::mouseMove(&Chart(), AtPosition(x));
            QApplication::processEvents();
        }
        QTest::qWait(3 * ChartWidget::kFrameMs);
        QCOMPARE(Doc().CrossX, AtPosition(98).x());
        // The cross-hair follows the pointer without the curves being repainted.
        QCOMPARE(Chart().PicturePaintings(), before);
    }

    void pressAndReleaseOnALiveWindowSuspendTheCrossHairForTenTicks() {
        Open(100);
        // The window is live, so the release starts the timed recovery.
        host_.Live = true;
        Doc().Header.CursorOn = kFlagOn;
        const QPoint at = AtPosition(50);
        QTest::mouseMove(&Chart(), at);
        QTRY_COMPARE(Doc().CrossX, at.x());
        const std::uint64_t paintings = Chart().PicturePaintings();
        QTest::mousePress(&Chart(), Qt::LeftButton, {}, at);
        QVERIFY(IsOn(Doc().MouseDown));
        QElapsedTimer clock;
        QTest::mouseRelease(&Chart(), Qt::LeftButton, {}, at);
        // The clock starts right after the release, so the time measured covers the recovery.
        clock.start();
        QCOMPARE(Doc().CrossX, -1);
        QVERIFY(IsOn(Doc().CursorRecoveryPending));
        QVERIFY(Chart().PicturePaintings() > paintings);  // repainted at once
        QCOMPARE(AbovePlot(at.x()), kWhite);
        // The cross-hair comes back at the same point on its own, without another move.
        QTRY_COMPARE(Doc().CrossX, at.x());
        // At least nine timer periods must have passed since the release.
        QVERIFY2(clock.elapsed() >= 9 * kCursorRecoveryTimerMs,
                 qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(Doc().CrossY, at.y());
        QCOMPARE(AbovePlot(at.x()), kCrossOnWhite);
        QVERIFY(!IsOn(Doc().CursorRecoveryPending));
    }
};

}  // namespace

// QTEST_MAIN supplies a main with a QApplication that runs the slots; the .moc include that
// follows is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(GraphWindowCursorTest)
#include "graph_window_cursor_test.moc"
