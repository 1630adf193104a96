// The chart's layers on the recording canvas: what is drawn, in which order, and that the
// per-column envelope paints the very pixels that drawing every point paints.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "appearance/color_scheme.h"
#include "graph/chart_painting.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/plot_frame.h"
#include "graph/sample_recording.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

using test::DrawnFill;
using test::DrawnLine;
using test::DrawnLines;
using test::DrawnPolygon;
using test::DrawnPolyline;
using test::DrawnText;
using test::RecordingCanvas;

// One colour for each series kind, looked up by SeriesIndex; all seven differ, so a colour in a
// recording tells which kind drew it. The tests hand this table to PaintChartSeries and use it in
// DrawEveryPoint, so both pictures colour alike.
constexpr std::array<Color, kSeriesKindCount> kKindColors = {{
    {200, 200, 0},  // capacity area
    {255, 0, 0},
    {0, 0, 255},
    {0, 160, 0},
    {128, 0, 0},
    {160, 160, 0},
    {0, 96, 0},
}};
// Both canvases of a pixel comparison start filled with this, so any pixel that differs comes from
// the series drawn on them.
constexpr Color kBackground{230, 230, 250};

[[nodiscard]] Color KindColor(SeriesKind kind) {
    return kKindColors[SeriesIndex(kind)];
}

// Every point drawn as it is: the line into point i in its colour, capacity as one polygon down
// to the bottom edge in its series' colour.
void DrawEveryPoint(Canvas& canvas, const PlotFrame& frame, const GraphModel& model) {
    // Capacity comes first, so the curves drawn after it lie over the area, as in the envelope
    // picture this is compared with.
    for (const SeriesKind kind :
         {SeriesKind::Capacity, SeriesKind::Voltage, SeriesKind::Current, SeriesKind::Temperature,
          SeriesKind::MaxLineVoltage, SeriesKind::MaxLineCapacity, SeriesKind::MaxLineTemp}) {
        const ChartSeries& series = model.Series(kind);
        if (!series.Visible()) {
            continue;
        }
        // Indices past frame.Span fall beyond the plot's right edge, so only the first Span + 1
        // points are drawn; with Span 3999, for example, 4000 points are kept.
        std::vector<ChartPoint> points = series.CopyPoints();
        points.resize(std::min(points.size(), static_cast<std::size_t>(frame.Span) + 1));
        // The painter fills the area in the series' colour as it is now, whatever the points were
        // recorded in, so the reference does the same.
        if (kind == SeriesKind::Capacity) {
            for (ChartPoint& point : points) {
                point.Color = KindColor(kind);
            }
        }
        // Index i maps to a column through XPixel and the point's axis value to a row through
        // YPixel.
        const auto at = [&](std::size_t i) {
            return Point{frame.XPixel(static_cast<std::int64_t>(i)), frame.YPixel(points[i].Axis)};
        };
        if (kind != SeriesKind::Capacity) {
            // A single point is a zero-length line, which draws one dot, as in the one-point case
            // of NoneOneAndTwoPoints.
            if (points.size() == 1) {
                canvas.SetPen({points[0].Color});
                canvas.Line(at(0), at(0));
            }
            // Each segment takes the colour of the point it runs into, not the one it leaves.
            for (std::size_t i = 1; i < points.size(); ++i) {
                canvas.SetPen({points[i].Color});
                canvas.Line(at(i - 1), at(i));
            }
            continue;
        }
        // Each run of equal colours becomes one polygon; after the recolouring above every point
        // has one colour, so this makes one polygon down to the bottom edge.
        for (std::size_t from = 0; from < points.size();) {
            std::size_t to = from + 1;
            while (to < points.size() && points[to].Color == points[from].Color) {
                ++to;
            }
            // A later run starts at the previous run's last point, so neighbouring polygons share
            // an edge and leave no gap between them.
            const std::size_t start = from > 0 ? from - 1 : 0;
            // The outline goes bottom edge, the points, bottom edge: for two points at x 70 and
            // 730 it is (70, bottom), (70, y0), (730, y1), (730, bottom).
            std::vector<Point> polygon = {{at(start).X, frame.Plot.Bottom()}};
            for (std::size_t i = start; i < to; ++i) {
                polygon.push_back(at(i));
            }
            polygon.push_back({at(to - 1).X, frame.Plot.Bottom()});
            canvas.SetPen({points[from].Color});
            canvas.SetBrush({points[from].Color, BrushStyle::Solid});
            canvas.Polygon(polygon);
            from = to;
        }
    }
}

