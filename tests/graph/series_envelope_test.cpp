// The per-column envelope against the plain reading of its definition: group the points by
// their pixel column and colour, take first, lowest, highest and last. Random series of every
// length around the block size and the column count, grown a few points at a time and replaced
// by refills, must always give the spans of that reading.

#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <random>
#include <vector>

#include "graph/cgm_header.h"
#include "graph/chart_series.h"
#include "graph/plot_frame.h"
#include "graph/series_envelope.h"

namespace volt {

void PrintTo(const ColumnSpan& s, std::ostream* out) {
    *out << "column " << s.Column << ": " << s.First << " [" << s.Min << ", " << s.Max << "] "
         << s.Last << " #" << int{s.Color.R} << ',' << int{s.Color.G} << ',' << int{s.Color.B};
}

namespace {

std::vector<ColumnSpan> BruteSpans(const std::vector<ChartPoint>& points, const PlotFrame& frame) {
    std::vector<ColumnSpan> spans;
    for (std::size_t i = 0; i < points.size() && static_cast<std::int64_t>(i) <= frame.Span; ++i) {
        const int column = frame.XPixel(static_cast<std::int64_t>(i)) - frame.Plot.Left;
        const ChartPoint& p = points[i];
        if (!spans.empty() && spans.back().Column == column && spans.back().Color == p.Color) {
            ColumnSpan& s = spans.back();
            s.Min = std::min(s.Min, p.Axis);
            s.Max = std::max(s.Max, p.Axis);
            s.Last = p.Axis;
        } else {
            spans.push_back({column, p.Axis, p.Axis, p.Axis, p.Axis, p.Color});
        }
    }
    return spans;
}

// A random walk in axis units; the colour changes about once in colourRun points.
std::vector<ChartPoint> RandomPoints(std::mt19937& rng, std::size_t count, int colourRun) {
    std::uniform_real_distribution<float> step(-40.0F, 40.0F);
    std::uniform_int_distribution<int> change(0, colourRun);
    std::vector<ChartPoint> points;
    float axis = 500.0F;
    Color color{10, 20, 30};
    for (std::size_t i = 0; i < count; ++i) {
        axis += step(rng);
        if (change(rng) == 0) {
            color.R = static_cast<std::uint8_t>(color.R + 1);
        }
        points.push_back({axis, color});
    }
    return points;
}

std::vector<ColumnSpan> EnvelopeSpans(SeriesEnvelope& envelope, const ChartSeries& series,
                                      const PlotFrame& frame) {
    std::vector<ColumnSpan> spans;
    envelope.ReadSpans(series, frame, spans);
    return spans;
}

TEST(SeriesEnvelope, SpansAreThoseOfEveryPointGroupedByColumnAndColour) {
    std::mt19937 rng(20241212);
    const std::vector<std::size_t> counts = {0,  1,  2,  3,   7,   8,   9,    15,   16,   17,
                                             63, 64, 65, 500, 661, 662, 1000, 5000, 28800};
    const std::vector<int> widths = {0, 1, 2, 7, 100, 660, 1780};
    const std::vector<int> colourRuns = {1, 5, 1000000};
    for (const std::size_t count : counts) {
        for (const int width : widths) {
            for (const int colourRun : colourRuns) {
                const std::vector<ChartPoint> points = RandomPoints(rng, count, colourRun);
                // The axis may be spanned by a longer series, or be shorter than this one (a
                // refill installed after the frame was made): both are read as the frame says.
                for (const std::size_t axisPoints : {count, count + 37, count / 2}) {
                    const PlotFrame frame =
                        MakePlotFrame({width + 2 * kPlotSideMargin, 300}, axisPoints, true);
                    SeriesEnvelope envelope;
                    envelope.Update(points, 1);
                    std::vector<ColumnSpan> spans;
                    envelope.Spans(points, frame, spans);
                    ASSERT_EQ(spans, BruteSpans(points, frame))
                        << count << " points, width " << width << ", colour run " << colourRun
                        << ", axis of " << axisPoints;
                }
            }
        }
    }
}

TEST(SeriesEnvelope, GrowingSeriesReadBetweenAppendsGivesTheSpansOfARebuild) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> chunk(1, 40);
    for (const int colourRun : {3, 1000000}) {
        std::atomic<std::int32_t> live{kFlagOn};
        ChartSeries series(SeriesKind::Voltage, live);
        const std::vector<ChartPoint> points = RandomPoints(rng, 6000, colourRun);
        SeriesEnvelope kept;
        std::size_t appended = 0;
        while (appended < points.size()) {
            const std::size_t next =
                std::min(points.size(), appended + static_cast<std::size_t>(chunk(rng)));
            for (; appended < next; ++appended) {
                series.Append(points[appended].Axis, points[appended].Color);
            }
            const PlotFrame frame = MakePlotFrame({300, 200}, appended, true);  // 160 columns
            SeriesEnvelope fresh;
            const std::vector<ColumnSpan> extended = EnvelopeSpans(kept, series, frame);
            ASSERT_EQ(extended, EnvelopeSpans(fresh, series, frame)) << appended << " points";
            ASSERT_EQ(extended, BruteSpans(series.CopyPoints(), frame)) << appended << " points";
        }
    }
}

// A summary kept for an old list must not be read for its replacement, even one of the same
// length or one that starts with the same points.
TEST(SeriesEnvelope, ReplacedListIsReadAfresh) {
    struct Case {
        const char* Name;
        std::size_t Before;
        std::size_t After;
        bool ByRefill;  // else Clear and appends
        bool SamePrefix;
    };
    const std::vector<Case> cases = {
        {"refill, same length", 3000, 3000, true, false},
        {"refill, shorter", 3000, 1200, true, false},
        {"refill, longer", 1200, 3000, true, false},
        {"refill, same first points, new tail", 3000, 3000, true, true},
        {"clear and append, same length", 3000, 3000, false, false},
        {"clear and append, longer", 500, 2000, false, true},
    };
    constexpr Size kChart{200, 200};  // 60 columns: many whole blocks in each
    std::mt19937 rng(99);
    for (const Case& c : cases) {
        std::atomic<std::int32_t> live{kFlagOn};
        ChartSeries series(SeriesKind::Current, live);
        const std::vector<ChartPoint> before = RandomPoints(rng, c.Before, 500);
        for (const ChartPoint& p : before) {
            series.Append(p.Axis, p.Color);
        }
        SeriesEnvelope envelope;
        (void)EnvelopeSpans(envelope, series, MakePlotFrame(kChart, c.Before, true));

        std::vector<ChartPoint> after = RandomPoints(rng, c.After, 500);
        if (c.SamePrefix) {
            std::copy_n(before.begin(), std::min(before.size(), after.size()) / 2, after.begin());
        }
        if (c.ByRefill) {
            const std::uint64_t generation = series.BeginRefill(true);
            ASSERT_TRUE(series.InstallRefill(generation, [&](auto& points) { points = after; }));
        } else {
            series.Clear();
            for (const ChartPoint& p : after) {
                series.Append(p.Axis, p.Color);
            }
        }
        const PlotFrame frame = MakePlotFrame(kChart, c.After, true);
        EXPECT_EQ(EnvelopeSpans(envelope, series, frame), BruteSpans(after, frame)) << c.Name;
    }
}

}  // namespace
}  // namespace volt
