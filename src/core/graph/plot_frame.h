#pragma once
// The geometry of one painting of a graph window's chart: where the title and the plot lie for
// the chart's size, and how point positions and axis values map onto pixels. Every layer of the
// chart (background, series, scales, time labels, cross-hair) paints from one frame.
//
// The plot's Left, Top, Right() and Bottom() are its edges: the horizontal axis runs from the
// first point at Left to the last at Right(), the vertical axis from 0 at Bottom() to 1000 at
// Top, and the axis lines lie on Left and Bottom(). So the plot covers Width + 1 pixel columns.

#include <cstddef>
#include <cstdint>

#include "common/geometry.h"

namespace volt {

class GraphModel;

inline constexpr int kPlotSideMargin = 70;    // pixels from the chart's left and right edges
inline constexpr int kPlotBottomMargin = 30;  // pixels from the chart's bottom edge
inline constexpr int kTitleTop = 4;           // pixels from the chart's top edge
inline constexpr int kTitleFontPixels = 16;
inline constexpr int kPlotBelowTitle = 20;  // pixels between the title and the plot
inline constexpr int kPlotTop = kTitleTop + kTitleFontPixels + kPlotBelowTitle;

struct PlotFrame {
    Size Chart;
    Rect Plot;
    // The horizontal axis runs from 0 to Span: the last point's position, at least 1.
    std::int64_t Span = 1;
    // False when no series is visible: there is then nothing to convert pixels with.
    bool SeriesShown = false;

    // Pixels per point position.
    [[nodiscard]] double XStep() const noexcept {
        return static_cast<double>(Plot.Width) / static_cast<double>(Span);
    }
    // The column of point position index (0 <= index <= Span), rounded to the nearest pixel.
    [[nodiscard]] int XPixel(std::int64_t index) const noexcept {
        return Plot.Left + static_cast<int>((2 * index * Plot.Width + Span) / (2 * Span));
    }
    // The first point position drawn in column offset c (0 <= c <= Width), c pixels right of
    // Left: the smallest index whose XPixel is Left + c or more.
    [[nodiscard]] std::int64_t FirstIndexOfColumn(int c) const noexcept;
    // The row of an axis value, kept inside the plot (a value beyond the range lies on its edge).
    [[nodiscard]] int YPixel(double axis) const noexcept {
        double up = axis * static_cast<double>(Plot.Height) / 1000.0;
        up = up > Plot.Height ? Plot.Height : (up >= 0.0 ? up : 0.0);  // NaN -> 0
        return Plot.Bottom() - static_cast<int>(up + 0.5);
    }
    // The horizontal axis value of a pixel column and the vertical one of a pixel row.
    [[nodiscard]] double XValue(int x) const noexcept;
    [[nodiscard]] double AxisValue(int y) const noexcept;
};

// pointCount: points on the horizontal axis (0 or 1 give the span 0..1).
[[nodiscard]] PlotFrame MakePlotFrame(Size chart, std::size_t pointCount,
                                      bool seriesShown) noexcept;

// The frame for the model's chart: the horizontal axis spans the longest visible series.
[[nodiscard]] PlotFrame ChartFrame(Size chart, const GraphModel& model);

// The first point index of each pixel column in turn, from column 1 on: FirstIndexOfColumn(c)
// is ceil((2c - 1) Span / 2 Width), stepped from column to column as a quotient and remainder
// so that a walk over every column divides nothing.
class ColumnStepper {
  public:
    ColumnStepper(std::int64_t span, int width) noexcept
        : divisor_(2 * static_cast<std::int64_t>(width > 1 ? width : 1)),
          stepWhole_(2 * span / divisor_),
          stepRest_(2 * span % divisor_),
          next_((span + divisor_ - 1) / divisor_),
          rest_((span + divisor_ - 1) % divisor_) {}

    // The first index of the next column.
    [[nodiscard]] std::int64_t Next() noexcept {
        const std::int64_t first = next_;
        next_ += stepWhole_;
        rest_ += stepRest_;
        if (rest_ >= divisor_) {
            rest_ -= divisor_;
            ++next_;
        }
        return first;
    }

  private:
    std::int64_t divisor_;
    std::int64_t stepWhole_;
    std::int64_t stepRest_;
    std::int64_t next_;
    std::int64_t rest_;
};

}  // namespace volt