// Every series starts hidden, so a test shows only the series it fills.
class ChartPainting : public ::testing::Test {
  protected:
    ChartPainting() {
        for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
            model.Series(static_cast<SeriesKind>(k)).SetVisible(false);
        }
    }
    // Replaces the series with these axis values, all in the kind's colour, and shows it.
    void Fill(SeriesKind kind, const std::vector<double>& axis) {
        ChartSeries& series = model.Series(kind);
        series.Clear();
        for (const double a : axis) {
            series.Append(a, KindColor(kind));
        }
        series.SetVisible(true);
    }
    // A random walk that strays beyond 0..1000 now and then; its colour changes about once in
    // colourRun points.
    void FillRandom(SeriesKind kind, std::size_t count, int colourRun) {
        // change(rng) is 0 with chance 1 / (colourRun + 1): with 1000000 the colour practically
        // never changes, with 3 it changes about every fourth point.
        std::uniform_real_distribution<double> step(-25.0, 25.0);
        std::uniform_int_distribution<int> change(0, colourRun);
        ChartSeries& series = model.Series(kind);
        series.Clear();
        // Each kind starts its walk 120 units above the previous one's start, e.g. index 2 at 340,
        // so the curves mostly keep apart.
        double axis = 100.0 + 120.0 * static_cast<double>(SeriesIndex(kind));
        Color color = KindColor(kind);
        for (std::size_t i = 0; i < count; ++i) {
            // The clamp to -60..1060 lets the walk leave the 0..1000 range, so points beyond the
            // plot's edges are painted too.
            axis = std::clamp(axis + step(rng), -60.0, 1060.0);
            if (change(rng) == 0) {
                // The sum wraps modulo 256 in the cast, so the blue channel cycles instead of
                // overflowing.
                color.B = static_cast<std::uint8_t>(color.B + 17);
            }
            series.Append(axis, color);
        }
        series.SetVisible(true);
    }

    // A fixed seed, so every run draws the same walks.
    std::mt19937 rng{42};
    ColorScheme colors;
    LimitSettings limits = kDefaultLimitSettings;
    GraphModel model{colors, limits};
    // PaintChartSeries keeps its per-series envelopes here between calls; the tests that reuse it
    // check that the kept ones stay right.
    ChartSeriesCache cache;
};

TEST_F(ChartPainting, EnvelopeGivesThePictureOfDrawingEveryPoint) {
    struct Case {
        Size Chart;
        std::size_t Points;
        int ColourRun;
    };
    const std::vector<Case> cases = {
        {{800, 470}, 28800, 1000000},                            // a full run: 44 points a column
        {{1920, 1000}, 28800, 1000000}, {{800, 470}, 5000, 40},  // colours changed while recording
        {{1920, 1000}, 1500, 1000000},                           // fewer points than columns
        {{800, 470}, 661, 3},                                    // one point a column
        {{800, 470}, 662, 1000000},     {{300, 200}, 3, 1},
        {{150, 100}, 2000, 7},  // a plot 10 px wide
    };
    for (const Case& c : cases) {
        for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
            FillRandom(static_cast<SeriesKind>(k), c.Points, c.ColourRun);
        }
        // The frame follows the chart's size and the model, so it is taken afresh for each case
        // after the refill.
        const PlotFrame frame = ChartFrame(c.Chart, model);
        RecordingCanvas envelope(c.Chart, kBackground);
        PaintChartSeries(envelope, frame, model, kKindColors, cache);
        RecordingCanvas everyPoint(c.Chart, kBackground);
        DrawEveryPoint(everyPoint, frame, model);
        // Any pixel the envelope paints differently from drawing every point fails the case; the
        // message names the size and count.
        EXPECT_EQ(test::DifferingPixels(envelope, everyPoint), 0U)
            << c.Chart.Width << "x" << c.Chart.Height << ", " << c.Points << " points";
        // The point of it: far fewer pixels handed to the canvas than points.
        std::size_t vertices = 0;
        for (const test::DrawCommand& command : envelope.Commands()) {
            vertices += command.Points.size();
        }
        // The bound is checked only with more than ten points a column and colours that
        // practically never change; at 800 x 470 the plot is 660 px wide, so 7 kinds give at most
        // 7 * 4 * 663 = 18564 vertices against 7 * 28800 points.
        if (c.Points > 10 * static_cast<std::size_t>(frame.Plot.Width) && c.ColourRun > 1000) {
            EXPECT_LE(vertices, kSeriesKindCount * 4 * (frame.Plot.Width + 3));
        }
    }
}

