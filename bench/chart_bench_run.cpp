/*
 * Generates a synthetic 8-hour NiMH charge run, records it second by second through AppendSample
 * into a GraphModel, and draws it the plain way the chart is measured against. ChargeSecond gives
 * each second's reading, ChargeRun feeds those readings through a SilentWindow and then refills
 * every series, and MakeChart wraps the model in a ChartWidget. MapEveryPoint and then
 * PaintEveryPoint draw every point with plain QPainter calls, and DifferingShare compares the two
 * pictures pixel by pixel.
 */
#include "chart_bench_run.h"

#include <QPainter>
#include <QPen>

#include "graph/sample_recording.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/graph/painter_canvas.h"

namespace volt::bench {
namespace {

// A RecordingWindow whose every override does nothing and whose caption is empty, so recording
// runs with no window on screen.
class SilentWindow final : public RecordingWindow {
  public:
    [[nodiscard]] std::string Caption() const override { return {}; }
    void SetCaption(std::string_view) override {}
    void DetachFromChannels() override {}
    void ShowMessage(std::string_view) override {}
    void ShowValueLabels(const ValueLabelValues&) override {}
};

// Reproducible measuring noise of a few counts.
std::int32_t Noise(std::int32_t i, std::int32_t amplitude) {
    // The product wraps modulo 2^32; with amplitude 3 the remainder is taken modulo 7, giving 0..6
    // and so -3..3 after the subtraction.
    std::uint32_t x = static_cast<std::uint32_t>(i) * 2654435761U;
    x ^= x >> 15;
    return static_cast<std::int32_t>(x % static_cast<std::uint32_t>(2 * amplitude + 1)) - amplitude;
}

}  // namespace

// A NiMH pack of 10 cells on 1.5 A: the voltage climbs and peaks, the capacity grows, the pack
// warms towards the end.
SampleReading ChargeSecond(std::int32_t t) {
    SampleReading r;
    const double hours = t / 3600.0;
    // Voltage rises 18 per hour, and 60 more per hour after 7 hours: at t = 3600 it is 1318, and
    // at t = 28800 (8 hours) it is 1300 + 144 + 60 = 1504, before noise.
    r.Voltage =
        static_cast<std::int32_t>(1300 + 18 * hours + (hours > 7.0 ? 60 * (hours - 7) : 0)) +
        Noise(t, 3);
    r.Current = 1500 + Noise(t + 7, 8);
    // The 64-bit product keeps t * 1500 from overflowing, and 28800 seconds give 12000; the
    // temperature at 8 hours is 24 + 22, since 64 × 0.35 = 22.4 is truncated.
    r.Capacity = static_cast<std::int32_t>(t * 1500LL / 3600);
    r.Temperature = 24 + static_cast<std::int32_t>(hours * hours * 0.35);
    r.Cells.fill(static_cast<std::int16_t>(r.Voltage / 10));
    return r;
}

// Colours are set before the model is made from colors_ and limits_, which are declared ahead of
// model_ and so are already built. JoinRefills is called both before and after every series'
// refill is started.
ChargeRun::ChargeRun(std::int32_t samples) {
    colors_.Set(kVoltageColor, {220, 0, 0});
    colors_.Set(kCurrentColor, {0, 0, 220});
    colors_.Set(kCapacityColor, {150, 110, 0});
    colors_.Set(kTemperatureColor, {0, 140, 0});
    colors_.Set(kCapacityArea, {255, 240, 170});
    model_ = std::make_unique<GraphModel>(colors_, limits_);
    CgmHeader& h = model_->Document().Header;
    h.VoltageLimitShown = kFlagOn;
    h.CapacityLimitShown = kFlagOn;
    h.TemperatureLimitShown = kFlagOn;
    SetRunInfo(model_->Document(), 0, 2, 1);
    for (std::int32_t i = 0; i < samples; ++i) {
        if (!AppendNext()) {
            break;
        }
    }
    SetLimits(*model_, 1550, 12500, 45, 0);
    model_->JoinRefills();
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        model_->StartSeriesRefill(static_cast<SeriesKind>(k));
    }
    model_->JoinRefills();
}

bool ChargeRun::AppendNext() {
    SilentWindow window;
    // A fresh SilentWindow is made for each sample; next_++ makes the first call record second 0.
    return AppendSample(*model_, window, 2, ChargeSecond(next_++));
}

std::unique_ptr<ChartWidget> MakeChart(const GraphModel& model) {
    auto chart = std::make_unique<ChartWidget>(model);
    chart->SetTitle(kChartTitle);
    chart->SetBackground(kChartBackground);
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        const auto kind = static_cast<SeriesKind>(k);
        if (model.Series(kind).PointCount() > 0) {
            // A series with no points keeps the chart's own colour; otherwise its first point's
            // colour is used.
            chart->SetSeriesColor(kind, model.Series(kind).PointColor(0));
        }
    }
    return chart;
}

SeriesPolygons MapEveryPoint(const GraphModel& model, const PlotFrame& frame) {
    SeriesPolygons polygons;
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        const auto kind = static_cast<SeriesKind>(k);
        const std::vector<ChartPoint> points = model.Series(kind).CopyPoints();
        QPolygon& polygon = polygons[k];
        for (std::size_t i = 0; i < points.size(); ++i) {
            polygon.append(
                {frame.XPixel(static_cast<std::int64_t>(i)), frame.YPixel(points[i].Axis)});
        }
        // Points at the first and last x on the plot's bottom close the capacity area down to the
        // axis; prepending first leaves last() on the final data point.
        if (kind == SeriesKind::Capacity && !polygon.isEmpty()) {
            polygon.prepend({polygon.first().x(), frame.Plot.Bottom()});
            polygon.append({polygon.last().x(), frame.Plot.Bottom()});
        }
    }
    return polygons;
}

void PaintEveryPoint(QImage& image, const GraphModel& model, const PlotFrame& frame,
                     const SeriesPolygons& polygons) {
    QPainter painter(&image);
    PainterCanvas canvas(painter);
    PaintChartBackground(canvas, frame, kChartBackground);
    PaintChartTitle(canvas, frame, QStringToCp1252(kChartTitle));
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        const ChartSeries& series = model.Series(static_cast<SeriesKind>(k));
        if (!series.Visible() || series.PointCount() == 0) {
            continue;
        }
        const QColor color = ToQColor(series.PointColor(0));
        painter.setPen(QPen(color, 1));
        if (k == SeriesIndex(SeriesKind::Capacity)) {
            painter.setBrush(color);
            painter.drawPolygon(polygons[k]);
        } else {
            // The brush must be cleared here, because the painter keeps the capacity fill for any
            // later series.
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(polygons[k]);
        }
    }
    // The axes are painted last, so they lie over the series.
    PaintChartAxes(canvas, frame);
}

double DifferingShare(const QImage& a, const QImage& b) {
    // Both images become RGB32 so each pixel compares as one 32-bit word; the sizes come from a.
    // For example, 19200 differing pixels out of 1920 × 1000 give 0.01.
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    std::int64_t differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            differing += p[col] == q[col] ? 0 : 1;
        }
    }
    return static_cast<double>(differing) / (static_cast<double>(x.width()) * x.height());
}

}  // namespace volt::bench
