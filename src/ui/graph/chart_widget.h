#pragma once
// The chart of a graph window ("ct"): it paints the window's seven series through the core's
// chart layers on a PainterCanvas, and renders the same picture into any QPainter at any size
// (bitmap, clipboard, printer). What is drawn and where is decided in the core; the widget
// keeps the title, the background and series colours and the series' envelopes between
// paintings.
//
// Repaints are coalesced: recording ticks, refills and colour changes call RequestUpdate, which
// paints at most once per display frame, never from inside the caller (a request after a quiet
// frame asks Qt at once, so a once-a-second recording tick wakes the program no more often). The
// chart is painted into a picture of its own and copied onto the widget: on a 32-bit image the
// drawing surface sets the series' pixels directly (ui/graph/image_lines.h), many times faster
// than QPainter's line stroker. A painting of part of the widget (the cross-hair's overlay, an
// uncovered corner) only copies the picture, which is painted again first when the chart has
// changed since; the chart is painted again whenever the whole widget is. A chart nobody looks
// at (hidden, minimised, or not painted for a minute because other windows cover it) frees its
// picture, which costs four bytes a pixel, and paints it again when it is next shown.
//
// The widget reports the pointer as the chart's mouse events (ctMouseMove, ctMouseDown,
// ctMouseUp, ctClick, ctDblClick); leaving the chart counts as a move out of it.

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "common/canvas.h"
#include "common/color.h"
#include "common/drawing_list.h"
#include "graph/chart_painting.h"
#include "graph/plot_frame.h"

class QEnterEvent;
class QHideEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace volt {

class GraphModel;

class ChartWidget : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameMs = 16;      // at most one painting per display frame
    static constexpr int kUnseenMs = 60000;  // without a painting, the picture is freed

    // Layers painted on top of the chart (the painted scales), on every painting.
    using AfterDraw = std::function<void(Canvas&, const PlotFrame&)>;
    // A layer drawn wholly outside the plot's edges that changes only now and then (the scales
    // beside the plot): painted with the chart's background and title, before the plot, and on
    // the screen kept as pixels while it draws the same as at the last painting.
    using Backdrop = std::function<void(Canvas&, const PlotFrame&)>;
    // Painted on the widget above the chart's picture on every painting of the widget, also of
    // part of it, and never into Render: the cross-hair.
    using Overlay = std::function<void(Canvas&, const PlotFrame&)>;
    // Told after each painting of the chart's picture for the screen, before the overlay.
    using PictureRepainted = std::function<void(const PlotFrame&)>;

    // model must outlive the widget.
    ChartWidget(const GraphModel& model, QWidget* parent = nullptr);

    void SetTitle(const QString& title);
    [[nodiscard]] QString Title() const { return title_; }
    void SetBackground(Color color);
    [[nodiscard]] Color Background() const noexcept { return look_.Background; }
    void SetSeriesColor(SeriesKind kind, Color color);
    [[nodiscard]] Color SeriesColor(SeriesKind kind) const noexcept {
        return look_.Series[SeriesIndex(kind)];
    }
    void SetAfterDraw(AfterDraw afterDraw);
    void SetBackdrop(Backdrop backdrop);
    void SetOverlay(Overlay overlay);
    void SetPictureRepainted(PictureRepainted repainted);

    // The frame of the widget's current size: the plot rectangle and the axis conversions.
    [[nodiscard]] PlotFrame Frame() const;
    // The plot's left, top, width and height in pixels. Its right and bottom edges, where the
    // last point and the axis value 0 lie, are left + width and top + height (one past what
    // QRect::right() and bottom() say).
    [[nodiscard]] QRect PlotRect() const;

    // Asks for a repaint; requests within one display frame give one painting. GUI thread: a
    // refill's completion notifier, which runs on the refill's thread, gets here by a queued
    // call.
    void RequestUpdate();
    // Paints the chart again at once, before returning.
    void RepaintNow();
    // Paints the area again from the picture, with the overlay on top: the curves are not
    // painted again.
    void UpdateOverlay(const QRegion& area);
    // Paints the whole chart, as the widget shows it, into the painter's device at size.
    void Render(QPainter& painter, QSize size);
    // The same on any drawing surface (the metafile).
    void Paint(Canvas& canvas, Size size);

    // The pointer in the chart's pixels while it is over the chart (or dragging from it).
    [[nodiscard]] std::optional<QPoint> Pointer() const noexcept { return pointer_; }
    // Paintings of the chart's picture for the screen so far; copies of it do not count.
    [[nodiscard]] std::uint64_t PicturePaintings() const noexcept { return paintings_; }
    // The bytes the picture and its backdrop hold now: none while they are freed.
    [[nodiscard]] qsizetype PictureBytes() const noexcept {
        return picture_.sizeInBytes() + backdrop_.sizeInBytes();
    }
    // Paintings of the backdrop's pixels so far: it is kept while it draws the same.
    [[nodiscard]] std::uint64_t BackdropPaintings() const noexcept { return backdropPaintings_; }
    // How long a chart without a painting keeps its picture (kUnseenMs unless told otherwise).
    void SetUnseenMs(int ms);

  Q_SIGNALS:
    void MouseMoved(QPoint position);
    // The pointer left the chart; it was last seen at position.
    void MouseLeft(QPoint position);
    void MousePressed();  // any button
    void MouseReleased();
    // After the release of a left click on the chart (not of a double click).
    void Clicked();
    void DoubleClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ReleasePicture();
    // Paints the chart for the screen into picture_: the backdrop's pixels, then the plot and
    // the layers after it.
    void PaintPicture(QSize pixels, qreal ratio);
    // Brings backdrop_ up to date with what the backdrop draws now.
    void UpdateBackdrop(const PlotFrame& frame, QSize pixels, qreal ratio);

    const GraphModel& model_;
    QString title_;
    ChartLook look_;
    ChartSeriesCache cache_;
    AfterDraw afterDraw_;
    Backdrop backdropLayer_;
    QImage backdrop_;              // background, title and backdrop layer, as last painted
    DrawingList backdropDrawing_;  // what backdrop_ shows
    std::uint64_t backdropPaintings_ = 0;
    Overlay overlay_;
    PictureRepainted repainted_;
    QTimer frameTimer_;
    QTimer unseen_;  // restarted by each painting; runs out when nobody has looked for a while
    QElapsedTimer sincePicture_;  // since picture_ was last painted
    QImage picture_;              // the last painting, at the widget's size in device pixels
    std::uint64_t paintings_ = 0;
    bool pictureStale_ = true;  // the chart changed since picture_ was painted
    std::optional<QPoint> pointer_;
    bool leftPressed_ = false;  // a left press on the chart that may become a click
};

}  // namespace volt
