/*
 * Paints a graph model as a widget with cached images and reports mouse activity as signals.
 * Screen painting has layers: UpdateBackdrop records the backdrop into a drawing list and repaints
 * backdrop_ only when the recording differs from the last one. PaintPicture copies that backdrop
 * into picture_ and draws the plot and afterDraw on it; paintEvent then copies the needed areas of
 * picture_ to the screen and draws the overlay on top. Setters mark the picture stale and allow at
 * most one repaint per kFrameMs. The unseen_ timer and hideEvent release the images when nothing
 * has been painted for a while. Paint and Render draw everything in one pass on any canvas, for
 * export.
 */
#include "ui/graph/chart_widget.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cstring>

#include "graph/graph_model.h"
#include "ui/common/qt_text.h"
#include "ui/graph/painter_canvas.h"

namespace volt {

ChartWidget::ChartWidget(const GraphModel& model, QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("ct"));
    setAttribute(Qt::WA_OpaquePaintEvent);  // every painting covers what it repaints
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    // frameTimer_ defers an update asked for sooner than kFrameMs after the last picture.
    frameTimer_.setSingleShot(true);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { update(); });
    unseen_.setSingleShot(true);
    // Restarted by every paint, so it fires only after kUnseenMs without any painting.
    unseen_.setTimerType(Qt::VeryCoarseTimer);
    unseen_.setInterval(kUnseenMs);
    connect(&unseen_, &QTimer::timeout, this, &ChartWidget::ReleasePicture);
}

void ChartWidget::SetUnseenMs(int ms) {
    unseen_.setInterval(ms);
}

void ChartWidget::ReleasePicture() {
    unseen_.stop();
    picture_ = QImage();
    backdrop_ = QImage();
    backdropDrawing_.Clear();
    pictureStale_ = true;
    // The painting's scratch lists grow with the plot's width; the envelopes stay.
    cache_.Spans = {};
    cache_.Path = {};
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

void ChartWidget::SetBackdrop(Backdrop backdrop) {
    backdropLayer_ = std::move(backdrop);
    RequestUpdate();
}

void ChartWidget::SetOverlay(Overlay overlay) {
    // Marks nothing stale: the next paint copies the cached picture and draws the new overlay over
    // it.
    overlay_ = std::move(overlay);
    update();
}

void ChartWidget::SetPictureRepainted(PictureRepainted repainted) {
    repainted_ = std::move(repainted);
}

PlotFrame ChartWidget::Frame() const {
    return ChartFrame({width(), height()}, model_);
}

QRect ChartWidget::PlotRect() const {
    const Rect plot = Frame().Plot;
    return {plot.Left, plot.Top, plot.Width, plot.Height};
}

void ChartWidget::RequestUpdate() {
    pictureStale_ = true;
    if (frameTimer_.isActive()) {
        return;
    }
    // With no picture yet, since counts as kFrameMs and update() runs at once. If the last picture
    // is 10 ms old, the timer waits kFrameMs minus 10 ms. While the timer runs, further requests
    // only mark the picture stale.
    const qint64 since = sincePicture_.isValid() ? sincePicture_.elapsed() : kFrameMs;
    if (since >= kFrameMs) {
        update();  // painted when the event loop next runs
    } else {
        frameTimer_.start(static_cast<int>(kFrameMs - since));
    }
}

void ChartWidget::RepaintNow() {
    pictureStale_ = true;
    frameTimer_.stop();
    // repaint() paints at once, ignoring the frame limit.
    repaint();
}

void ChartWidget::UpdateOverlay(const QRegion& area) {
    update(area);
}

void ChartWidget::Paint(Canvas& canvas, Size size) {
    // Draws the whole chart on the canvas in one pass with no cached image, then the backdrop
    // layer and afterDraw.
    const PlotFrame frame = ChartFrame(size, model_);
    PaintChart(canvas, frame, model_, look_, cache_);
    if (backdropLayer_) {
        backdropLayer_(canvas, frame);
    }
    if (afterDraw_) {
        afterDraw_(canvas, frame);
    }
}

void ChartWidget::Render(QPainter& painter, QSize size) {
    PainterCanvas canvas(painter);
    Paint(canvas, {size.width(), size.height()});
}

void ChartWidget::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // A part of the widget alone (another window lies over the rest, or only the overlay moved)
    // is copied from the picture, which is painted afresh first if the chart has changed since.
    const bool whole = (QRegion(rect()) - event->region()).isEmpty();
    // A paint of the whole widget always rebuilds the picture. A partial paint reuses it only when
    // it is fresh and matches the pixel size and ratio.
    if (whole || pictureStale_ || picture_.size() != pixels ||
        picture_.devicePixelRatio() != ratio) {
        PaintPicture(pixels, ratio);
        pictureStale_ = false;
        sincePicture_.start();
        ++paintings_;
        if (repainted_) {
            // Told the frame only when the picture was actually rebuilt, not when areas are merely
            // copied.
            repainted_(Frame());
        }
    }
    QPainter painter(this);
    for (const QRect& area : event->region()) {
        // The source is scaled by ratio: at ratio 2, a 10x10 area at (5,5) comes from the 20x20
        // block at (10,10) of the picture.
        painter.drawImage(area, picture_,
                          QRectF(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio));
    }
    if (overlay_) {
        PainterCanvas canvas(painter);
        overlay_(canvas, Frame());
    }
    // Each paint restarts the countdown to releasing the images.
    unseen_.start();
}

