// Run file and CSV export of a full run (28800 samples, eight hours at one per second): reading
// and writing the file, in memory and on disk, summarising it as the run library does, and
// assembling and saving the export.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/battery_type_names.h"
#include "common/file_replace.h"
#include "files/csv_export.h"
#include "files/run_file.h"
#include "graph/graph_document.h"
#include "library/run_summary.h"

namespace volt {
namespace {

// A full run has 8 hours × 3600 = 28800 samples, one per second.
constexpr int kFullRunSamples = 28800;

// Every benchmark gets the same document, built from periodic formulas. A null result from
// AppendSampleNode stops the filling, and SampleCount grows only for accepted nodes, so it matches
// the nodes held.
std::unique_ptr<GraphDocument> FullRun() {
    auto document = std::make_unique<GraphDocument>();
    SetTitle(*document, "CH1 Charge LiPo 3S");
    document->Header.Mode = 2;
    document->Header.BatteryType = 1;
    for (int k = 1; k <= kFullRunSamples; ++k) {
        SampleValues v;
        // For k = 1 this gives voltage 1101, current 1999, capacity 0, temperature 21 and cell 0
        // at 371. Voltage repeats every 160 samples, current every 1500, and capacity reaches
        // 28800 / 13 = 2215.
        v.Voltage = 1100 + k % 160;
        v.Current = 2000 - k % 1500;
        v.Capacity = k / 13;
        v.Temperature = 20 + k % 25;
        for (std::size_t c = 0; c < kCellCount; ++c) {
            v.Cells[c] = static_cast<std::int16_t>(370 + (k + static_cast<int>(c)) % 50);
        }
        if (AppendSampleNode(*document, v) == nullptr) {
            break;
        }
        ++document->Header.SampleCount;
    }
    return document;
}

// One folder per process id keeps benchmark processes running at once out of each other's files;
// create_directories accepts a folder that already exists.
std::filesystem::path BenchFolder() {
    auto folder =
        std::filesystem::temp_directory_path() / ("volt-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_ReadRunFileBytes(benchmark::State& state) {
    // The image is built once, outside the timed loop, so only parsing is measured.
    const std::vector<std::uint8_t> image = BuildRunFileImage(*FullRun());
    for (auto _ : state) {
        RunFileRead read = ReadRunFile(image);
        benchmark::DoNotOptimize(read.Report.SamplesLoaded);
    }
}
BENCHMARK(BM_ReadRunFileBytes)->Unit(benchmark::kMillisecond);

// The run library's reading of a file in memory: header and summary, no document.
void BM_SummariseRunFileBytes(benchmark::State& state) {
    const std::vector<std::uint8_t> image = BuildRunFileImage(*FullRun());
    for (auto _ : state) {
        RunFileSummary read = SummariseRunFile(std::span<const std::uint8_t>(image));
        benchmark::DoNotOptimize(read.Summary.max_cell_spread_mv);
    }
    // Giving the image's size per iteration makes the report show bytes read per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_SummariseRunFileBytes)->Unit(benchmark::kMicrosecond);

void BM_ReadRunFileFromDisk(benchmark::State& state) {
    const auto folder = BenchFolder();
    auto document = FullRun();
    // A true result from WriteRunFile is taken as failure; the file is written once, and every
    // iteration reads it back by path.
    if (WriteRunFile(*document, folder / "full.CGM")) {
        state.SkipWithError("cannot write the run file");
        return;
    }
    for (auto _ : state) {
        RunFileRead read = ReadRunFile(folder / "full.CGM");
        benchmark::DoNotOptimize(read.Report.SamplesLoaded);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadRunFileFromDisk)->Unit(benchmark::kMillisecond);

// A 2 GB file that starts as a full run, the rest a hole: opened as the Open command opens it,
// it costs what a full run costs, not what its size says.
void BM_ReadHugeSparseRunFile(benchmark::State& state) {
    const auto folder = BenchFolder();
    auto document = FullRun();
    const auto file = folder / "huge.CGM";
    std::error_code ec;
    if (WriteRunFile(*document, file)) {
        state.SkipWithError("cannot write the run file");
        return;
    }
    // 2ULL << 30 is 2147483648 bytes. The error_code overload reports a failure in ec instead of
    // throwing, and the bytes past the written run read as zeros.
    std::filesystem::resize_file(file, 2ULL << 30U, ec);
    for (auto _ : state) {
        RunFileRead read = ReadRunFile(file);
        benchmark::DoNotOptimize(read.Report.SamplesLoaded);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadHugeSparseRunFile)->Unit(benchmark::kMillisecond);

void BM_BuildRunFileImage(benchmark::State& state) {
    // The document is built once; each iteration serialises it again into a fresh vector.
    const auto document = FullRun();
    for (auto _ : state) {
        auto image = BuildRunFileImage(*document);
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_BuildRunFileImage)->Unit(benchmark::kMillisecond);

void BM_WriteRunFileToDisk(benchmark::State& state) {
    const auto folder = BenchFolder();
    auto document = FullRun();
    for (auto _ : state) {
        // Every iteration overwrites the same file; on failure the loop is left, so the folder is
        // still removed.
        if (WriteRunFile(*document, folder / "full.CGM")) {
            state.SkipWithError("cannot write the run file");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_WriteRunFileToDisk)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State& state) {
    const auto document = FullRun();
    const BatteryTypeNames names;
    // The buffer is reused across iterations, and the fixed moment passed to FillCsvExport keeps
    // every iteration's text the same. The text's size is reported once, as a counter after the
    // loop.
    ExportBuffer buffer;
    for (auto _ : state) {
        if (FillCsvExport(buffer, *document, names, {2026, 1, 2, 3, 4, 5})) {
            state.SkipWithError("export refused");
            break;
        }
        benchmark::DoNotOptimize(buffer.Text().data());
    }
    state.counters["bytes"] = static_cast<double>(buffer.Text().size());
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

void BM_CsvExportAndSave(benchmark::State& state) {
    const auto folder = BenchFolder();
    const auto document = FullRun();
    const BatteryTypeNames names;
    ExportBuffer buffer;
    for (auto _ : state) {
        // The || saves only after a fill that returned false, and either true result ends the
        // benchmark with an error.
        if (FillCsvExport(buffer, *document, names, {2026, 1, 2, 3, 4, 5}) ||
            buffer.SaveText(folder / "full.CSV")) {
            state.SkipWithError("export failed");
            break;
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_CsvExportAndSave)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace volt

// Expands to a main() that runs every benchmark registered above.
BENCHMARK_MAIN();
