#include "library/run_summary.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "files/run_file.h"
#include "graph/graph_document.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

struct Sample {
    std::int32_t Voltage;  // 1/100 V
    std::int32_t Current;  // mA
    std::int32_t Capacity;
    std::int32_t Temperature;
    std::vector<std::int16_t> Cells;  // 1/100 V, cell 1 first
};

struct SummaryCase {
    std::string Name;
    bool Fahrenheit;
    std::vector<Sample> Samples;
    RunSummary Expected;
};

void Fill(GraphDocument& document, const SummaryCase& c) {
    document.Header.Fahrenheit = c.Fahrenheit ? 1 : 0;
    for (const Sample& s : c.Samples) {
        SampleValues values{s.Voltage, s.Current, s.Capacity, s.Temperature, {}};
        std::copy(s.Cells.begin(), s.Cells.end(), values.Cells.begin());
        ASSERT_NE(AppendSampleNode(document, values), nullptr);
        ++document.Header.SampleCount;
    }
}

RunSummary Expect(std::int32_t samples, std::int32_t capacity, double energy, double mean,
                  double min, double max, double peakCurrent, std::int32_t peakTemperature,
                  std::string unit, std::int32_t cells, std::optional<std::int32_t> endSpread,
                  std::int32_t maxSpread) {
    return RunSummary{samples,
                      samples == 0 ? 0 : samples - 1,
                      capacity,
                      energy,
                      mean,
                      min,
                      max,
                      peakCurrent,
                      peakTemperature,
                      std::move(unit),
                      cells,
                      endSpread,
                      maxSpread};
}

void ExpectSummary(const RunSummary& got, const RunSummary& want) {
    EXPECT_EQ(got.samples, want.samples);
    EXPECT_EQ(got.duration_s, want.duration_s);
    EXPECT_EQ(got.capacity_mah, want.capacity_mah);
    EXPECT_NEAR(got.energy_wh, want.energy_wh, 1e-12);
    EXPECT_NEAR(got.mean_voltage_v, want.mean_voltage_v, 1e-12);
    EXPECT_NEAR(got.min_voltage_v, want.min_voltage_v, 1e-12);
    EXPECT_NEAR(got.max_voltage_v, want.max_voltage_v, 1e-12);
    EXPECT_NEAR(got.peak_current_a, want.peak_current_a, 1e-12);
    EXPECT_EQ(got.peak_temperature, want.peak_temperature);
    EXPECT_EQ(got.temperature_unit, want.temperature_unit);
    EXPECT_EQ(got.cells_used, want.cells_used);
    EXPECT_EQ(got.end_cell_spread_mv, want.end_cell_spread_mv);
    EXPECT_EQ(got.max_cell_spread_mv, want.max_cell_spread_mv);
}

// Every expected figure is worked out by hand from the samples beside it.
const std::vector<SummaryCase>& Cases() {
    static const std::vector<SummaryCase> cases{
        {"Empty", false, {}, Expect(0, 0, 0, 0, 0, 0, 0, 0, "C", 0, std::nullopt, 0)},
        // 12 V x 2.5 A for one second; two cells 4.00 and 4.10 V.
        {"OneSample",
         false,
         {{1200, -2500, 0, 25, {400, 410}}},
         Expect(1, 0, 12.0 * 2.5 / 3600, 12.0, 12.0, 12.0, 2.5, 25, "C", 2, 100, 100)},
        // (11.1 x 1 + 12 x 2 + 12.6 x 2) / 3600 Wh; spreads 2, 10, 2 (1/100 V).
        {"ThreeCellCharge",
         false,
         {{1110, 1000, 0, 20, {370, 371, 369}},
          {1200, 2000, 1, 22, {400, 405, 395}},
          {1260, 2000, 2, 21, {420, 421, 419}}},
         Expect(3, 2, 60.3 / 3600, 11.9, 11.1, 12.6, 2.0, 22, "C", 3, 20, 100)},
        // A discharge (negative current) in Fahrenheit, without cells.
        {"Fahrenheit",
         true,
         {{800, -1500, 10, 70, {}}, {790, -1600, 11, 75, {}}},
         Expect(2, 11, (8.0 * 1.5 + 7.9 * 1.6) / 3600, 7.95, 7.9, 8.0, 1.6, 75, "F", 0,
                std::nullopt, 0)},
        // Cell 2 drops to 0: the end spread takes it at 0, the largest spread skips those
        // samples.
        {"CellDropsToZero",
         false,
         {{800, -1000, 1, 20, {400, 390}},
          {780, -1000, 2, 20, {410, 0}},
          {770, -1000, 3, 20, {405, 0}}},
         Expect(3, 3, (8.0 + 7.8 + 7.7) / 3600, 7.8333333333333333, 7.7, 8.0, 1.0, 20, "C", 2, 4050,
                100)},
        // Cell 3 is used only from the second sample on: the first sample's spread of 1 V
        // among cells 1 and 2 does not count.
        {"CellUsedLater",
         false,
         {{1100, 500, 0, 20, {400, 300, 0}}, {1200, 500, 1, 21, {400, 390, 395}}},
         Expect(2, 1, (11.0 * 0.5 + 12.0 * 0.5) / 3600, 11.5, 11.0, 12.0, 0.5, 21, "C", 3, 100,
                100)},
        // Cells beyond the first twelve bits and a negative damaged value are not used cells.
        {"NegativeCellIsNotUsed",
         false,
         {{500, 0, 0, -5, {-20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 310}}},
         Expect(1, 0, 0, 5.0, 5.0, 5.0, 0, -5, "C", 1, std::nullopt, 0)},
    };
    return cases;
}

