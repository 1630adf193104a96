#pragma once
// The graph window the chart benchmarks paint: an 8-hour charge run recorded second by second
// through the recording step (28800 samples, seven series, every one shown), and the plain way
// of drawing it that the chart is measured against: one QPainter call per series through every
// point.

#include <QImage>
#include <QPolygon>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "appearance/color_scheme.h"
#include "graph/chart_painting.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/plot_frame.h"
#include "graph/sample_recording.h"
#include "ui/graph/chart_widget.h"

namespace volt::bench {

inline constexpr Color kChartBackground{255, 255, 255};
inline const QString kChartTitle = QStringLiteral("Ch1  NiMH  10 cells  3000mAh  Charge");

// Second t of the run: a NiMH pack of 10 cells on 1.5 A.
[[nodiscard]] SampleReading ChargeSecond(std::int32_t t);

class ChargeRun {
  public:
    // Records samples seconds of the run, then refills every series, as a loaded run file is.
    explicit ChargeRun(std::int32_t samples);
    [[nodiscard]] GraphModel& Model() noexcept { return *model_; }
    // Records the run's next second; false when the window takes no more.
    bool AppendNext();

  private:
    ColorScheme colors_;
    LimitSettings limits_ = kDefaultLimitSettings;
    std::unique_ptr<GraphModel> model_;
    std::int32_t next_ = 0;
};

// The chart of the run's graph window: its title, background and, as the window gives them, each
// series' colour (the capacity area is filled in its series' colour).
[[nodiscard]] std::unique_ptr<ChartWidget> MakeChart(const GraphModel& model);

// Every point of each series at its pixel for the frame; capacity closed down to the bottom.
using SeriesPolygons = std::array<QPolygon, kSeriesKindCount>;
[[nodiscard]] SeriesPolygons MapEveryPoint(const GraphModel& model, const PlotFrame& frame);

// The chart as one drawPolyline per series (drawPolygon for the capacity area), with the same
// background, title and axes.
void PaintEveryPoint(QImage& image, const GraphModel& model, const PlotFrame& frame,
                     const SeriesPolygons& polygons);

// Share of pixels, 0..1, that differ between two images of one size.
[[nodiscard]] double DifferingShare(const QImage& a, const QImage& b);

}  // namespace volt::bench
