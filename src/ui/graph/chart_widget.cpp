#include "ui/graph/chart_widget.h"

#include <QPainter>

#include "graph/graph_model.h"
#include "ui/common/qt_text.h"
#include "ui/graph/painter_canvas.h"

namespace volt {

ChartWidget::ChartWidget(const GraphModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("ct"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every painting covers the whole widget
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { update(); });
}

void ChartWidget::SetTitle(const QString& title) {
    title_ = title;
    look_.Title = QStringToCp1252(title);
    RequestUpdate();
}

void ChartWidget::SetBackground(Color color) {
    look_.Background = color;
    RequestUpdate();
}

void ChartWidget::SetSeriesColor(SeriesKind kind, Color color) {
    look_.Series[SeriesIndex(kind)] = color;
    RequestUpdate();
}

void ChartWidget::SetAfterDraw(AfterDraw afterDraw) {
    afterDraw_ = std::move(afterDraw);
    RequestUpdate();
}

PlotFrame ChartWidget::Frame() const {
    return ChartFrame({width(), height()}, model_);
}

QRect ChartWidget::PlotRect() const {
    const Rect plot = Frame().Plot;
    return {plot.Left, plot.Top, plot.Width, plot.Height};
}

void ChartWidget::RequestUpdate() {
    if (!frameTimer_.isActive()) {
        frameTimer_.start();
    }
}

void ChartWidget::Render(QPainter& painter, QSize size) {
    PainterCanvas canvas(painter);
    const PlotFrame frame = ChartFrame({size.width(), size.height()}, model_);
    PaintChart(canvas, frame, model_, look_, cache_);
    if (afterDraw_) {
        afterDraw_(canvas, frame);
    }
}

void ChartWidget::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (devicePixelRatioF() != 1.0) {
        Render(painter, size());  // QPainter scales the chart's pixels for the screen
        return;
    }
    if (picture_.size() != size()) {
        picture_ = QImage(size(), QImage::Format_RGB32);
    }
    {
        QPainter picturePainter(&picture_);
        Render(picturePainter, size());
    }
    painter.drawImage(0, 0, picture_);
}

}  // namespace volt