// Each kind in turn is refilled with the others and then hidden; since every kind has its own
// colour, its colour must be absent and every other present.
TEST_F(ChartPainting, HiddenSeriesAreNotDrawn) {
    for (std::size_t hidden = 0; hidden < kSeriesKindCount; ++hidden) {
        for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
            FillRandom(static_cast<SeriesKind>(k), 500, 1000000);
        }
        model.Series(static_cast<SeriesKind>(hidden)).SetVisible(false);
        RecordingCanvas canvas;
        PaintChartSeries(canvas, ChartFrame({800, 470}, model), model, kKindColors, cache);
        for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
            if (k == hidden) {
                EXPECT_NO_DRAWING_IN(canvas, kKindColors[k]);
            } else {
                EXPECT_TRUE(canvas.DrawsIn(kKindColors[k])) << "kind " << k;
            }
        }
    }
}

// 800 x 470: the plot spans x 70..730 and y 40..440, 400 px for 1000 axis units.
TEST_F(ChartPainting, NoneOneAndTwoPoints) {
    struct Case {
        const char* Name;
        std::vector<double> Axis;
        std::vector<Point> Line;  // the ends of the lines; empty: nothing drawn
        std::vector<Point> Area;
    };
    // At 0.4 px a unit, 250 lands on row 440 - 100 = 340 and 750 on 140; -100 and 1400 are held to
    // rows 440 and 40, and there the curve's first point is the bottom-left corner, listed once.
    const std::vector<Case> cases = {
        {"no point", {}, {}, {}},
        {"one point: a dot at the left edge",
         {250},
         {{70, 340}, {70, 340}},
         {{70, 440}, {70, 340}}},
        {"two points: edge to edge",
         {250, 750},
         {{70, 340}, {730, 140}},
         {{70, 440}, {70, 340}, {730, 140}, {730, 440}}},
        {"beyond the range: on the plot's edges",
         {-100, 1400},
         {{70, 440}, {730, 40}},
         {{70, 440}, {730, 40}, {730, 440}}},
    };
    for (const Case& c : cases) {
        Fill(SeriesKind::Voltage, c.Axis);
        Fill(SeriesKind::Capacity, c.Axis);
        RecordingCanvas canvas;
        PaintChartSeries(canvas, ChartFrame({800, 470}, model), model, kKindColors, cache);
        const Color voltage = KindColor(SeriesKind::Voltage);
        const Color area = KindColor(SeriesKind::Capacity);
        // With no point nothing at all is drawn, not even an empty area.
        if (c.Line.empty()) {
            EXPECT_TRUE(canvas.Commands().empty()) << c.Name << ":\n" << canvas.Listing();
            continue;
        }
        EXPECT_DRAWS(canvas, DrawnLines(c.Line, {voltage})) << c.Name;
        // The area is filled without a pen and outlined by lines of its own.
        EXPECT_DRAWS(canvas,
                     DrawnPolygon(c.Area, {area, 1, PenStyle::None}, {area, BrushStyle::Solid}))
            << c.Name;
        // Three commands: the voltage lines, the area's pen-less fill and its outline.
        EXPECT_EQ(canvas.Commands().size(), 3U) << c.Name << ":\n" << canvas.Listing();
    }
}

// A limit line is dotted: one polyline through the columns, so that the dots run on across
// them, in every backend that draws the chart.
TEST_F(ChartPainting, LimitLinesAreOneDottedPolylineAndCurvesStaySolid) {
    // The four limit points set the span to 3, so columns lie 660 / 3 = 220 px apart at 70, 290,
    // 510 and 730, and 500 units land on row 240.
    Fill(SeriesKind::MaxLineVoltage, {500, 500, 500, 750});
    Fill(SeriesKind::Voltage, {250, 750});
    RecordingCanvas canvas;
    PaintChartSeries(canvas, ChartFrame({800, 470}, model), model, kKindColors, cache);
    const Color limit = KindColor(SeriesKind::MaxLineVoltage);
    EXPECT_DRAWS(canvas, DrawnPolyline({{70, 240}, {290, 240}, {510, 240}, {730, 140}},
                                       {limit, 1, PenStyle::Dotted}));
    // The two-point voltage curve ends at column 290, its index 1, not at the right edge: the span
    // is the longest visible series'.
    EXPECT_DRAWS(canvas, DrawnLines({{70, 340}, {290, 140}}, {KindColor(SeriesKind::Voltage)}));
    // Exactly one dotted polyline for the limit and one set of lines for the curve.
    EXPECT_EQ(canvas.Commands().size(), 2U) << canvas.Listing();
}

