#pragma once
// The chart of a graph window ("ct"): it paints the window's seven series through the core's
// chart layers on a PainterCanvas, and renders the same picture into any QPainter at any size
// (bitmap, clipboard, printer). What is drawn and where is decided in the core; the widget
// keeps the title, the background and series colours and the series' envelopes between
// paintings.
//
// Repaints are coalesced: recording ticks, refills and colour changes call RequestUpdate, which
// paints at most once per display frame, never from inside the caller. At one device pixel per
// pixel the chart is painted into an image of its own and copied onto the widget: on a 32-bit
// image the drawing surface sets the series' pixels directly (ui/graph/image_lines.h), many
// times faster than QPainter's line stroker.

#include <QImage>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "common/canvas.h"
#include "common/color.h"
#include "graph/chart_painting.h"
#include "graph/plot_frame.h"

class QPaintEvent;
class QPainter;

namespace volt {

class GraphModel;

class ChartWidget : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kFrameMs = 16;  // at most one painting per display frame

    // Layers painted on top of the chart (the painted scales, the cross-hair), on every painting.
    using AfterDraw = std::function<void(Canvas&, const PlotFrame&)>;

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
    // Paints the whole chart, as the widget shows it, into the painter's device at size.
    void Render(QPainter& painter, QSize size);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    const GraphModel& model_;
    QString title_;
    ChartLook look_;
    ChartSeriesCache cache_;
    AfterDraw afterDraw_;
    QTimer frameTimer_;
    QImage picture_;  // the last painting, at the widget's size
};

}  // namespace volt
