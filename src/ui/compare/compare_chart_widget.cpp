/*
 * Draws a comparison chart into a cached RGB32 image, sized to the widget at its device pixel
 * ratio. The image is painted again only after ChartChanged or a resize marks it stale. The
 * pointer's dashed line and each present run's marker are drawn over a copy of that image. The
 * layout for the widget's size and the legend's width are kept between paints. Mouse moves,
 * leaving and resizing all go through UpdateReadout, which asks the core for the readout at the
 * pointer's column and emits ReadoutChanged.
 */
#include "ui/compare/compare_chart_widget.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "compare/compare_chart.h"
#include "compare/compare_palette.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/graph/painter_canvas.h"

namespace volt {
namespace {

constexpr int kMarker = 7;  // pixels, the square of each run at the pointer

}  // namespace

CompareChartWidget::CompareChartWidget(const CompareChart& chart, QWidget* parent)
    : QWidget(parent), chart_(chart) {
    setObjectName(QStringLiteral("compareChart"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setMinimumSize(480, 300);
}

void CompareChartWidget::ChartChanged() {
    pictureStale_ = true;
    layout_.reset();
    UpdateReadout(pointerX_);
    update();
}

CompareLayout CompareChartWidget::Layout() {
    // The cached layout is rebuilt whenever its frame's chart size differs from the widget's, so a
    // resize needs no reset; ChartChanged resets it outright.
    if (!layout_ || layout_->Frame.Chart != Size{width(), height()}) {
        layout_ = LayoutCompareChart(chart_, {width(), height()}, LegendWidth());
    }
    return *layout_;
}

int CompareChartWidget::LegendWidth() {
    if (!legendWidth_) {
        // A 1x1 scratch image gives a raster painter to measure on. Nothing shown resets
        // legendWidth_, so a change of view does not measure again.
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter painter(&scratch);
        PainterCanvas measure(painter);
        legendWidth_ = LegendTextWidth(chart_, measure);
    }
    return *legendWidth_;
}

void CompareChartWidget::Paint(Canvas& canvas, Size size) {
    // Unlike Render, this measures the legend on the given canvas, whose text sizes may differ
    // from a raster painter's.
    const CompareLayout layout = LayoutCompareChart(chart_, size, canvas);
    PaintCompareChart(canvas, chart_, layout, LocaleDecimalSeparator(), cache_);
}

void CompareChartWidget::Render(QPainter& painter, QSize size) {
    // Raster devices measure texts as the screen does: the legend's width measured once serves.
    PainterCanvas canvas(painter);
    const CompareLayout layout =
        LayoutCompareChart(chart_, {size.width(), size.height()}, LegendWidth());
    PaintCompareChart(canvas, chart_, layout, LocaleDecimalSeparator(), cache_);
}

QImage CompareChartWidget::Bitmap() {
    QImage image(size(), QImage::Format_RGB32);
    QPainter painter(&image);
    Render(painter, image.size());
    return image;
}

void CompareChartWidget::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    // At a ratio of 2, a 400x300 widget keeps an 800x600 picture, rendered at 400x300 logical size
    // through the image's device pixel ratio.
    if (pictureStale_ || picture_.size() != size() * ratio) {
        picture_ = QImage(size() * ratio, QImage::Format_RGB32);
        picture_.setDevicePixelRatio(ratio);
        QPainter painter(&picture_);
        Render(painter, size());
        pictureStale_ = false;
    }
    QPainter painter(this);
    // Only the exposed rectangle is copied, with its source scaled by the ratio into the picture's
    // device pixels.
    painter.drawImage(
        event->rect(), picture_,
        QRectF(QPointF(event->rect().topLeft()) * ratio, QSizeF(event->rect().size()) * ratio));
    if (!readout_) {
        return;
    }
    const CompareLayout layout = Layout();
    const Rect& plot = layout.Frame.Plot;
    painter.setPen(QPen(ToQColor(kCompareAxis), 1, Qt::DashLine));
    painter.drawLine(readout_->Column, plot.Top, readout_->Column, plot.Bottom());
    for (std::size_t k = 0; k < readout_->Runs.size(); ++k) {
        const CompareReading& reading = readout_->Runs[k];
        if (!reading.Present) {
            continue;
        }
        const int row = layout.Frame.YPixel(layout.AxisOf(reading.Value));
        // kMarker / 2 is 3, so each 7-pixel square spans from 3 pixels before to 3 pixels after
        // the line and the run's row.
        painter.fillRect(readout_->Column - kMarker / 2, row - kMarker / 2, kMarker, kMarker,
                         ToQColor(CompareColor(k)));
    }
}

void CompareChartWidget::mouseMoveEvent(QMouseEvent* event) {
    UpdateReadout(event->position().toPoint().x());
}

void CompareChartWidget::leaveEvent(QEvent* /*event*/) {
    UpdateReadout(std::nullopt);
}

void CompareChartWidget::resizeEvent(QResizeEvent* /*event*/) {
    pictureStale_ = true;
    // The pointer has not moved, but the layout has, so the readout is read again at the same x.
    UpdateReadout(pointerX_);
}

void CompareChartWidget::UpdateReadout(std::optional<int> pointerX) {
    pointerX_ = pointerX;
    std::optional<CompareReadout> readout;
    if (pointerX) {
        readout = CompareReadoutAt(chart_, Layout(), *pointerX, LocaleDecimalSeparator());
    }
    // With no readout before and none now, there is neither a repaint nor a signal, so moves off
    // the plot cost nothing.
    if (!readout && !readout_) {
        return;
    }
    readout_ = std::move(readout);
    update();  // the picture stays; the pointer's line moves
    Q_EMIT ReadoutChanged();
}

}  // namespace volt