class RunSummaryTest : public testing::TestWithParam<SummaryCase> {};

TEST_P(RunSummaryTest, OfTheDocumentAndOfItsRunFile) {
    const SummaryCase& c = GetParam();
    GraphDocument document;
    Fill(document, c);
    ExpectSummary(SummariseRun(document), c.Expected);

    const std::vector<std::uint8_t> image = BuildRunFileImage(document);
    const RunFileSummary read = SummariseRunFile(image);
    ASSERT_TRUE(read.IsRunFile);
    EXPECT_EQ(read.Header.Fahrenheit, c.Fahrenheit ? 1 : 0);
    ExpectSummary(read.Summary, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunSummaryTest, testing::ValuesIn(Cases()),
                         [](const auto& param) { return param.param.Name; });

TEST(RunFileSummaryTest, AFileCutShortHasNoFigures) {
    // 87 samples make a file of 3757 bytes, as a real discharge of under two minutes does.
    GraphDocument document;
    for (std::int32_t i = 0; i < 87; ++i) {
        ASSERT_NE(AppendSampleNode(document, {1200, -2000, 25 * i, 20, {400, 402, 401}}), nullptr);
        ++document.Header.SampleCount;
    }
    const std::vector<std::uint8_t> whole = BuildRunFileImage(document);
    ASSERT_EQ(whole.size(), 3757U);
    const RunFileSummary read = SummariseRunFile(whole);
    ASSERT_TRUE(read.IsRunFile);
    EXPECT_TRUE(read.Summary.complete);
    EXPECT_EQ(read.Summary.declared_samples, 0);
    EXPECT_EQ(read.Summary, SummariseRun(document)) << "a whole run's figures are as they were";

    const struct {
        std::size_t Bytes;
        std::int32_t WholeSamples;
    } cuts[] = {
        {3756, 86},          // the last cell record lost its last byte
        {2000, 13},          // inside the cell records: 13 samples have both halves
        {277 + 87 * 16, 0},  // every value, no cell record
        {1000, 0},           // inside the value records
        {277, 0},            // the header alone
    };
    for (const auto& cut : cuts) {
        const RunFileSummary s = SummariseRunFile(std::span(whole).first(cut.Bytes));
        ASSERT_TRUE(s.IsRunFile) << cut.Bytes;
        EXPECT_FALSE(s.Summary.complete) << cut.Bytes;
        EXPECT_EQ(s.Summary.samples, cut.WholeSamples) << cut.Bytes;
        EXPECT_EQ(s.Summary.declared_samples, 87) << cut.Bytes;
        // No capacity, no spread: a zero-filled last sample is a balanced pack that never was.
        EXPECT_EQ(s.Summary.capacity_mah, 0) << cut.Bytes;
        EXPECT_EQ(s.Summary.end_cell_spread_mv, std::nullopt) << cut.Bytes;
        EXPECT_EQ(s.Summary.cells_used, 0) << cut.Bytes;
    }
}

TEST(RunFileSummaryTest, ANonRunFileIsNone) {
    GraphDocument document;
    std::vector<std::uint8_t> image = BuildRunFileImage(document);
    EXPECT_TRUE(SummariseRunFile(image).IsRunFile);
    image[1] = 'X';
    EXPECT_FALSE(SummariseRunFile(image).IsRunFile);
    EXPECT_FALSE(SummariseRunFile(std::vector<std::uint8_t>{}).IsRunFile);
}

TEST(RunFileSummaryTest, ReadsFilesOfAnySizeFromTheDisk) {
    // A short file first, then one beyond the reader's first buffer (256 kB), then a short one
    // again on the same thread's buffer: each as its document says.
    const test::TempDir dir;
    for (const std::int32_t samples : {2, 9000, 3}) {
        GraphDocument document;
        for (std::int32_t i = 0; i < samples; ++i) {
            const auto cell = static_cast<std::int16_t>(380 + i % 40);
            ASSERT_NE(AppendSampleNode(document, {1100 + i % 90,
                                                  -2000,
                                                  i,
                                                  20 + i % 13,
                                                  {cell, 390, static_cast<std::int16_t>(i % 3)}}),
                      nullptr);
            ++document.Header.SampleCount;
        }
        const auto path = dir.File("run" + std::to_string(samples) + ".CGM");
        ASSERT_FALSE(WriteRunFile(document, path));
        const RunFileSummary read = SummariseRunFile(path);
        ASSERT_TRUE(read.IsRunFile) << samples;
        ExpectSummary(read.Summary, SummariseRun(document));
    }
    EXPECT_FALSE(SummariseRunFile(dir.File("missing.CGM")).IsRunFile);
}

// Long runs read from their record blocks, several samples at a time, against the same samples
// added one by one: every figure the same, for cells that start being used at any sample, used
// cells at 0 or below, the range's ends, the last four cells, and lengths off the batch size.
TEST(RunFileSummaryTest, TheRecordBlocksSummariseAsSampleBySample) {
    using CellsAt = std::function<CellVoltages(std::int32_t sample, std::mt19937 & random)>;
    const auto noise = [](std::mt19937& random, int low, int high) {
        return static_cast<std::int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    const struct {
        const char* Name;
        std::int32_t Samples;
        CellsAt Cells;
    } cases[] = {
        {"ThreeCellsFromTheStart", 3601,
         [&](std::int32_t, std::mt19937& r) {
             return CellVoltages{noise(r, 380, 420), noise(r, 380, 420), noise(r, 380, 420)};
         }},
        {"CellsJoinInsideABatch", 5003,
         [&](std::int32_t t, std::mt19937& r) {
             CellVoltages c{noise(r, 300, 420), noise(r, 300, 420)};
             c[4] = t >= 13 ? noise(r, 350, 360) : 0;
             c[11] = t >= 4003 ? noise(r, 1, 5) : 0;
             return c;
         }},
        {"TheWidestSpreadRightAfterACellJoins", 64,
         [&](std::int32_t t, std::mt19937&) {
             // Before cell 3 joins at 26 the spread of 2 V does not count; then 1 V, then 0.01 V.
             if (t < 26) {
                 return CellVoltages{400, 200, 0};
             }
             return CellVoltages{400, 400, static_cast<std::int16_t>(t < 28 ? 300 : 399)};
         }},
        {"NoCellUntilLate", 1000,
         [&](std::int32_t t, std::mt19937& r) {
             return t < 517 ? CellVoltages{} : CellVoltages{noise(r, 1, 400), 0, noise(r, 1, 400)};
         }},
        {"UsedCellsDropToZeroOrBelow", 4096,
         [&](std::int32_t t, std::mt19937& r) {
             CellVoltages c{noise(r, 390, 410), noise(r, 390, 410), noise(r, 390, 410)};
             c[t % 3] = t % 7 == 0 ? noise(r, -32768, 0) : c[t % 3];
             return c;
         }},
        {"TheRangesEnds", 777,
         [&](std::int32_t t, std::mt19937& r) {
             CellVoltages c{};
             for (std::size_t k = 0; k < kCellCount; ++k) {
                 c[k] = noise(r, 1, 32767);
             }
             c[8 + static_cast<std::size_t>(t) % 4] = t % 5 == 0 ? 1 : 32767;
             return c;
         }},
        {"OnlyTheLastFourCells", 2049,
         [&](std::int32_t, std::mt19937& r) {
             CellVoltages c{};
             for (std::size_t k = 8; k < kCellCount; ++k) {
                 c[k] = noise(r, -5, 500);
             }
             return c;
         }},
    };
    for (const auto& c : cases) {
        std::mt19937 random(7);
        GraphDocument document;
        for (std::int32_t t = 0; t < c.Samples; ++t) {
            ASSERT_NE(AppendSampleNode(document, {1100 + t % 90, -2000 - t % 11, t / 2, 20 + t % 13,
                                                  c.Cells(t, random)}),
                      nullptr);
            ++document.Header.SampleCount;
        }
        const RunFileSummary read = SummariseRunFile(BuildRunFileImage(document));
        ASSERT_TRUE(read.IsRunFile) << c.Name;
        EXPECT_EQ(read.Summary, SummariseRun(document)) << c.Name;
    }
}

TEST(RunFileSummaryTest, CountsOnlyTheDeclaredSamples) {
    // A document whose list holds more nodes than SampleCount: the file holds SampleCount.
    GraphDocument document;
    Fill(document, Cases()[2]);
    document.Header.SampleCount = 2;
    EXPECT_EQ(SummariseRun(document).samples, 2);
    EXPECT_EQ(SummariseRun(document).capacity_mah, 1);
}

}  // namespace
}  // namespace volt
