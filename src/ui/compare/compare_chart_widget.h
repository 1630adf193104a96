#pragma once
// The chart of a comparison window: it paints the core's comparison layers (compare/
// compare_painting.h) on a PainterCanvas into a picture of its own, which it paints again only
// when the chart or its size changed; the pointer's line and each run's marker at the pointer
// come on top of a copy of the picture. It renders the same chart into any painter or Canvas at
// any size (bitmap, clipboard, metafile, printer), and reports what the pointer reads.

#include <QImage>
#include <QWidget>
#include <optional>

#include "common/canvas.h"
#include "compare/compare_layout.h"
#include "compare/compare_painting.h"
#include "compare/compare_readout.h"

class QMouseEvent;
class QPaintEvent;
class QPainter;

namespace volt {

class CompareChart;

class CompareChartWidget : public QWidget {
    Q_OBJECT

  public:
    // chart must outlive the widget.
    explicit CompareChartWidget(const CompareChart& chart, QWidget* parent = nullptr);

    // The chart changed (another quantity or axis): paint it again. The legend's texts stay.
    void ChartChanged();
    // The layout of the widget's current size.
    [[nodiscard]] CompareLayout Layout();
    // The readout at the pointer while it is over the plot.
    [[nodiscard]] const std::optional<CompareReadout>& Readout() const noexcept { return readout_; }

    void Render(QPainter& painter, QSize size);
    void Paint(Canvas& canvas, Size size);
    [[nodiscard]] QImage Bitmap();

  Q_SIGNALS:
    void ReadoutChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void UpdateReadout(std::optional<int> pointerX);
    // The widest legend text on a raster device; measured once per chart.
    [[nodiscard]] int LegendWidth();

    const CompareChart& chart_;
    CompareSpanCache cache_;
    QImage picture_;
    bool pictureStale_ = true;
    std::optional<CompareLayout> layout_;  // of the widget's size; reset by a change
    std::optional<int> legendWidth_;
    std::optional<int> pointerX_;
    std::optional<CompareReadout> readout_;
};

}  // namespace volt
