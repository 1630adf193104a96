// A compared run drawn per pixel column from its envelope paints the very pixels that a line
// through every sample paints, against time and against capacity, where many samples share a
// position and capacity may glitch down.

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "compare/run_envelope.h"
#include "graph/chart_painting.h"
#include "graph/plot_frame.h"
#include "support/recording_canvas.h"

namespace volt {
namespace {

using test::RecordingCanvas;

constexpr Color kRun{31, 119, 180};
constexpr Size kChart{300, 160};

struct EnvelopeCase {
    std::string Name;
    std::size_t Samples;
    bool ByCapacity;
    // Span is the position shown at the plot's right edge; positions beyond it fall outside the
    // chart.
    std::int64_t Span;  // 0: the run's own last position
};

// Lets gtest print a case by its name alone in failure messages.
void PrintTo(const EnvelopeCase& c, std::ostream* out) {
    *out << c.Name;
}

class RunEnvelopePicture : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(RunEnvelopePicture, IsThePictureOfEverySample) {
    const EnvelopeCase& c = GetParam();
    // A fixed seed makes every case draw the same samples on every run.
    std::mt19937 random(7);
    std::vector<std::int32_t> values(c.Samples);
    std::vector<std::int32_t> capacity(c.Samples);
    std::int32_t mah = 0;
    for (std::size_t i = 0; i < c.Samples; ++i) {
        // Values lie in 1100 to 1399.
        values[i] = 1100 + static_cast<std::int32_t>(random() % 300);
        mah += static_cast<std::int32_t>(random() % 3);  // often the same capacity twice
        capacity[i] = i % 97 == 50 ? mah - 5 : mah;      // and a glitch down now and then
    }
    std::vector<std::int64_t> positions;
    for (std::size_t i = 0; i < c.Samples; ++i) {
        positions.push_back(static_cast<std::int64_t>(i));
    }
    if (c.ByCapacity) {
        // By capacity, a sample's position is the capacity reached so far rather than its index,
        // so many samples share a position.
        positions = CapacityPositions(capacity);
    }
    // At least 1, so the span is never zero for an empty run or one whose positions are all zero.
    const std::int64_t last = positions.empty() ? 1 : std::max<std::int64_t>(positions.back(), 1);
    const RunEnvelope envelope =
        c.ByCapacity ? RunEnvelope(positions, values) : RunEnvelope(values);
    EXPECT_EQ(envelope.LastPosition(), positions.empty() ? 0 : positions.back());

    PlotFrame frame = MakePlotFrame(kChart, 2, true);
    frame.Span = c.Span > 0 ? c.Span : last;
    // Maps a value to value * 2.5 - 2625, so 1050 becomes 0 and 1450 becomes 1000.
    const AxisMapping mapping{1000.0 / 400.0, -1000.0 * 1050.0 / 400.0};

    RecordingCanvas drawn(kChart);
    std::vector<ColumnSpan> spans;
    envelope.Spans(frame, mapping, kRun, spans);
    std::vector<Point> path;
    PaintSpanLines(drawn, frame, spans, path);

    RecordingCanvas everyPoint(kChart);
    std::vector<Point> points;
    // Positions never fall, since they are either indices or running maxima, so stopping at the
    // first one past the span drops only samples outside it.
    for (std::size_t i = 0; i < c.Samples && positions[i] <= frame.Span; ++i) {
        points.push_back(
            {frame.XPixel(positions[i]), frame.YPixel(values[i] * mapping.Scale + mapping.Offset)});
    }
    everyPoint.SetPen({kRun});
    if (!points.empty()) {
        everyPoint.Polyline(points);
    }
    // The per-column spans must reproduce exactly the pixels of one polyline through every sample
    // in the span.
    EXPECT_EQ(test::DifferingPixels(drawn, everyPoint), 0U);
    if (c.Samples > 1000) {
        // For long runs the envelope stays near one span per plot column, not one per sample.
        EXPECT_LE(spans.size(), static_cast<std::size_t>(frame.Plot.Width) + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunEnvelopePicture,
    ::testing::Values(EnvelopeCase{"Empty", 0, false, 0}, EnvelopeCase{"OneSample", 1, false, 0},
                      EnvelopeCase{"FewerSamplesThanColumns", 90, false, 0},
                      EnvelopeCase{"LongRunByTime", 28800, false, 0},
                      EnvelopeCase{"ShorterThanTheLongest", 5000, false, 20000},
                      EnvelopeCase{"ByCapacity", 28800, true, 0},
                      EnvelopeCase{"ByCapacityFewSamples", 70, true, 0},
                      EnvelopeCase{"ByCapacityBeyondTheSpan", 3000, true, 1000}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& param) { return param.param.Name; });

TEST(CapacityPositions, TheHighestCapacitySoFarAndNeverBelowZero) {
    struct Case {
        std::vector<std::int32_t> Capacity;
        std::vector<std::int64_t> Positions;
    };
    // The positions are the running maximum of the capacity, clamped at zero, so a rising or flat
    // count that is never negative comes back unchanged.
    const std::vector<Case> cases = {
        {{}, {}},
        {{0, 0, 1, 3, 3, 7}, {0, 0, 1, 3, 3, 7}},
        {{5, 9, 2, 9, 10}, {5, 9, 9, 9, 10}},  // a glitch down stays at the capacity reached
        {{-4, -1, 2}, {0, 0, 2}},              // a damaged negative count reads as none yet
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CapacityPositions(c.Capacity), c.Positions);
    }
}

}  // namespace
}  // namespace volt