// The area's points may have been added in other colours (the table changed while recording):
// the whole area takes the series' colour as it is now.
TEST_F(ChartPainting, CapacityAreaIsFilledInItsSeriesColour) {
    constexpr Color kOld{10, 20, 30};
    constexpr Color kNew{40, 50, 60};
    ChartSeries& series = model.Series(SeriesKind::Capacity);
    for (const double axis : {100.0, 300.0, 500.0, 700.0}) {
        // The first two points take kOld, the last two kNew, so the points hold two colours.
        series.Append(axis, axis < 400.0 ? kOld : kNew);
    }
    series.SetVisible(true);
    // A copy of the table, so the capacity entry can be changed for the second painting.
    SeriesColors seriesColors = kKindColors;
    RecordingCanvas canvas;
    PaintChartSeries(canvas, ChartFrame({800, 470}, model), model, seriesColors, cache);
    const Color area = KindColor(SeriesKind::Capacity);
    // One fill and its outline, both in the series' colour, whatever the points were added in.
    EXPECT_DRAWS(
        canvas, DrawnPolygon({{70, 440}, {70, 400}, {290, 320}, {510, 240}, {730, 160}, {730, 440}},
                             {area, 1, PenStyle::None}, {area, BrushStyle::Solid}));
    // The colour change among the points splits nothing: still one fill and one outline.
    EXPECT_EQ(canvas.Commands().size(), 2U) << canvas.Listing();
    EXPECT_NO_DRAWING_IN(canvas, kOld);
    EXPECT_NO_DRAWING_IN(canvas, kNew);

    // Only the table changes; the same cache is used, and the area must show the new entry,
    // leaving neither the recorded colours nor the former series colour.
    seriesColors[SeriesIndex(SeriesKind::Capacity)] = kNew;
    RecordingCanvas recoloured;
    PaintChartSeries(recoloured, ChartFrame({800, 470}, model), model, seriesColors, cache);
    EXPECT_NO_DRAWING_IN(recoloured, kOld);
    EXPECT_NO_DRAWING_IN(recoloured, area);
    EXPECT_TRUE(recoloured.DrawsIn(kNew));
}

// A recoloured curve paints in its new colour at once, through the envelope it was painted with.
TEST_F(ChartPainting, RecolouredCurvePaintsInItsNewColourWithTheSameCache) {
    // kNew is also the table's entry at index 3; only voltage is shown here, so no other series
    // draws in it.
    constexpr Color kNew{0, 160, 0};
    FillRandom(SeriesKind::Voltage, 2000, 1000000);
    const PlotFrame frame = ChartFrame({800, 470}, model);
    RecordingCanvas before;
    PaintChartSeries(before, frame, model, kKindColors, cache);
    const Color old = KindColor(SeriesKind::Voltage);
    ASSERT_TRUE(before.DrawsIn(old));

    // The points are recoloured after the cache has built the voltage envelope; the next painting
    // must not keep the old colour from it.
    model.Series(SeriesKind::Voltage).Recolor(kNew);
    RecordingCanvas after;
    PaintChartSeries(after, frame, model, kKindColors, cache);
    EXPECT_NO_DRAWING_IN(after, old);
    EXPECT_TRUE(after.DrawsIn(kNew));
}

TEST_F(ChartPainting, LayersPaintBackgroundTitleSeriesThenAxes) {
    FillRandom(SeriesKind::Capacity, 3000, 1000000);
    FillRandom(SeriesKind::Voltage, 3000, 1000000);
    const ChartLook look{"Ch1 NiMH 3000mAh", kBackground, kKindColors};
    const PlotFrame frame = ChartFrame({800, 470}, model);
    // The canvas starts white, so the background fill has to repaint every pixel in kBackground.
    RecordingCanvas canvas({800, 470}, kWhite);
    PaintChart(canvas, frame, model, look, cache);

    const auto& commands = canvas.Commands();
    ASSERT_FALSE(commands.empty());
    // The first command fills the whole 800 x 470 chart with the background.
    EXPECT_TRUE(test::Matches(commands.front(), DrawnFill({0, 0, 800, 470}, kBackground)));
    const int titleWidth = canvas.TextWidth(look.Title);  // the font in force is the title's
    // The title is centred on the chart's width with its top at y 4.
    EXPECT_DRAWS(canvas, DrawnText({(800 - titleWidth) / 2, 4}, look.Title, kTitleFont));
    const Pen axisPen{kAxisLineColor};
    EXPECT_DRAWS(canvas, DrawnLine({70, 40}, {70, 440}, axisPen));
    EXPECT_DRAWS(canvas, DrawnLine({70, 440}, {730, 440}, axisPen));

    // Index of the first command whose pen has this colour; commands.size() if none has.
    const auto firstIn = [&](Color color) {
        return static_cast<std::size_t>(
            std::find_if(commands.begin(), commands.end(),
                         [&](const test::DrawCommand& c) { return c.Pen.Color == color; }) -
            commands.begin());
    };
    const std::size_t area = firstIn(KindColor(SeriesKind::Capacity));
    const std::size_t line = firstIn(KindColor(SeriesKind::Voltage));
    const std::size_t axes = firstIn(kAxisLineColor);
    // Layer order: area, then curves, then axes on top.
    EXPECT_LT(area, line);
    EXPECT_LT(line, axes);
    EXPECT_EQ(commands[area].Op, test::DrawOp::Polygon);
    EXPECT_EQ(commands[line].Op, test::DrawOp::Lines);

    EXPECT_EQ(canvas.Pixel(3, 3), kBackground);
    EXPECT_EQ(canvas.Pixel(780, 460), kBackground);
    EXPECT_EQ(canvas.Pixel(70, 100), kAxisLineColor);
    // Row 440 is the plot's bottom edge, where the area also reaches; the axis drawn after it
    // stays visible.
    EXPECT_EQ(canvas.Pixel(400, 440), kAxisLineColor) << "the area does not hide the axis";
}

