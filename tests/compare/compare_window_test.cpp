// The comparison window and the pack history offscreen: files read and refused, the choice of
// quantity and axis, the pointer's readout of every run, the legend's colours in the copied
// bitmap, the saved bitmap and metafile; the history's rows and its comparison of selected runs.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "common/byte_order.h"
#include "compare/compare_palette.h"
#include "compare/pack_history_painting.h"
#include "support/sample_runs.h"
#include "support/temp_dir.h"
#include "ui/common/qt_color.h"
#include "ui/compare/compare_chart_widget.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_history_chart.h"
#include "ui/compare/pack_history_window.h"

using namespace volt;

namespace {

// Compared with the first four bytes of the written metafile, read little-endian.
constexpr std::uint32_t kPlaceableMagic = 0x9AC6CDD7;

}  // namespace

// Each test slot gets its own temporary folder with four discharge files, made afresh by init().
class CompareWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempDir> dir_;
    std::vector<std::filesystem::path> files_;

  private Q_SLOTS:
    // QtTest calls init() before every test slot, so files_ always holds four fresh files and no
    // test sees another's output.
    void init() {
        dir_ = std::make_unique<test::TempDir>();
        files_ = test::WriteFourDischarges(dir_->Path());
        QCOMPARE(files_.size(), std::size_t{4});
    }

    // Unreadable sources are skipped rather than failing the window: of four sources two are kept,
    // in their given order, and the problems label names each refused file with its reason.
    void readsTheRunsAndNamesTheFilesItCannot() {
        test::WriteFile(dir_->File("notes.CGM"), "not a run");
        CompareWindow window({{files_[0], "Red"},
                              {dir_->File("notes.CGM"), ""},
                              {dir_->File("gone.CGM"), ""},
                              {files_[1], "Blue"}});
        QCOMPARE(window.Chart().Runs().size(), std::size_t{2});
        QCOMPARE(window.Chart().Runs()[1].Pack, std::string("Blue"));
        const auto* problems = window.findChild<QLabel*>(QStringLiteral("problems"));
        QVERIFY(problems != nullptr);
        QVERIFY(problems->text().contains(QStringLiteral("notes.CGM: not a run file")));
        QVERIFY(problems->text().contains(QStringLiteral("gone.CGM: no such file")));

        // Thirteen sources are cut to the limit, and the label says so.
        std::vector<CompareSource> thirteen(13, CompareSource{files_[0], ""});
        CompareWindow crowded(thirteen);
        QCOMPARE(crowded.Chart().Runs().size(), kMaxComparedRuns);
        QVERIFY(crowded.findChild<QLabel*>(QStringLiteral("problems"))
                    ->text()
                    .contains(QStringLiteral("at most 12 runs")));
    }

    void pointerReadsEveryRunAtTheSameCapacity() {
        CompareWindow window({{files_[0], "Red"}, {files_[1], "Blue"}, {files_[3], "Black"}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* axis = window.findChild<QComboBox*>(QStringLiteral("axis"));
        // Index 1 of the axis box is capacity; changing it alone switches the chart's view and
        // title.
        axis->setCurrentIndex(1);  // capacity
        QCOMPARE(window.Chart().View().X, CompareAxis::Capacity);
        QCOMPARE(window.Chart().Title(), std::string("Voltage against capacity"));

        CompareChartWidget& chart = window.ChartWidget();
        const CompareLayout layout = chart.Layout();
        // 2000 mAh: the two strong packs still run, the weak one (1790 mAh) has ended.
        const int x = layout.Frame.XPixel(2000);
        QTest::mouseMove(&chart, QPoint(x, layout.Frame.Plot.Top + 20));
        QTRY_VERIFY(chart.Readout().has_value());
        const CompareReadout& readout = *chart.Readout();
        QCOMPARE(readout.Runs.size(), std::size_t{3});
        QVERIFY(readout.Runs[0].Present);
        QVERIFY(readout.Runs[1].Present);
        QVERIFY(!readout.Runs[2].Present);
        QVERIFY(readout.Runs[0].Value > readout.Runs[1].Value);  // the stronger pack sits higher
        const QString text = window.findChild<QLabel*>(QStringLiteral("readout"))->text();
        QVERIFY2(text.contains(QString::fromStdString(readout.PositionText)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("(Red)")));
        // The label writes spaces in values as &nbsp;, so the expected text is adjusted the same
        // way before searching.
        QVERIFY(text.contains(QString::fromStdString(readout.Runs[0].Text)
                                  .replace(QLatin1Char(' '), QStringLiteral("&nbsp;"))));

        // Moving outside the plot clears the readout rather than keeping the last one.
        QTest::mouseMove(&chart, QPoint(5, 5));  // left of the plot
        QTRY_VERIFY(!chart.Readout().has_value());
    }

    // Opened against capacity (as from the pack history), the hint names capacity; Save opens in
    // the Data folder and offers it in the side bar.
    void hintNamesTheAxisAndSaveOpensInTheDataFolder() {
        CompareWindow window({{files_[0], "Red"}, {files_[1], "Blue"}});
        const QString data = QString::fromStdString(dir_->Path().string());
        window.SetDataFolder(data);
        window.SetView({CompareQuantity::Voltage, CompareAxis::Capacity});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("readout"))->text(),
                 QStringLiteral("Point at the chart to read every run at the same capacity."));

        QString folder;
        QList<QUrl> places;
        // The timer is armed before the click because the click only returns once the dialog is
        // closed; the check runs from the event loop the dialog keeps meanwhile, finds it by
        // object name, records its folder and side bar, and rejects it.
        QTimer::singleShot(0, &window, [&] {
            auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("saveChartDialog"));
            if (dialog != nullptr) {
                folder = dialog->directory().absolutePath();
                places = dialog->sidebarUrls();
                dialog->reject();
            }
        });
        window.findChild<QPushButton*>(QStringLiteral("save"))->click();
        QCOMPARE(folder, QDir(data).absolutePath());
        QVERIFY(!places.isEmpty());
        QCOMPARE(places.front(), QUrl::fromLocalFile(data));
    }

    // Twelve runs read as a table, three runs to a line, each name kept whole.
    void twelveRunsReadAsATable() {
        // Twelve sources cycle through the four files, with pack names "Pack 0" to "Pack 11".
        std::vector<CompareSource> sources;
        for (int k = 0; k < 12; ++k) {
            sources.push_back(
                {files_[static_cast<std::size_t>(k % 4)], "Pack " + std::to_string(k)});
        }
        CompareWindow window(sources);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CompareChartWidget& chart = window.ChartWidget();
        const CompareLayout layout = chart.Layout();
        QTest::mouseMove(&chart, QPoint(layout.Frame.Plot.Left + 40, layout.Frame.Plot.Top + 20));
        QTRY_VERIFY(chart.Readout().has_value());
        const QString text = window.findChild<QLabel*>(QStringLiteral("readout"))->text();
        // Three runs to a row gives four rows for twelve runs; each run gets one square swatch
        // character.
        QCOMPARE(text.count(QStringLiteral("<tr>")), 4);
        QCOMPARE(text.count(QStringLiteral("&#9632;")), 12);
        // The name is kept whole by &nbsp; in place of its space, and run 11's palette colour
        // appears in the text.
        QVERIFY2(text.contains(QStringLiteral("(Pack&nbsp;11)")), qPrintable(text));
        QVERIFY2(text.contains(ToQColor(CompareColor(11)).name()), qPrintable(text));
    }

    void copySaveAndMetafileCarryTheChart() {
        CompareWindow window({{files_[0], "Red"}, {files_[1], "Blue"}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CompareChartWidget& chart = window.ChartWidget();

        // Copy puts an image of the chart widget on the clipboard, the same size as the widget.
        window.findChild<QPushButton*>(QStringLiteral("copy"))->click();
        const QImage copied = QApplication::clipboard()->image();
        QCOMPARE(copied.size(), chart.size());
        const CompareLayout layout = chart.Layout();
        // The legend's swatches in the runs' colours, the background around them.
        const int swatchY = layout.Legend.Top + kCompareLegendLine / 2;
        QCOMPARE(FromQColor(copied.pixelColor(layout.Legend.Left + 4, swatchY)), CompareColor(0));
        const int second =
            layout.Legend.Top + 2 * kCompareLegendLine + kCompareLegendGap + kCompareLegendLine / 2;
        QCOMPARE(FromQColor(copied.pixelColor(layout.Legend.Left + 4, second)), CompareColor(1));
        QCOMPARE(FromQColor(copied.pixelColor(2, 2)), kCompareBackground);

        // SaveBitmap and WriteMetafile return no value on success and a message on failure, as the
        // missing folder shows below.
        QCOMPARE(window.SaveBitmap(dir_->File("chart.bmp")), std::nullopt);
        const QImage saved(QString::fromStdString(dir_->File("chart.bmp").string()));
        QCOMPARE(saved.size(), chart.size());
        QCOMPARE(saved.pixelColor(layout.Legend.Left + 4, swatchY),
                 copied.pixelColor(layout.Legend.Left + 4, swatchY));

        QCOMPARE(window.WriteMetafile(dir_->File("chart.wmf")), std::nullopt);
        const std::vector<std::uint8_t> wmf = test::ReadBytes(dir_->File("chart.wmf"));
        // The metafile must hold more than its 22-byte header.
        QVERIFY(wmf.size() > 22);
        QCOMPARE(static_cast<std::uint32_t>(ReadLe32(wmf, 0)), kPlaceableMagic);

        const std::optional<std::string> refused = window.SaveBitmap(dir_->File("no/such/dir.bmp"));
        QVERIFY(refused.has_value());
    }

    void printShowsTheChartInTheReportPreview() {
        CompareWindow window({{files_[0], "Red"}, {files_[3], "Black"}});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bool previewed = false;
        int pages = 0;
        int legendPixels = 0;
        // As with Save, the check is queued before the click; QTRY_VERIFY waits until the preview
        // is the active modal widget.
        QTimer::singleShot(0, &window, [&] {
            QPointer<QPrintPreviewDialog> dialog;
            QTRY_VERIFY((dialog = qobject_cast<QPrintPreviewDialog*>(
                             QApplication::activeModalWidget())) != nullptr);
            previewed = true;
            auto* view = dialog->findChild<QPrintPreviewWidget*>();
            QTRY_COMPARE(view->pageCount(), 1);
            // Waits for the preview to be laid out, since the grab below is only meaningful once
            // the page is drawn at a usable size.
            QTRY_VERIFY(view->height() > 300);
            pages = view->pageCount();
            // The page shows the chart: the runs' colours are on it.
            const QImage shown = view->grab().toImage();
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    // Counts pixels in the second run's colour; more than 20 of them shows the
                    // chart was rendered on the page.
                    legendPixels += FromQColor(shown.pixelColor(x, y)) == CompareColor(1) ? 1 : 0;
                }
            }
            dialog->reject();
        });
        window.findChild<QPushButton*>(QStringLiteral("print"))->click();
        QVERIFY(previewed);
        QCOMPARE(pages, 1);
        QVERIFY(legendPixels > 20);
    }

    void historyListsRunsInTimeOrderAndComparesTheSelected() {
        constexpr std::int64_t kStart = 1767261600;
        // Four cycles give eight runs, a charge and a discharge each; reversing them checks that
        // the window sorts by time itself.
        std::vector<PackRun> runs = test::WritePackCycles(dir_->Path(), 4, 2.0, kStart);
        QCOMPARE(runs.size(), std::size_t{8});
        std::reverse(runs.begin(), runs.end());  // the library may hand them over in any order
        PackHistoryWindow window("Red 3S", runs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTableWidget& table = window.Table();
        QCOMPARE(table.rowCount(), 8);
        QCOMPARE(table.item(0, 1)->text(), QStringLiteral("Charge"));
        QCOMPARE(table.item(1, 1)->text(), QStringLiteral("Discharge"));
        QCOMPARE(table.item(1, 3)->text(), QStringLiteral("best"));
        // The fourth discharge is three fades of 2 % below the first: 2200 x 0.98^3 = 2071 mAh.
        QCOMPARE(table.item(7, 2)->text(), QStringLiteral("2071 mAh"));
        // 2071 of 2200 is about 5.9 % below the best, so the text begins with "-5".
        QVERIFY(table.item(7, 3)->text().startsWith(QStringLiteral("-5")));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("summary"))
                    ->text()
                    .contains(QStringLiteral("since the best")));

        QSignalSpy opened(&window, &PackHistoryWindow::RunActivated);
        // Activating row 3 emits RunActivated with that history entry's file path.
        Q_EMIT table.cellActivated(3, 0);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.front().front().toString(),
                 QString::fromStdString(window.History().Entries[3].Run.FilePath));

        auto* compare = window.findChild<QPushButton*>(QStringLiteral("compare"));
        QVERIFY(!compare->isEnabled());
        // Row 1 is selected in the default mode, then MultiSelection makes selectRow(7) add to the
        // selection instead of replacing it; with two rows chosen Compare is enabled.
        table.selectRow(1);
        table.setSelectionMode(QAbstractItemView::MultiSelection);
        table.selectRow(7);
        QVERIFY(compare->isEnabled());
        compare->click();
        auto* comparison = window.findChild<CompareWindow*>();
        QVERIFY(comparison != nullptr);
        QCOMPARE(comparison->Chart().Runs().size(), std::size_t{2});
        QCOMPARE(comparison->Chart().Runs()[0].Pack, std::string("Red 3S"));
        // The comparison opens as a child window, against capacity, with the history's pack name
        // on each run.
        QCOMPARE(comparison->Chart().View().X, CompareAxis::Capacity);
    }

    // Details given in the window are stored through the library and change what it shows; a
    // rename goes through the library and the window hands over to the new name.
    void historyStoresDetailsAndRenamesThePack() {
        constexpr std::int64_t kStart = 1767261600;
        std::vector<PackRun> runs = test::WritePackCycles(dir_->Path(), 4, 2.0, kStart);
        runs[1].Note = "after the crash";
        std::vector<std::pair<std::string, PackDetails>> stored;
        std::vector<std::pair<std::string, std::string>> renamed;
        PackHistoryActions actions;
        actions.SaveDetails = [&](const std::string& pack, const PackDetails& details) {
            stored.emplace_back(pack, details);
            return std::optional<std::string>();
        };
        actions.RenamePack = [&](const std::string& from, const std::string& to) {
            renamed.emplace_back(from, to);
            return std::optional<std::string>();
        };
        PackHistoryWindow window("Red 3S", runs, {}, actions);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A run's note appears in column 5 and as the tooltip of the row's first cell.
        QCOMPARE(window.Table().item(1, 5)->text(), QStringLiteral("after the crash"));
        QCOMPARE(window.Table().item(1, 0)->toolTip(), QStringLiteral("after the crash"));

        PackDetails details;
        details.NominalMah = 2200;
        details.Cells = 3;
        // SetDetails stores through SaveDetails once, under the current pack name, and only then
        // redraws.
        QVERIFY(window.SetDetails(details));
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(stored.front().first, std::string("Red 3S"));
        QVERIFY(stored.front().second == details);
        // With a nominal capacity, column 3 measures against it instead of against the best run:
        // the first discharge, 2200 mAh, reads 100.0 %.
        QCOMPARE(window.Table().horizontalHeaderItem(3)->text(), QStringLiteral("Of nominal"));
        QCOMPARE(window.Table().item(1, 3)->text(), QStringLiteral("100.0 %"));  // 2200 mAh
        const QString summary = window.findChild<QLabel*>(QStringLiteral("summary"))->text();
        QVERIFY2(summary.contains(QStringLiteral("2200 mAh nominal, 3 cells")),
                 qPrintable(summary));
        // 2071 mAh of 2200 after four discharges, each 2 % (of 2200, near 2 points) below the one
        // before.
        QVERIFY2(summary.contains(QStringLiteral("94 % of nominal after 4 cycles, losing 19.")),
                 qPrintable(summary));

        // The chart tells the note of the run under the pointer.
        PackHistoryChart& chart = window.Chart();
        // The layout is recomputed at the chart widget's size to find the pixel of the second
        // entry's marker.
        const PackHistoryLayout layout =
            LayoutPackHistory(window.History(), {chart.width(), chart.height()});
        const PackHistoryEntry& second = window.History().Entries[1];
        const QPoint marker(layout.XOf(second.Run.StartTime),
                            layout.CapacityRow(second.Run.CapacityMah));
        QVERIFY2(chart.ToolTipAt(marker).contains(QStringLiteral("after the crash")),
                 qPrintable(chart.ToolTipAt(marker)));
        // A point away from any marker has no tooltip.
        QVERIFY(chart.ToolTipAt(QPoint(2, 2)).isEmpty());

        QSignalSpy handedOver(&window, &PackHistoryWindow::PackRenamed);
        // Renaming to the current name returns false without calling RenamePack, which is why only
        // one rename is recorded.
        QVERIFY(!window.Rename("Red 3S"));  // the same name: nothing to do
        QVERIFY(window.Rename("Red"));
        QCOMPARE(renamed.size(), std::size_t{1});
        QCOMPARE(renamed.front().second, std::string("Red"));
        QCOMPARE(handedOver.count(), 1);
        // After a rename the window signals PackRenamed once and hides itself.
        QVERIFY(!window.isVisible());
    }
};

QTEST_MAIN(CompareWindowTest)
#include "compare_window_test.moc"
