// The main window's Print, BMP to clipboard and BMP to file on the active graph window,
// offscreen: the metafile and its preview, the report's page, the clipboard, the save dialog and
// what each does when a file cannot be written.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "appearance/color_scheme.h"
#include "graph/limit_settings.h"
#include "support/message_catcher.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"
#include "ui/common/qt_color.h"
#include "ui/files/print_form.h"
#include "ui/graph/chart_export.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/graph/wmf_picture.h"
#include "ui/monitor/main_window.h"

using namespace volt;

namespace {

constexpr Color kChartBackground{250, 0, 250};
constexpr int kCharge = 2;

// Puts one channel's status and stored limits into the tracker. Record needs this before its timer
// ticks so that a graph window exists for the channel.
void Report(RunTracker& tracker, int channel) {
    tracker.UpdateChannelStatus(channel, kCharge, 1, 1200, 150, 20, 25);
    tracker.StoreChannelLimits(channel, 1260, 0, 0, 0);
}

// Searches the raw bytes for the text, without a terminating zero. Tests use it to find a chart
// title inside temp.wmf. An empty text matches any non-empty byte list.
bool Contains(const std::vector<std::uint8_t>& bytes, const std::string& text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Runs check on the modal dialog of type Dialog once it is up; a dialog the check leaves open
// (a failed check among them) is cancelled, so that the command under test returns.
template <typename Dialog>
void WhenModal(QObject* context, std::function<void(Dialog&)> check) {
    // A zero-delay single shot runs once the event loop turns, which happens inside the dialog's
    // own loop. The call must therefore come before the command that opens the dialog. The
    // callback is tied to context, so it is dropped if that object goes first.
    QTimer::singleShot(0, context, [check = std::move(check)] {
        QPointer<Dialog> dialog;
        // QTRY_VERIFY keeps processing events and retries until the command's dialog has become
        // the active modal widget, or the timeout fails the test.
        QTRY_VERIFY((dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) != nullptr);
        check(*dialog);
        // The QPointer becomes null if the check deleted the dialog. isVisible is false if the
        // check already closed it. Either way there is nothing left to cancel.
        if (dialog && dialog->isVisible()) {
            dialog->reject();
        }
    });
}

}  // namespace

// Each private slot is one Qt Test case. init and cleanup around every slot give each case its own
// empty temp folder.
class OutputCommandsTest : public QObject {
    Q_OBJECT

  private:
    // The folder for the current case. The window reads UserColor.dat from it, and the tests look
    // there for temp.wmf and the Data folder.
    std::unique_ptr<test::TempDir> dir_;

