/*
 * Lays out and paints a pack's history chart: each run's capacity against its start time on a left
 * mAh scale, optionally one mode's end cell spread on a right mV scale, the nominal and trend
 * lines, a key and date labels. LayoutPackHistory comes first; its PackHistoryLayout holds the
 * time origin and span, both scales and whether spreads are shown, and painting, the key texts and
 * picking all place runs through it, so a click finds a marker where it was painted.
 */
#include "compare/pack_history_painting.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "common/cp1252.h"
#include "common/number_text.h"
#include "compare/compare_palette.h"
#include "graph/chart_painting.h"
#include "graph/scale_mapping.h"

namespace volt {
namespace {

// The padding on each side when every run starts at the same moment, giving a window of one day.
constexpr std::int64_t kHalfDay = 43200;  // seconds: the span of a history of one moment
constexpr int kKeyTop = kTitleTop + kTitleFontPixels + 6;
// The plot starts 18 pixels lower than usual to leave room for the key's line.
constexpr int kPlotTopWithKey = kPlotTop + 18;  // the key's line lies between title and plot
constexpr int kTickLength = 4;
constexpr int kNumberRise = 7;
constexpr int kUnitRise = 22;
constexpr int kLabelDrop = 7;
constexpr int kDateLabels = 6;
constexpr int kDay = 86400;
constexpr Font kNumberFont{8, FontUnit::Point, false, kCompareText};
constexpr Font kKeyFont{9, FontUnit::Point, false, kCompareText};
constexpr Color kTrendHistoryColor{16, 60, 90};  // a dark shade of the discharges' colour
// A click picks a marker within this many pixels in both directions.
constexpr int kPickRadius = kHistoryMarker;
// Example: a nominal of 2000 mAh makes the capacity scale reach at least 2060.
constexpr double kNominalHeadroom = 1.03;

[[nodiscard]] int RowOf(const PlotFrame& frame, const TickRange& range, double value) noexcept {
    return frame.YPixel(ScaleToAxis(value, range.Min, range.Max));
}

// Uses the "YYYY-MM-DD HH:MM" form of DateTimeText: spans under three days drop the year and keep
// the time, longer ones keep only the date.
[[nodiscard]] std::string DateLabel(std::int64_t seconds, std::int64_t span) {
    const std::string full = DateTimeText(seconds);
    return span < 3 * kDay ? full.substr(5) : full.substr(0, 10);  // "03-01 14:05" or the date
}

void Marker(Canvas& canvas, Point centre, Color color) {
    canvas.FillRect({centre.X - kHistoryMarker / 2, centre.Y - kHistoryMarker / 2, kHistoryMarker,
                     kHistoryMarker},
                    color);
}

void HollowMarker(Canvas& canvas, Point centre, Color color) {
    const int h = kHistoryMarker / 2;
    const std::array<Point, 5> square = {{{centre.X - h, centre.Y - h},
                                          {centre.X + h, centre.Y - h},
                                          {centre.X + h, centre.Y + h},
                                          {centre.X - h, centre.Y + h},
                                          {centre.X - h, centre.Y - h}}};
    canvas.SetPen({color});
    canvas.Polyline(square);
}

constexpr const char* kDischargeKey = "Discharge capacity";
constexpr const char* kChargeKey = "Charge capacity";
constexpr const char* kNominalKey = "Nominal";
constexpr const char* kTrendKey = "Trend";

// Maps a key text back to its colour by the key constants; every other text, the two spread texts,
// gets the spread colour, so a new key text needs a case here.
[[nodiscard]] Color KeyColor(const std::string& text) {
    if (text == kDischargeKey) {
        return kDischargeHistoryColor;
    }
    if (text == kChargeKey) {
        return kChargeHistoryColor;
    }
    if (text == kNominalKey) {
        return kNominalHistoryColor;
    }
    if (text == kTrendKey) {
        return kTrendHistoryColor;
    }
    return kSpreadHistoryColor;
}

[[nodiscard]] bool Counted(const PackHistoryEntry& entry) {
    return entry.Standing == PackRunStanding::Full;
}

// The tick count is recomputed with lround so that a division landing just below a whole number
// keeps the last tick. Left labels end left of the ticks, right ones start right of them, and the
// bold unit sits above the plot.
void PaintScale(Canvas& canvas, const PackHistoryLayout& layout, const TickRange& range, bool left,
                const std::string& unit, Color color) {
    const Rect& plot = layout.Frame.Plot;
    const int side = left ? plot.Left : plot.Right();
    const int steps = static_cast<int>(std::lround((range.Max - range.Min) / range.Step));
    canvas.SetPen({color});
    canvas.SetFont({kNumberFont.Size, kNumberFont.Unit, false, color});
    for (int k = 0; k <= steps; ++k) {
        const double value = range.Min + k * range.Step;
        const int row = RowOf(layout.Frame, range, value);
        canvas.Line({side, row}, {side + (left ? -kTickLength : kTickLength), row});
        const std::string text = std::to_string(RoundHalfEven(value));
        const int width = canvas.TextWidth(text);
        canvas.Text(
            {left ? side - kTickLength - 4 - width : side + kTickLength + 4, row - kNumberRise},
            text);
    }
    canvas.SetFont({10, FontUnit::Point, true, color});
    const int width = canvas.TextWidth(unit);
    canvas.Text(
        {left ? side - kTickLength - 4 - width : side + kTickLength + 4, plot.Top - kUnitRise},
        unit);
}

// Measures the whole row first, with the font that draws it, then centres it; each item is a
// marker, 6 pixels, its text and 24 pixels.
void PaintKey(Canvas& canvas, const PackHistory& history, const PackHistoryLayout& layout,
              int width) {
    const std::vector<std::string> texts = PackHistoryKeyTexts(history, layout);
    canvas.SetFont(kKeyFont);
    int total = 0;
    for (const std::string& text : texts) {
        total += kHistoryMarker + 6 + canvas.TextWidth(text) + 24;
    }
    int x = (width - total) / 2;
    for (const std::string& text : texts) {
        Marker(canvas, {x + kHistoryMarker / 2, kKeyTop + 7}, KeyColor(text));
        x += kHistoryMarker + 6;
        canvas.Text({x, kKeyTop}, text);
        x += canvas.TextWidth(text) + 24;
    }
}

// Six labels at equal steps from the plot's left edge to its right; each position is turned back
// into a time through the frame. A label is skipped when it repeats the previous one or would come
// within 8 pixels of it.
void PaintDates(Canvas& canvas, const PackHistoryLayout& layout) {
    const Rect& plot = layout.Frame.Plot;
    canvas.SetPen({kCompareAxis});
    canvas.SetFont(kNumberFont);
    std::string last;
    // Far left of the plot, so the first label never counts as overlapping.
    int lastRight = plot.Left - 1000;
    for (int k = 0; k < kDateLabels; ++k) {
        const int x = plot.Left + plot.Width * k / (kDateLabels - 1);
        const std::int64_t seconds = layout.FirstTime + RoundHalfEven(layout.Frame.XValue(x));
        std::string text = DateLabel(seconds, layout.Frame.Span);
        const int width = canvas.TextWidth(text);
        if (text == last || x - width / 2 <= lastRight + 8) {
            continue;
        }
        canvas.Line({x, plot.Bottom()}, {x, plot.Bottom() + kTickLength});
        canvas.Text({x - width / 2, plot.Bottom() + kLabelDrop}, text);
        // The label started at x - width / 2, so this is its right edge.
        lastRight = x + width - width / 2;
        last = std::move(text);
    }
}

// The markers of one mode (or of the spreads): the counted runs joined in time order, the
// others hollow beside the line.
template <typename PointOf>
void PaintLine(Canvas& canvas, const PackHistory& history, Color color, PointOf&& pointOf) {
    // Counted runs are joined in entry order, which is time order, with filled markers; uncounted
    // ones only get hollow markers and break no line. Entries without a point are skipped.
    std::vector<Point> points;
    std::vector<Point> uncounted;
    for (const PackHistoryEntry& entry : history.Entries) {
        if (const std::optional<Point> p = pointOf(entry)) {
            (Counted(entry) ? points : uncounted).push_back(*p);
        }
    }
    if (!points.empty()) {
        canvas.SetPen({color});
        canvas.Polyline(points);
        for (const Point& p : points) {
            Marker(canvas, p, color);
        }
    }
    for (const Point& p : uncounted) {
        HollowMarker(canvas, p, color);
    }
}

// Where an entry's capacity marker lies; uncounted runs off the scale are held at its edge.
[[nodiscard]] Point CapacityPoint(const PackHistoryLayout& layout, const PackHistoryEntry& e) {
    const Rect& plot = layout.Frame.Plot;
    // Counted runs lie inside the capacity scale already, since the layout was sized to them; the
    // clamp holds the others at the plot's top or bottom.
    return {layout.XOf(e.Run.StartTime),
            std::clamp(layout.CapacityRow(e.Run.CapacityMah), plot.Top, plot.Bottom())};
}

[[nodiscard]] std::optional<Point> SpreadPoint(const PackHistoryLayout& layout,
                                               const PackHistoryEntry& e) {
    // Only runs of the layout's spread mode that have a spread get a point.
    if (e.Run.Mode != layout.SpreadMode || !e.Run.EndCellSpreadMv) {
        return std::nullopt;
    }
    return Point{layout.XOf(e.Run.StartTime), layout.SpreadRow(*e.Run.EndCellSpreadMv)};
}

void PaintNominalAndTrend(Canvas& canvas, const PackHistory& history,
                          const PackHistoryLayout& layout) {
    if (!history.Details.NominalMah) {
        return;
    }
    const Rect& plot = layout.Frame.Plot;
    const int row = layout.CapacityRow(*history.Details.NominalMah);
    canvas.SetPen({kNominalHistoryColor, 1, PenStyle::Dotted});
    canvas.Line({plot.Left, row}, {plot.Right(), row});
    if (!history.Trend) {
        return;
    }
    const PackTrend& trend = *history.Trend;
    const double nominal = *history.Details.NominalMah;
    // The trend is in % of nominal and is turned back into mAh: 82 % of 2000 nominal lies at the
    // 1640 mAh row.
    const Point from{layout.XOf(history.Entries[trend.FirstEntry].Run.StartTime),
                     layout.CapacityRow(trend.FirstPercent * nominal / 100.0)};
    const Point to{layout.XOf(history.Entries[trend.LastEntry].Run.StartTime),
                   layout.CapacityRow(trend.LastPercent * nominal / 100.0)};
    canvas.SetPen({kTrendHistoryColor, 2});
    canvas.Line(from, to);
}

}  // namespace

int PackHistoryLayout::XOf(std::int64_t startTime) const noexcept {
    // Times outside the layout's window are pinned to the plot's left or right edge.
    return Frame.XPixel(std::clamp<std::int64_t>(startTime - FirstTime, 0, Frame.Span));
}

int PackHistoryLayout::CapacityRow(double mah) const noexcept {
    return RowOf(Frame, Capacity, mah);
}

int PackHistoryLayout::SpreadRow(double mv) const noexcept {
    return RowOf(Frame, Spread, mv);
}

// The capacity scale covers only full runs, so a partial or cut-short dip does not stretch it, or
// all runs when none is full, plus the nominal with headroom. The time window spans the earliest
// to latest start with padding; the spread scale runs from 0 to the widest spread of the chosen
// mode.
PackHistoryLayout LayoutPackHistory(const PackHistory& history, Size size, PackRunMode spreadMode) {
    PackHistoryLayout layout;
    layout.SpreadMode = spreadMode;
    layout.Frame = MakePlotFrame(size, 2, true);
    Rect& plot = layout.Frame.Plot;
    plot.Top = kPlotTopWithKey;
    plot.Height = std::max(size.Height - kPlotBottomMargin - kPlotTopWithKey, 0);
    const bool anyCounted = std::any_of(history.Entries.begin(), history.Entries.end(), Counted);
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::optional<double> lowest;
    std::optional<double> highest;
    const auto include = [&](double mah) {
        lowest = std::min(lowest.value_or(mah), mah);
        highest = std::max(highest.value_or(mah), mah);
    };
    std::int32_t widestSpread = 0;
    for (std::size_t i = 0; i < history.Entries.size(); ++i) {
        const PackHistoryEntry& entry = history.Entries[i];
        const PackRun& run = entry.Run;
        first = i == 0 ? run.StartTime : std::min(first, run.StartTime);
        last = i == 0 ? run.StartTime : std::max(last, run.StartTime);
        if (Counted(entry) || !anyCounted) {
            include(run.CapacityMah);
        }
        if (run.Mode == spreadMode && run.EndCellSpreadMv) {
            layout.HasSpread = true;
            widestSpread = std::max(widestSpread, *run.EndCellSpreadMv);
        }
    }
    if (history.Details.NominalMah) {
        // A little room above the nominal, so that its line does not lie on the plot's frame.
        include(*history.Details.NominalMah * kNominalHeadroom);
    }
    // A margin of a twentieth of the span (half a day for one moment) keeps the first and last
    // markers off the plot's edges.
    const std::int64_t pad =
        last > first ? std::max<std::int64_t>((last - first) / 20, 1) : kHalfDay;
    // Example: runs over 100 days give a pad of 5 days and a window of 110 days starting 5 days
    // before the first run.
    layout.FirstTime = first - pad;
    layout.Frame.Span = last - first + 2 * pad;
    // About one step per 60 pixels of height, never fewer than 2.
    const int ticks = std::max(plot.Height / 60, 2);
    // Without any run or nominal both ends are 0, and NiceRange widens that empty range.
    layout.Capacity = NiceRange(lowest.value_or(0.0), highest.value_or(0.0), ticks);
    // At least 1 mV, so the range is not empty and starts at 0 rather than being widened below it.
    layout.Spread = NiceRange(0.0, std::max(widestSpread, 1), ticks);
    return layout;
}

// Key order is discharges, charges, spread, nominal, trend, each only when present; the spread
// text depends on the layout.
std::vector<std::string> PackHistoryKeyTexts(const PackHistory& history,
                                             const PackHistoryLayout& layout) {
    std::vector<std::string> texts;
    if (history.Discharges) {
        texts.emplace_back(kDischargeKey);
    }
    if (history.Charges) {
        texts.emplace_back(kChargeKey);
    }
    if (layout.HasSpread) {
        texts.emplace_back(layout.SpreadMode == PackRunMode::Discharge
                               ? "End cell spread (discharges)"
                               : "End cell spread (charges)");
    }
    if (history.Details.NominalMah) {
        texts.emplace_back(kNominalKey);
    }
    if (history.Trend) {
        texts.emplace_back(kTrendKey);
    }
    return texts;
}

// Distance is the larger of the horizontal and vertical gaps, so the pick area is a square. Both
// points of each entry are tried; on a tie the earlier one stays, since only a strictly nearer
// point replaces it. Returns an index into Entries.
std::optional<std::size_t> PackHistoryEntryAt(const PackHistory& history,
                                              const PackHistoryLayout& layout, Point pixel) {
    std::optional<std::size_t> nearest;
    int nearestDistance = kPickRadius + 1;
    const auto consider = [&](std::size_t i, Point p) {
        const int distance = std::max(std::abs(p.X - pixel.X), std::abs(p.Y - pixel.Y));
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = i;
        }
    };
    for (std::size_t i = 0; i < history.Entries.size(); ++i) {
        const PackHistoryEntry& entry = history.Entries[i];
        consider(i, CapacityPoint(layout, entry));
        if (layout.HasSpread) {
            if (const std::optional<Point> p = SpreadPoint(layout, entry)) {
                consider(i, *p);
            }
        }
    }
    return nearest;
}

