// The chart widget offscreen: what a grab shows, rendering at other sizes, coalesced repaints,
// and the QPainter drawing surface's Xor mode and point sizes.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPicture>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "appearance/color_scheme.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "support/paint_counter.h"
#include "ui/common/qt_color.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/painter_canvas.h"
#include "ui/graph/text_stamps.h"

using volt::ChartWidget;
using volt::Color;
using volt::SeriesKind;

namespace {

// The test's own colours; kAxisLine is the axis colour expected in the widget's grabs.
constexpr Color kBackground{240, 240, 255};
constexpr Color kVoltage{255, 0, 0};
constexpr Color kArea{0, 160, 0};
constexpr double kVoltageAxis = 700.0;
constexpr int kPoints = 3000;
const QColor kAxisLine{64, 64, 64};

// Scans every pixel and stops at the first exact match.
bool HasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Qt Test runs init before each private slot and cleanup after it, so every test gets a fresh
// model and widget.
class ChartWidgetTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void init() {
        model_ = std::make_unique<volt::GraphModel>(colors_, limits_);
        for (std::size_t k = 0; k < volt::kSeriesKindCount; ++k) {
            model_->Series(static_cast<SeriesKind>(k)).SetVisible(false);
        }
        // A flat voltage curve above a capacity area rising from 0 to 500.
        for (int i = 0; i < kPoints; ++i) {
            model_->Series(SeriesKind::Voltage).Append(kVoltageAxis, kVoltage);
            // Point i gets 500 * i / 2999, so the area rises linearly from 0 at the first point to
            // 500 at the last.
            model_->Series(SeriesKind::Capacity).Append(500.0 * i / (kPoints - 1), kArea);
        }
        model_->Series(SeriesKind::Voltage).SetVisible(true);
        model_->Series(SeriesKind::Capacity).SetVisible(true);
        chart_ = std::make_unique<ChartWidget>(*model_);
        // At 500 x 320 the plot is (70, 40, 360, 250), as the first test checks.
        chart_->resize(500, 320);
        chart_->SetBackground(kBackground);
        // The area is painted in its series colour, not its points' colours, so that colour is set
        // to kArea as well.
        chart_->SetSeriesColor(SeriesKind::Capacity, kArea);
        chart_->SetTitle(QStringLiteral("Ch1 NiMH 3000mAh"));
    }
    void cleanup() {
        // The widget was built on the model, so it goes first.
        chart_.reset();
        model_.reset();
    }

    void grabShowsBackgroundAxesCurvesAndTitle() {
        QCOMPARE(chart_->objectName(), QStringLiteral("ct"));
        const volt::PlotFrame frame = chart_->Frame();
        // The rectangle reported to Qt code matches the plot frame: 360 x 250 at (70, 40).
        QCOMPARE(chart_->PlotRect(), QRect(70, 40, 360, 250));
        const QImage image = chart_->grab().toImage();
        const QColor background = volt::ToQColor(kBackground);
        QCOMPARE(image.pixelColor(3, 3), background);
        QCOMPARE(image.pixelColor(image.width() - 3, image.height() - 3), background);
        QCOMPARE(image.pixelColor(frame.Plot.Left, frame.Plot.Top + 20), kAxisLine);
        QCOMPARE(image.pixelColor(frame.Plot.Left + 100, frame.Plot.Bottom()), kAxisLine);
        const int voltageRow = frame.YPixel(kVoltageAxis);
        for (const int x : {frame.Plot.Left + 5, frame.Plot.Left + 180, frame.Plot.Right() - 5}) {
            QCOMPARE(image.pixelColor(x, voltageRow), volt::ToQColor(kVoltage));
            // Three rows above the curve is background: the flat curve is a thin line at one row.
            QCOMPARE(image.pixelColor(x, voltageRow - 3), background);
        }
        // Under the capacity curve near the right edge, and above it.
        const int x = frame.Plot.Right() - 10;
        QCOMPARE(image.pixelColor(x, frame.Plot.Bottom() - 10), volt::ToQColor(kArea));
        // YPixel(600) is above the area's highest value, 500, so only background lies there.
        QCOMPARE(image.pixelColor(x, frame.YPixel(600.0)), background);
        // The title is dark text in its band above the plot.
        bool titleInk = false;
        // Looks for dark ink in the title's band, in columns 200 to 300 near the middle of the 500
        // px widget.
        for (int y = volt::kTitleTop; y < volt::kTitleTop + volt::kTitleFontPixels; ++y) {
            for (int tx = 200; tx < 300; ++tx) {
                titleInk = titleInk || image.pixelColor(tx, y).lightness() < 100;
            }
        }
        QVERIFY(titleInk);
    }