    // Saves a colour scheme with kChartBackground as the graph background before the window is
    // built, so the window sees it. This lets later checks pick chart pixels out of previews and
    // copies.
    std::unique_ptr<Tmf> Start() {
        ColorScheme colors;
        colors.Set(kGraphBackground, kChartBackground);
        static_cast<void>(SaveUserColors(colors, dir_->File("UserColor.dat")));
        // Appending an empty element gives the folder path a trailing separator.
        auto window = std::make_unique<Tmf>(dir_->Path() / "");
        window->show();
        static_cast<void>(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // A recording window on the channel, with the chart title given.
    TTMDIForm* Record(Tmf& window, int channel, const char* title) {
        // Three timer ticks let the tracker act on the report and open the channel's window, which
        // is taken as the last sub-window in the list.
        Report(window.Tracker(), channel);
        for (int i = 0; i < 3; ++i) {
            window.Tracker().GrapMainTimerTimer();
        }
        const QList<QMdiSubWindow*> subs = window.DocumentArea().subWindowList();
        auto* form = qobject_cast<TTMDIForm*>(subs.back()->widget());
        form->SetChartTitle(title);
        // Waits for the model's refills to finish before the chart is printed or copied.
        form->Model().JoinRefills();
        // Makes the new window active, since the output commands act on the active graph window.
        window.DocumentArea().setActiveSubWindow(subs.back());
        return form;
    }
    std::vector<std::uint8_t> TempWmf() { return test::ReadBytes(dir_->File("temp.wmf")); }

  private Q_SLOTS:
    void init() { dir_ = std::make_unique<test::TempDir>(); }
    void cleanup() { dir_.reset(); }

    // A 1 ms timer samples the active modal widget throughout, so even a dialog that opened and
    // closed within the 20 ms wait is caught.
    void commandsAreConnectedAndDoNothingWithoutAGraphWindow() {
        auto window = Start();
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        bool dialogShown = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this,
                [&] { dialogShown = dialogShown || QApplication::activeModalWidget() != nullptr; });
        watch.start(1);
        for (const char* name :
             {"btnPrint", "mprint", "btnImage", "mclipboard", "btnImageSave", "mbmp"}) {
            window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        }
        QTest::qWait(20);
        QVERIFY(!dialogShown);
        QVERIFY(!std::filesystem::exists(dir_->File("temp.wmf")));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
    }

    // Each print replaces temp.wmf with the active chart and previews the report.
    void printWritesTheMetafileAndShowsItsPreview() {
        auto window = Start();
        Record(*window, 0, "Alpha run");
        Record(*window, 1, "Beta run");
        // Record left Beta active. This makes the first window, Alpha, active again, so the first
        // print must use it.
        window->DocumentArea().setActiveSubWindow(window->DocumentArea().subWindowList().front());

        bool previewed = false;
        // The check ends by rejecting the preview, which lets btnPrintClick return. Only then are
        // previewed and temp.wmf read.
        WhenModal<QPrintPreviewDialog>(window.get(), [&](QPrintPreviewDialog& qp) {
            previewed = true;
            QVERIFY(qp.isModal());
            QVERIFY(qp.windowState() & Qt::WindowMaximized);
            auto* view = qp.findChild<QPrintPreviewWidget*>();
            QVERIFY(view != nullptr);
            QCOMPARE(view->zoomMode(), QPrintPreviewWidget::CustomZoom);
            QCOMPARE(view->zoomFactor(), 1.0);
            const QPageLayout layout = qp.printer()->pageLayout();
            QCOMPARE(layout.orientation(), QPageLayout::Landscape);
            QCOMPARE(layout.pageSize().id(), QPageSize::A4);
            QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
            QCOMPARE(qp.printer()->copyCount(), 1);
            // The page shows the chart's picture, drawn from the file.
            QTRY_COMPARE(view->pageCount(), 1);
            // The grab is taken only after the maximized dialog has laid out the view.
            QTRY_VERIFY(view->height() > 300);  // laid out in the maximized window
            const QImage shown = view->grab().toImage();
            int chartPixels = 0;
            // Samples every second pixel in each direction, so only a quarter of the pixels are
            // read. The 1000 sampled matches stand for about 4000 chart-coloured pixels on screen.
            for (int y = 0; y < shown.height(); y += 2) {
                for (int x = 0; x < shown.width(); x += 2) {
                    chartPixels += shown.pixelColor(x, y) == ToQColor(kChartBackground) ? 1 : 0;
                }
            }
            QVERIFY2(chartPixels > 1000, qPrintable(QString::number(chartPixels)));
            qp.reject();
        });
        window->btnPrintClick();
        QVERIFY(previewed);
        QVERIFY(Contains(TempWmf(), "Alpha run"));

        // The second print goes through the menu action with Beta active. Beta present and Alpha
        // absent shows the file was replaced, not appended to.
        window->DocumentArea().setActiveSubWindow(window->DocumentArea().subWindowList().back());
        WhenModal<QPrintPreviewDialog>(window.get(), [](QPrintPreviewDialog& qp) { qp.reject(); });
        window->findChild<QAction*>(QStringLiteral("mprint"))->trigger();
        QVERIFY(Contains(TempWmf(), "Beta run"));
        QVERIFY(!Contains(TempWmf(), "Alpha run"));
    }

    // Another user of a shared folder planted a link at "temp.wmf": the print replaces the link
    // and leaves the file it names as it was.
    void printReplacesALinkAtTheMetafileAndLeavesItsTargetAlone() {
        auto window = Start();
        Record(*window, 0, "Alpha run");
        const std::string secret = "another user's file";
        test::WriteFile(dir_->File("victim"), secret);
        // temp.wmf starts as a symlink to another file in the same folder.
        std::filesystem::create_symlink(dir_->File("victim"), dir_->File("temp.wmf"));
        WhenModal<QPrintPreviewDialog>(window.get(), [](QPrintPreviewDialog& qp) { qp.reject(); });
        window->btnPrintClick();
        QVERIFY(!std::filesystem::is_symlink(dir_->File("temp.wmf")));
        QVERIFY(Contains(TempWmf(), "Alpha run"));
        QVERIFY(test::ReadBytes(dir_->File("victim")) ==
                std::vector<std::uint8_t>(secret.begin(), secret.end()));
    }

    void unwritableMetafileShowsThePlatformMessageAndNoPreview() {
        auto window = Start();
        Record(*window, 0, "Alpha run");
        // Collects the texts of messages shown while it exists.
        test::MessageCatcher messages;
        bool previewed = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            previewed = previewed || qobject_cast<QPrintPreviewDialog*>(
                                         QApplication::activeModalWidget()) != nullptr;
        });
        watch.start(1);
        {
            // Writes are refused only inside this scope, during the print itself. The message is
            // then checked after writes work again.
            const test::RefusedWrites refused;
            window->btnPrintClick();
        }
        // Exactly one message, and it names the metafile.
        QTRY_COMPARE(messages.Texts.size(), 1);
        QVERIFY(messages.Texts.front().contains(QStringLiteral("temp.wmf")));
        QVERIFY(!previewed);
        // A missing file previews nothing.
        window->PreviewChartMetafile(dir_->File("missing.wmf"));
        QVERIFY(!previewed);
    }