void PaintPackHistory(Canvas& canvas, const PackHistory& history, const PackHistoryLayout& layout) {
    const PlotFrame& frame = layout.Frame;
    const Rect& plot = frame.Plot;
    PaintChartBackground(canvas, frame, kCompareBackground);
    // The title text goes through Utf8ToCp1252 since the pack name is UTF-8.
    PaintChartTitle(canvas, frame, Utf8ToCp1252("Pack " + history.Pack));
    PaintKey(canvas, history, layout, frame.Chart.Width);

    // Gridlines at the capacity scale's steps.
    std::vector<Point> grid;
    // Gridlines use the same steps as the left scale, so each lines up with a number.
    const int steps = static_cast<int>(
        std::lround((layout.Capacity.Max - layout.Capacity.Min) / layout.Capacity.Step));
    for (int k = 0; k <= steps; ++k) {
        const int row = layout.CapacityRow(layout.Capacity.Min + k * layout.Capacity.Step);
        grid.push_back({plot.Left, row});
        grid.push_back({plot.Right(), row});
    }
    canvas.SetPen({kCompareGrid});
    canvas.Lines(grid);

    PaintNominalAndTrend(canvas, history, layout);
    // Spreads are painted first and discharges last, so the discharge line lies over the others.
    if (layout.HasSpread) {
        PaintLine(canvas, history, kSpreadHistoryColor,
                  [&](const PackHistoryEntry& e) { return SpreadPoint(layout, e); });
    }
    for (const PackRunMode mode : {PackRunMode::Charge, PackRunMode::Discharge}) {
        PaintLine(canvas, history,
                  mode == PackRunMode::Discharge ? kDischargeHistoryColor : kChargeHistoryColor,
                  [&](const PackHistoryEntry& e) -> std::optional<Point> {
                      if (e.Run.Mode != mode) {
                          return std::nullopt;
                      }
                      return CapacityPoint(layout, e);
                  });
    }

    canvas.SetPen({kCompareAxis});
    const std::array<Point, 5> corners = {{{plot.Left, plot.Top},
                                           {plot.Right(), plot.Top},
                                           {plot.Right(), plot.Bottom()},
                                           {plot.Left, plot.Bottom()},
                                           {plot.Left, plot.Top}}};
    // The frame comes after the lines so it stays visible over markers held at the plot's edges.
    canvas.Polyline(corners);
    PaintScale(canvas, layout, layout.Capacity, true, "mAh", kCompareText);
    if (layout.HasSpread) {
        PaintScale(canvas, layout, layout.Spread, false, "mV", kSpreadHistoryColor);
    }
    PaintDates(canvas, layout);
}

}  // namespace volt