    void hiddenCurveLeavesNoPixel() {
        // A visibility change shows in the next grab without further calls.
        model_->Series(SeriesKind::Voltage).SetVisible(false);
        const QImage hidden = chart_->grab().toImage();
        QVERIFY(!HasColour(hidden, volt::ToQColor(kVoltage)));
        QVERIFY(HasColour(hidden, volt::ToQColor(kArea)));
        model_->Series(SeriesKind::Voltage).SetVisible(true);
        QVERIFY(HasColour(chart_->grab().toImage(), volt::ToQColor(kVoltage)));
    }

    void renderGivesTheWidgetsPictureAtAnySize() {
        // Both images are brought to one format so they compare pixel for pixel.
        const QImage grabbed =
            chart_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage rendered(chart_->size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&rendered);
            chart_->Render(painter, rendered.size());
        }
        // Render on a painter must give exactly what the widget itself shows.
        QCOMPARE(rendered, grabbed);

        QImage large(1200, 700, QImage::Format_ARGB32_Premultiplied);
        {
            QPainter painter(&large);
            chart_->Render(painter, large.size());
        }
        // At 1200 x 700 the frame is taken by the same ChartFrame the widget uses, so the checked
        // pixels follow the new size.
        const volt::PlotFrame frame = volt::ChartFrame({1200, 700}, *model_);
        QCOMPARE(large.pixelColor(frame.Plot.Left, frame.Plot.Top + 20), kAxisLine);
        QCOMPARE(large.pixelColor(frame.Plot.Right() - 3, frame.YPixel(kVoltageAxis)),
                 volt::ToQColor(kVoltage));
        QCOMPARE(large.pixelColor(1195, 5), volt::ToQColor(kBackground));
    }

    void layersAfterTheChartPaintOnTop() {
        QRect seenPlot;
        // The after-draw callback gets the canvas and the frame once the chart is painted; a black
        // line along the plot's top must show over the chart.
        chart_->SetAfterDraw([&](volt::Canvas& canvas, const volt::PlotFrame& frame) {
            seenPlot = QRect(frame.Plot.Left, frame.Plot.Top, frame.Plot.Width, frame.Plot.Height);
            canvas.SetPen({Color{0, 0, 0}});
            canvas.Line({frame.Plot.Left, frame.Plot.Top}, {frame.Plot.Right(), frame.Plot.Top});
        });
        const QImage image = chart_->grab().toImage();
        QCOMPARE(seenPlot, chart_->PlotRect());
        QCOMPARE(image.pixelColor(200, chart_->PlotRect().top()), QColor(0, 0, 0));
    }

    // The backdrop's pixels are kept from painting to painting while it draws the same: the
    // screen shows what Render paints, new points included, and a changed scale or background
    // at once.
    void theBackdropIsKeptWhileItDrawsTheSame() {
        // The backdrop captures scale by reference, so changing it changes what the backdrop draws
        // when it is next painted.
        QColor scale(200, 0, 200);
        chart_->SetBackdrop([&](volt::Canvas& canvas, const volt::PlotFrame& frame) {
            canvas.SetPen({volt::FromQColor(scale)});
            canvas.Line({frame.Plot.Left - 10, frame.Plot.Top}, {frame.Plot.Left - 10, 200});
            canvas.SetFont({8, volt::FontUnit::Point, false, volt::FromQColor(scale)});
            canvas.Text({frame.Plot.Left - 60, 100}, "12.5");
        });
        // Compares a grab with Render at the widget's size; the painter stays open until the
        // lambda returns.
        const auto sameAsRender = [&] {
            const QImage grabbed =
                chart_->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QImage rendered(chart_->size(), QImage::Format_ARGB32_Premultiplied);
            QPainter painter(&rendered);
            chart_->Render(painter, rendered.size());
            return grabbed == rendered;
        };
        QVERIFY(sameAsRender());
        // Baselines for the counters checked after new points arrive.
        const std::uint64_t backdrops = chart_->BackdropPaintings();
        const std::uint64_t pictures = chart_->PicturePaintings();
        for (int tick = 0; tick < 3; ++tick) {
            // A new point each tick changes the picture but not what the backdrop draws.
            model_->Series(SeriesKind::Voltage).Append(kVoltageAxis + 100, kVoltage);
            model_->Series(SeriesKind::Capacity).Append(600, kArea);
            QVERIFY(sameAsRender());
        }
        // New points repaint the picture on each of the three grabs while the backdrop's kept
        // pixels serve as they are.
        QCOMPARE(chart_->BackdropPaintings(), backdrops);
        QCOMPARE(chart_->PicturePaintings(), pictures + 3);

        const QPoint onScale(chart_->PlotRect().left() - 10, 150);
        QCOMPARE(chart_->grab().toImage().pixelColor(onScale), scale);
        // Changing the captured colour changes what the backdrop draws, and the next grab shows it
        // at once.
        scale = QColor(0, 120, 0);
        QCOMPARE(chart_->grab().toImage().pixelColor(onScale), scale);
        const volt::Color ground{250, 250, 200};
        chart_->SetBackground(ground);
        QCOMPARE(chart_->grab().toImage().pixelColor(3, 3), volt::ToQColor(ground));
        // Two backdrop paintings: one for the new scale colour, one for the new background.
        QCOMPARE(chart_->BackdropPaintings(), backdrops + 2);
        QVERIFY(sameAsRender());
        // A resize moves the plot and the scales, so the backdrop is painted once more.
        chart_->resize(620, 360);  // the plot and the scales move
        QVERIFY(sameAsRender());
        QCOMPARE(chart_->BackdropPaintings(), backdrops + 3);
    }

    void aPartOfTheWidgetShowsTheChartAsItIsNowAndAnOverlayAloneReusesThePicture() {
        QCOMPARE(chart_->grab().toImage().pixelColor(3, 3), volt::ToQColor(kBackground));
        const QRect corner(0, 0, 20, 20);
        const std::uint64_t paintings = chart_->PicturePaintings();
        // Only the corner is to be painted (the rest lies under another window, say).
        QCOMPARE(chart_->grab(corner).toImage().pixelColor(3, 3), volt::ToQColor(kBackground));
        QCOMPARE(chart_->PicturePaintings(), paintings);

        const volt::Color changed{10, 20, 30};
        chart_->SetBackground(changed);
        // After the background changes, even a corner grab paints the whole picture once, so it
        // shows the chart as it is now.
        QCOMPARE(chart_->grab(corner).toImage().pixelColor(3, 3), volt::ToQColor(changed));
        QCOMPARE(chart_->PicturePaintings(), paintings + 1);
    }

    void aChartNobodyLooksAtFreesItsPictureAndPaintsItAgainWhenShown() {
        chart_->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
        const QImage seen = chart_->grab().toImage();
        // At least 500 * 320 * 4 = 640000 bytes: four bytes for each of the widget's pixels.
        QVERIFY(chart_->PictureBytes() >= qsizetype{500} * 320 * 4);

        // Hidden: freed at once; shown again, the same picture.
        chart_->hide();
        // Hiding frees the picture at once.
        QCOMPARE(chart_->PictureBytes(), qsizetype{0});
        chart_->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
        QCOMPARE(chart_->grab().toImage(), seen);

        // Covered by other windows, so not painted for the while: freed when it is over. A part
        // uncovered again is painted from a picture painted again first.
        chart_->SetUnseenMs(100);
        static_cast<void>(chart_->grab());
        QVERIFY(chart_->PictureBytes() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(chart_->PictureBytes(), qsizetype{0}, 2000);
        const std::uint64_t paintings = chart_->PicturePaintings();
        const QRect corner(0, 0, 20, 20);
        // A corner grab after the freeing paints the picture again, once, and shows the same
        // pixels as before.
        QCOMPARE(chart_->grab(corner).toImage(), seen.copy(corner));
        QCOMPARE(chart_->PicturePaintings(), paintings + 1);
        QVERIFY(chart_->PictureBytes() > 0);
    }

    void aMinimisedGraphWindowsChartHoldsNoPicture() {
        // The chart lives in a sub-window of an MDI area, which the area owns.
        QMdiArea area;
        area.resize(900, 700);
        auto* chart = new ChartWidget(*model_);
        QMdiSubWindow* sub = area.addSubWindow(chart);
        sub->resize(600, 400);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        static_cast<void>(area.grab());
        QVERIFY(chart->PictureBytes() > 0);
        // Minimising the sub-window frees the chart's picture at once.
        sub->showMinimized();
        QCOMPARE(chart->PictureBytes(), qsizetype{0});
        sub->showNormal();
        // Back to normal, the next grab paints a picture again.
        static_cast<void>(area.grab());
        QVERIFY(chart->PictureBytes() > 0);
    }

    void requestsAreCoalescedIntoOnePaintingPerFrame() {
        // The event filter counts the paint events the chart receives.
        volt::test::PaintCounter counter;
        chart_->installEventFilter(&counter);
        chart_->show();
        QVERIFY(QTest::qWaitForWindowExposed(chart_.get()));
        // The wait lets the paintings from showing settle before the count is reset.
        QTest::qWait(50);
        counter.Paints = 0;

        for (int i = 0; i < 200; ++i) {
            chart_->RequestUpdate();
        }
        QCOMPARE(counter.Paints, 0);  // nothing paints from inside the caller
        // The 200 requests end in one painting, which QTRY_COMPARE waits for.
        QTRY_COMPARE(counter.Paints, 1);
        QTest::qWait(3 * ChartWidget::kFrameMs);
        // No paintings follow later from the same requests.
        QCOMPARE(counter.Paints, 1);

        // A request every 2 ms for 200 ms: no more than one painting per frame.
        counter.Paints = 0;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 200) {
            chart_->RequestUpdate();
            QTest::qWait(2);
        }
        QTest::qWait(3 * ChartWidget::kFrameMs);
        // The frames the loop could span, counting a partial one: at 16 ms a frame, say, 200 ms
        // give 13 frames.
        const qint64 frames = clock.elapsed() / ChartWidget::kFrameMs + 1;
        QVERIFY2(counter.Paints >= 1 && counter.Paints <= frames,
                 qPrintable(
                     QStringLiteral("%1 paintings in %2 frames").arg(counter.Paints).arg(frames)));
        chart_->removeEventFilter(&counter);
    }

    void xorPenTwiceRestoresThePicture() {
        const QColor ground(10, 20, 30);
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        // Draws a grey line at row 5 in Xor mode, then one at row 12 in copy mode.
        const auto drawGreyXorLine = [&] {
            QPainter painter(&image);
            volt::PainterCanvas canvas(painter);
            QVERIFY(canvas.XorSupported());
            canvas.SetPen({Color{0x80, 0x80, 0x80}, 1, volt::PenStyle::Solid, volt::PenMode::Xor});
            canvas.Line({2, 5}, {15, 5});
            // A pen set without a mode copies again, so the second line overwrites its row on
            // every call.
            canvas.SetPen({Color{0x80, 0x80, 0x80}});  // back to copying
            canvas.Line({2, 12}, {15, 12});
        };
        drawGreyXorLine();
        // 0x80 xor 10, 20, 30 gives 138, 148, 158; the row below is untouched.
        QCOMPARE(image.pixelColor(8, 5), QColor(10 ^ 0x80, 20 ^ 0x80, 30 ^ 0x80));
        QCOMPARE(image.pixelColor(8, 6), ground);
        QCOMPARE(image.pixelColor(8, 12), QColor(0x80, 0x80, 0x80));
        drawGreyXorLine();
        // A second Xor with the same grey restores the ground, while the copied line stays grey.
        QCOMPARE(image.pixelColor(8, 5), ground);
        QCOMPARE(image.pixelColor(8, 12), QColor(0x80, 0x80, 0x80));
    }

    // Lines set straight into the image's memory against the same lines through QPainter (a
    // clip keeps the canvas on QPainter's path), shifted by a translation, copied and xored.
    void directLinesSetThePixelsQPainterSets() {
        // Lines takes the points in pairs, each pair one segment; the last pair here has zero
        // length.
        std::vector<volt::Point> inside = {
            {5, 2},   {5, 30},  {10, 30}, {10, 2},  {2, 35},
            {50, 35}, {50, 37}, {2, 37},  {20, 20}, {20, 20},
        };
        // Every slope: from the centre out to each point of a square ring, and back in.
        for (int d = -16; d <= 16; ++d) {
            for (const volt::Point far : {volt::Point{30 + d, 4}, volt::Point{30 + d, 38},
                                          volt::Point{14, 21 + d}, volt::Point{46, 21 + d}}) {
                // Two segments per ring point: from the centre out to it, and from one pixel right
                // of it back to one pixel off the centre.
                inside.push_back({30, 21});
                inside.push_back(far);
                inside.push_back({far.X + 1, far.Y});
                inside.push_back({31, 22});
            }
        }
        // Segments that run beyond the 60 x 45 image on each side.
        const std::vector<volt::Point> leaving = {{55, -5}, {55, 50}, {-3, 10}, {8, 12}};
        for (const bool xorMode : {false, true}) {
            const auto draw = [&](bool throughQPainter) {
                QImage image(60, 45, QImage::Format_ARGB32_Premultiplied);
                image.fill(QColor(10, 20, 30));
                QPainter painter(&image);
                // The translation shifts everything by (2, 1), so the direct path has to apply it
                // like QPainter does.
                painter.translate(2, 1);
                if (throughQPainter) {
                    // The clip covers the whole image in device pixels; per the test's comment it
                    // keeps the canvas drawing through QPainter.
                    painter.setClipRect(QRect(-2, -1, 60, 45));
                }
                volt::PainterCanvas canvas(painter);
                canvas.SetPen({Color{200, 100, 50}, 1, volt::PenStyle::Solid,
                               xorMode ? volt::PenMode::Xor : volt::PenMode::Copy});
                canvas.Lines(inside);
                canvas.Lines(leaving);
                return image;
            };
            const QImage direct = draw(false);
            const QImage qpainter = draw(true);
            int differing = 0;
            for (int y = 0; y < direct.height(); ++y) {
                for (int x = 0; x < direct.width(); ++x) {
                    differing += direct.pixel(x, y) == qpainter.pixel(x, y) ? 0 : 1;
                }
            }
            QVERIFY2(
                differing == 0,
                qPrintable(QStringLiteral("%1 pixels differ, xor %2").arg(differing).arg(xorMode)));
            // The segment from (5, 2) to (5, 30), shifted by (2, 1), covers (7, 10) opaque.
            QCOMPARE(direct.pixelColor(7, 10).alpha(), 255);
            QVERIFY(direct.pixel(7, 10) != QColor(10, 20, 30).rgb());  // the line is there
        }
    }

    // The dotted limit lines set straight into the image against QPainter's dotted polylines (a
    // clip keeps the canvas on QPainter's path), shifted by a translation: the polylines a limit
    // line makes (a point at each column's first, extreme and last pixel, steps of one column,
    // steep jumps and turns back), and polylines of any shape, closed ones and repeated points
    // among them, on 32-bit images with and without alpha.
    void dottedPolylinesSetThePixelsQPainterSets() {
        // A fixed seed, so the same polylines are drawn on every run.
        std::mt19937 random(24);
        const auto upTo = [&random](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        std::vector<std::vector<volt::Point>> polylines;
        for (int k = 0; k < 150; ++k) {
            std::vector<volt::Point> columns;
            // With spread 1, upTo(spread) is always 0, so top and bottom equal first and the
            // column is one point.
            const int spread = k % 3 == 0 ? 1 : 12;  // a third runs flat for long stretches
            int y = 5 + upTo(30);
            for (int x = 3 + upTo(5); x < 55; x += 1 + upTo(2)) {
                const int first = y;
                const int top = std::max(0, first - upTo(3) * upTo(spread));
                const int bottom = std::min(41, first + upTo(3) * upTo(spread));
                // Flat polylines keep their row seven times in eight and otherwise jump anywhere
                // in 0..41; the others end their column somewhere between top and bottom.
                y = spread > 1 ? top + upTo(bottom - top + 1) : upTo(8) != 0 ? first : upTo(42);
                for (const volt::Point p : {volt::Point{x, first}, volt::Point{x, top},
                                            volt::Point{x, bottom}, volt::Point{x, y}}) {
                    // A point equal to the one before it is dropped, so a flat column adds one
                    // point.
                    if (columns.empty() || columns.back() != p) {
                        columns.push_back(p);
                    }
                }
            }
            polylines.push_back(columns);
            // Between 2 and 9 random points; every tenth is closed on its first point and every
            // seventh repeats its second point.
            std::vector<volt::Point> any(2 + upTo(8));
            for (volt::Point& p : any) {
                p = {upTo(56), upTo(42)};
            }
            if (k % 10 == 0) {
                any.push_back(any.front());
            }
            if (k % 7 == 0) {
                any.insert(any.begin() + 1, any[1]);
            }
            polylines.push_back(any);
        }
        int differing = 0;
        // Both 32-bit formats, with and without alpha.
        for (const QImage::Format format :
             {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
            QImage blank(60, 45, format);
            blank.fill(QColor(250, 250, 250));
            for (const std::vector<volt::Point>& polyline : polylines) {
                const auto draw = [&](bool throughQPainter) {
                    QImage image = blank.copy();
                    QPainter painter(&image);
                    painter.translate(2, 1);
                    if (throughQPainter) {
                        painter.setClipRect(QRect(-2, -1, 60, 45));
                    }
                    volt::PainterCanvas canvas(painter);
                    canvas.SetPen({Color{200, 100, 50}, 1, volt::PenStyle::Dotted});
                    canvas.Polyline(polyline);
                    return image;
                };
                const QImage direct = draw(false);
                const QImage qpainter = draw(true);
                // Guards against a comparison of two blank images.
                QVERIFY(qpainter != blank);  // the line is there
                if (direct != qpainter) {
                    ++differing;
                    QString points;
                    for (const volt::Point p : polyline) {
                        points += QStringLiteral(" (%1,%2)").arg(p.X).arg(p.Y);
                    }
                    // Each differing polyline is printed so it can be drawn again.
                    qWarning("differs:%s", qPrintable(points));
                }
            }
        }
        QCOMPARE(differing, 0);
    }

    // A horizontal or vertical line is filled as a rectangle; its pixels are QPainter's line's,
    // in Xor mode too (the cross-hair), also where it leaves the device.
    void axisLinesSetThePixelsQPainterSets() {
        // Downward, upward, left and right lines, a single point, and two lines that leave the
        // device.
        const std::vector<std::pair<volt::Point, volt::Point>> lines = {
            {{5, 5}, {5, 40}},    {{8, 40}, {8, 5}},    {{2, 20}, {55, 20}}, {{55, 25}, {2, 25}},
            {{30, 30}, {30, 30}}, {{-5, 12}, {70, 12}}, {{40, -3}, {40, 60}}};
        for (const bool xorMode : {false, true}) {
            QImage viaCanvas(60, 45, QImage::Format_RGB32);
            viaCanvas.fill(QColor(10, 20, 30));
            // The reference starts from the same filled image.
            QImage viaQPainter = viaCanvas;
            {
                QPainter painter(&viaCanvas);
                volt::PainterCanvas canvas(painter);
                canvas.SetPen({Color{0x80, 0x80, 0x80}, 1, volt::PenStyle::Solid,
                               xorMode ? volt::PenMode::Xor : volt::PenMode::Copy});
                for (const auto& [from, to] : lines) {
                    canvas.Line(from, to);
                }
            }
            {
                QPainter painter(&viaQPainter);
                painter.setPen(QColor(0x80, 0x80, 0x80));
                if (xorMode) {
                    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                }
                for (const auto& [from, to] : lines) {
                    // The reference draws a zero-length line as a point, which the canvas's
                    // one-point line must match.
                    if (from == to) {
                        painter.drawPoint(from.X, from.Y);
                    } else {
                        painter.drawLine(from.X, from.Y, to.X, to.Y);
                    }
                }
            }
            QCOMPARE(viaCanvas, viaQPainter);
        }
    }

    // Texts are blended in from stamps rendered once; they must show what drawing them sets,
    // in each font and colour (the same text in two colours is two stamps), also shifted.
    void stampedTextsSetThePixelsDrawnTextsSet() {
        struct Case {
            volt::Font Font;
            QColor Ground;
            QPoint Shift;
        };
        // Point and pixel fonts, bold and not, dark text on light, light on dark, and two shifts.
        const std::vector<Case> cases = {
            {{8, volt::FontUnit::Point, false, Color{0, 0, 0}}, QColor(255, 255, 255), {0, 0}},
            {{16, volt::FontUnit::Pixel, true, Color{0, 0, 0}}, QColor(255, 255, 255), {3, 2}},
            {{8, volt::FontUnit::Point, false, Color{200, 30, 30}}, QColor(30, 40, 90), {0, 0}},
            {{8, volt::FontUnit::Point, false, Color{30, 30, 200}}, QColor(230, 240, 200), {1, 0}},
        };
        for (const Case& c : cases) {
            const auto draw = [&](bool stamped) {
                QImage image(160, 40, QImage::Format_RGB32);
                image.fill(c.Ground);
                QPainter painter(&image);
                painter.translate(c.Shift);
                volt::PainterCanvas canvas(painter);
                canvas.SetFont(c.Font);
                if (stamped) {
                    // The reference draws U+00B0, so the canvas has to read the byte 0xB0 as that
                    // character.
                    canvas.Text({4, 6}, "12.5 V\xB0");
                } else {
                    painter.setPen(volt::ToQColor(c.Font.Color));
                    // The reference's baseline is the text's top plus the ascent, so both texts
                    // start at row 6.
                    painter.drawText(QPoint(4, 6 + painter.fontMetrics().ascent()),
                                     QStringLiteral("12.5 V\u00B0"));
                }
                return image;
            };
            const QImage stamped = draw(true);
            const QImage drawn = draw(false);
            int inked = 0;
            int worst = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QColor a = stamped.pixelColor(x, y);
                    const QColor b = drawn.pixelColor(x, y);
                    // Pixels the reference changed from the ground; over 20 shows there is text to
                    // compare.
                    inked += b == c.Ground ? 0 : 1;
                    worst =
                        std::max({worst, std::abs(a.red() - b.red()),
                                  std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                }
            }
            QVERIFY(inked > 20);
            // Each channel may differ by at most 2 between stamped and drawn text.
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
        }
    }

    // A printer, a PDF or a scaled painter gets text, not a bitmap of it.
    void onlyAWholePixelRasterPaintingTakesStamps() {
        QImage image(80, 30, QImage::Format_RGB32);
        QPainter painter(&image);
        // On an unscaled raster image the stamp is taken and the call returns true.
        QVERIFY(volt::DrawTextStamp(painter, {2, 2}, "12", Qt::black));
        painter.scale(2, 2);
        // A scale of 2 refuses the stamp.
        QVERIFY(!volt::DrawTextStamp(painter, {2, 2}, "12", Qt::black));
        painter.resetTransform();
        painter.translate(0.5, 0);
        // A half-pixel translation refuses it too, as pixels would no longer line up.
        QVERIFY(!volt::DrawTextStamp(painter, {2, 2}, "12", Qt::black));
        painter.end();
        QPicture picture;
        QPainter recording(&picture);
        // A QPicture records commands rather than pixels, so it gets text as well.
        QVERIFY(!volt::DrawTextStamp(recording, {2, 2}, "12", Qt::black));
    }

    void pointSizesFollowTheDevicesResolution() {
        // 96 dots per inch expressed in dots per metre, the unit QImage keeps its resolution in.
        constexpr double kDotsPerMeterAt96 = 96 / 0.0254;
        const auto widths = [&](double dpiFactor) {
            QImage image(400, 60, QImage::Format_ARGB32_Premultiplied);
            image.setDotsPerMeterX(static_cast<int>(std::lround(kDotsPerMeterAt96 * dpiFactor)));
            image.setDotsPerMeterY(static_cast<int>(std::lround(kDotsPerMeterAt96 * dpiFactor)));
            QPainter painter(&image);
            volt::PainterCanvas canvas(painter);
            canvas.SetFont({10, volt::FontUnit::Point, true, Color{}});
            const int points = canvas.TextWidth("Voltage 12.50");
            canvas.SetFont({16, volt::FontUnit::Pixel, false, Color{}});
            const int pixels = canvas.TextWidth("Voltage 12.50");
            return std::pair{points, pixels};
        };
        const auto [points96, pixels96] = widths(1.0);
        const auto [points192, pixels192] = widths(2.0);
        QVERIFY(points96 > 0);
        // A point size doubles in pixels at twice the resolution, within an eighth of the 96 dpi
        // width.
        QVERIFY2(
            std::abs(points192 - 2 * points96) <= points96 / 8,
            qPrintable(QStringLiteral("%1 at 96 dpi, %2 at 192").arg(points96).arg(points192)));
        // A pixel size ignores the resolution: the widths may differ by 1 pixel at most.
        QVERIFY2(
            std::abs(pixels192 - pixels96) <= 1,
            qPrintable(QStringLiteral("%1 at 96 dpi, %2 at 192").arg(pixels96).arg(pixels192)));
    }

  private:
    volt::ColorScheme colors_;
    volt::LimitSettings limits_ = volt::kDefaultLimitSettings;
    // Rebuilt by init for each test and released by cleanup.
    std::unique_ptr<volt::GraphModel> model_;
    std::unique_ptr<ChartWidget> chart_;
};

// QTEST_MAIN creates the application and runs each private slot in turn.
QTEST_MAIN(ChartWidgetTest)
#include "chart_widget_test.moc"