    // The band is white; the picture fills its 276.5 x 188.6 mm box 1.06 mm below the band's
    // top, stretched whatever the chart's proportions.
    void reportPagePlacesThePictureInItsBox() {
        ColorScheme colors;
        LimitSettings limits = kDefaultLimitSettings;
        GraphModel model(colors, limits);
        ChartWidget chart(model);
        // The chart is far wider than it is tall, so a picture filling the whole box shows
        // stretching rather than kept proportions.
        chart.resize(1600, 300);
        chart.SetBackground(kChartBackground);
        const std::optional<WmfPicture> picture =
            WmfPicture::FromBytes(std::span<const std::uint8_t>(ChartMetafile(chart)));
        QVERIFY(picture);
        constexpr double kDotsPerMm = 10.0;
        // At 10 dots per mm, 2770 x 1902 pixels is a 277 x 190.2 mm page. Black fill means a white
        // pixel must have been painted by the report, not left over.
        QImage page(2770, 1902, QImage::Format_RGB32);
        page.fill(Qt::black);
        {
            QPainter painter(&page);
            TPrintForm::PaintReport(painter, kDotsPerMm, *picture);
        }
        // Converts mm to a pixel, truncating. For example, 1.2 mm becomes pixel 12, just inside
        // the picture that starts at 1.06 mm (10.6 pixels).
        const auto at = [&](double xMm, double yMm) {
            return page.pixelColor(static_cast<int>(xMm * kDotsPerMm),
                                   static_cast<int>(yMm * kDotsPerMm));
        };
        const QColor white(255, 255, 255);
        const QColor chartColour = ToQColor(kChartBackground);
        QCOMPARE(at(100, 0.5), white);
        QCOMPARE(at(100, 1.2), chartColour);
        QCOMPARE(at(0.1, 100), chartColour);
        // The box is 276.5 mm wide from the left edge, so 276.4 mm is inside it and 276.7 mm falls
        // on the band.
        QCOMPARE(at(276.4, 100), chartColour);
        QCOMPARE(at(276.7, 100), white);
        // The picture ends at 1.06 + 188.6 = 189.66 mm, so 189.5 mm is the chart and 189.8 mm is
        // band. The bottom-right pixel (2769, 1901) being white shows the band covers the whole
        // page.
        QCOMPARE(at(100, 189.5), chartColour);
        QCOMPARE(at(100, 189.8), white);
        QCOMPARE(at(276.9, 190.1), white);
    }