void ChartWidget::UpdateBackdrop(const PlotFrame& frame, QSize pixels, qreal ratio) {
    // A new size or ratio gets a fresh image, and the old recording is cleared so the comparison
    // below cannot skip painting the blank image.
    if (backdrop_.size() != pixels || backdrop_.devicePixelRatio() != ratio) {
        backdrop_ = QImage(pixels, QImage::Format_RGB32);
        backdrop_.setDevicePixelRatio(ratio);
        backdropDrawing_.Clear();
    }
    QPainter painter(&backdrop_);
    PainterCanvas canvas(painter);
    // The backdrop is recorded here and painted by Replay only when the recording differs from the
    // last one, which backdrop_ already holds.
    DrawingList drawing(canvas);
    PaintChartBackdrop(drawing, frame, look_);
    if (backdropLayer_) {
        backdropLayer_(drawing, frame);
    }
    if (drawing.SameDrawing(backdropDrawing_)) {
        return;
    }
    drawing.Replay(canvas);
    backdropDrawing_ = std::move(drawing);
    ++backdropPaintings_;
}

void ChartWidget::PaintPicture(QSize pixels, qreal ratio) {
    // The picture is painted in the widget's own pixels; at another ratio QPainter scales them
    // for the screen.
    const PlotFrame frame = Frame();
    UpdateBackdrop(frame, pixels, ratio);
    if (picture_.size() != pixels || picture_.format() != backdrop_.format()) {
        picture_ = QImage(pixels, backdrop_.format());
    }
    picture_.setDevicePixelRatio(ratio);
    // The byte counts match: picture_ was just given backdrop_'s format and the same pixel size
    // that UpdateBackdrop gave backdrop_.
    std::memcpy(picture_.bits(), backdrop_.constBits(),
                static_cast<std::size_t>(backdrop_.sizeInBytes()));
    QPainter painter(&picture_);
    PainterCanvas canvas(painter);
    PaintChartPlot(canvas, frame, model_, look_, cache_);
    if (afterDraw_) {
        afterDraw_(canvas, frame);
    }
}

void ChartWidget::hideEvent(QHideEvent* event) {
    // Hidden or minimised, also with the main window: shown again, it is painted in full.
    ReleasePicture();
    QWidget::hideEvent(event);
}

void ChartWidget::mouseMoveEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    Q_EMIT MouseMoved(*pointer_);
}

void ChartWidget::mousePressEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    // Only a left press arms a click; the release checks it.
    leftPressed_ = event->button() == Qt::LeftButton;
    Q_EMIT MousePressed();
}

void ChartWidget::mouseReleaseEvent(QMouseEvent* event) {
    pointer_ = event->position().toPoint();
    // A click is a left release after a left press here that ends inside the widget; releasing
    // after dragging out is no click.
    const bool click =
        event->button() == Qt::LeftButton && leftPressed_ && rect().contains(*pointer_);
    leftPressed_ = false;
    Q_EMIT MouseReleased();
    if (click) {
        Q_EMIT Clicked();
    }
}

void ChartWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click: a press, but its release is no click.
    pointer_ = event->position().toPoint();
    leftPressed_ = false;
    Q_EMIT MousePressed();
    Q_EMIT DoubleClicked();
}

void ChartWidget::enterEvent(QEnterEvent* event) {
    pointer_ = event->position().toPoint();
    QWidget::enterEvent(event);
}

void ChartWidget::leaveEvent(QEvent* event) {
    // MouseLeft fires once, with the last known position; a leave with no known pointer is not
    // reported.
    if (pointer_) {
        const QPoint last = *pointer_;
        pointer_.reset();
        Q_EMIT MouseLeft(last);
    }
    QWidget::leaveEvent(event);
}

}  // namespace volt