TEST_F(ChartPainting, EmptyTitleDrawsNoText) {
    RecordingCanvas canvas;
    PaintChart(canvas, ChartFrame({800, 470}, model), model,
               ChartLook{"", kBackground, kKindColors}, cache);
    // With an empty title not even an empty text is drawn.
    EXPECT_TRUE(std::none_of(canvas.Commands().begin(), canvas.Commands().end(), [](const auto& c) {
        return c.Op == test::DrawOp::Text;
    })) << canvas.Listing();
}

// Refills replace the series' lists while the chart keeps painting (for the thread sanitizer as
// much as for the result): once they are done, the kept envelopes paint what fresh ones paint.
TEST_F(ChartPainting, PaintingWhileRefillsReplaceTheListsEndsInTheRefilledPicture) {
    GraphDocument& doc = model.Document();
    // Showing the three limits makes their limit series visible, so they are painted and refilled
    // with the rest.
    doc.Header.VoltageLimitShown = kFlagOn;
    doc.Header.CapacityLimitShown = kFlagOn;
    doc.Header.TemperatureLimitShown = kFlagOn;
    doc.Header.VoltageLimit = 1450;
    doc.Header.CapacityLimit = 2000;
    doc.Header.TemperatureLimit = 45;
    for (std::int32_t i = 0; i < 4000; ++i) {
        SampleValues s;
        s.Voltage = 1100 + (i * 7) % 500;
        s.Current = 1000 + (i * 13) % 900;
        s.Capacity = i;
        s.Temperature = 20 + (i / 100) % 30;
        ASSERT_NE(AppendSampleNode(doc, s), nullptr);
        // The header's count is raised with each node appended, keeping it equal to the nodes in
        // the document.
        ++doc.Header.SampleCount;
    }
    const Size chart{640, 360};
    // Each round changes the maxima and starts a refill of one kind, taken in turn as round % 7,
    // then paints at once while refills may still run.
    for (int round = 0; round < 60; ++round) {
        doc.Header.VoltageMax = 1600 + (round % 4) * 100;
        doc.Header.CapacityMax = 5000 + (round % 3) * 500;
        model.StartSeriesRefill(static_cast<SeriesKind>(round % kSeriesKindCount));
        RecordingCanvas canvas(chart, kBackground);
        PaintChartSeries(canvas, ChartFrame(chart, model), model, kKindColors, cache);
    }
    // Per the test's comment, once this returns the refills are done and the model holds their
    // final lists.
    model.JoinRefills();
    const PlotFrame frame = ChartFrame(chart, model);
    RecordingCanvas kept(chart, kBackground);
    PaintChartSeries(kept, frame, model, kKindColors, cache);
    ChartSeriesCache freshCache;
    RecordingCanvas fresh(chart, kBackground);
    // A new cache builds every envelope from the final lists, the picture the kept cache must
    // match in pixels and in command count.
    PaintChartSeries(fresh, frame, model, kKindColors, freshCache);
    EXPECT_EQ(test::DifferingPixels(kept, fresh), 0U);
    EXPECT_EQ(kept.Commands().size(), fresh.Commands().size());
    // 4000 samples make a span of 3999, the last point's index.
    EXPECT_EQ(frame.Span, 3999);
}

}  // namespace
}  // namespace volt