    void clipboardGetsTheChartAtItsOnScreenSize() {
        auto window = Start();
        TTMDIForm* form = Record(*window, 0, "Alpha run");
        window->findChild<QAction*>(QStringLiteral("btnImage"))->trigger();
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), form->Chart().size());
        // The clipboard may hand back another pixel format, so the copy is converted before
        // comparing it with a fresh bitmap of the chart.
        QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), ChartBitmap(form->Chart()));
        QCOMPARE(copied.pixelColor(2, 2), ToQColor(kChartBackground));
    }

    void bitmapGoesToTheDataFolderWithItsExtensionAdded() {
        auto window = Start();
        TTMDIForm* form = Record(*window, 0, "Alpha run");
        const std::filesystem::path data = dir_->File("Data");
        // Data is removed first, so finding plot.BMP in it afterwards shows the save makes the
        // folder.
        std::filesystem::remove_all(data);
        const auto save = [&](const QString& name) {
            WhenModal<QFileDialog>(window.get(), [&](QFileDialog& dialog) {
                QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Bitmap file(*.BMP)"),
                                                            QStringLiteral("All Files(*.*)")}));
                QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Bitmap file(*.BMP)"));
                QCOMPARE(std::filesystem::path(dialog.directory().absolutePath().toStdString()),
                         data);
                QCOMPARE(dialog.defaultSuffix(), QStringLiteral("BMP"));
                QVERIFY(dialog.testOption(QFileDialog::DontConfirmOverwrite));
                QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
                // An empty name cancels the dialog instead of choosing a file.
                if (name.isEmpty()) {
                    dialog.reject();
                    return;
                }
                dialog.selectFile(name);
                static_cast<QDialog&>(dialog).accept();  // QFileDialog::accept, as OK does
            });
            window->findChild<QAction*>(QStringLiteral("mbmp"))->trigger();
        };
        save(QStringLiteral("plot"));
        QImage saved;
        // The name was given without an extension, so finding plot.BMP shows the dialog's default
        // suffix was added.
        QVERIFY(saved.load(QString::fromStdString((data / "plot.BMP").string()), "BMP"));
        QCOMPARE(saved.size(), form->Chart().size());

        // A resized window saves a bitmap of its new size over the old file, unasked.
        QMdiSubWindow* sub = window->DocumentArea().subWindowList().front();
        // Shrinking the sub-window shrinks the chart. QTRY waits for the relayout before saving
        // again.
        sub->resize(sub->width() - 100, sub->height() - 60);
        QTRY_VERIFY(form->Chart().size() != saved.size());
        save(QStringLiteral("plot"));
        QVERIFY(saved.load(QString::fromStdString((data / "plot.BMP").string()), "BMP"));
        QCOMPARE(saved.size(), form->Chart().size());

        save(QString());  // cancelled
        // After the overwrite and the cancelled save, the folder holds only plot.BMP.
        QCOMPARE(std::distance(std::filesystem::directory_iterator(data),
                               std::filesystem::directory_iterator()),
                 1);
    }

    void unwritableBitmapShowsThePlatformMessage() {
        auto window = Start();
        TTMDIForm* form = Record(*window, 0, "Alpha run");
        test::MessageCatcher messages;
        {
            const test::RefusedWrites refused;
            // SaveChartBitmap returns false when the file cannot be written, and shows a message
            // naming it.
            QVERIFY(!window->SaveChartBitmap(
                *form, QString::fromStdString(dir_->File("plot.BMP").string())));
        }
        QTRY_COMPARE(messages.Texts.size(), 1);
        QVERIFY(messages.Texts.front().contains(QStringLiteral("plot.BMP")));
    }
};

// QTEST_MAIN builds the application and runs each slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(OutputCommandsTest)
#include "output_commands_test.moc"
