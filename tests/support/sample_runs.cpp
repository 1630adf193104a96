/*
 * Builds synthetic run files. WriteSampleRun fills a GraphDocument with one sample per second
 * along a cell-voltage curve, then sets the header's count and ranges and writes the file.
 * WriteFourDischarges and WritePackCycles call it once per file and return an empty result at the
 * first failure.
 */
#include "support/sample_runs.h"

#include <algorithm>
#include <cmath>

#include "files/run_file.h"
#include "graph/graph_document.h"

namespace volt::test {
namespace {

// The resting voltage of a LiPo cell in 1/100 V at depth of discharge f (0 full, 1 empty).
[[nodiscard]] double CellCentivolts(double f) {
    // At f = 0 this gives 412 − 8 = 404 (4.04 V), and at f = 1 about 412 − 28 − 60 = 324 (3.24 V).
    // The exp term makes the early drop and the tenth power the knee near empty.
    return 412.0 - 28.0 * f - 8.0 * std::exp(-40.0 * f) - 60.0 * std::pow(f, 10.0);
}

}  // namespace

std::optional<std::string> WriteSampleRun(const std::filesystem::path& path,
                                          const SampleDischarge& run) {
    GraphDocument document;
    SetTitle(document, run.Title);
    CgmHeader& h = document.Header;
    h.Mode = run.Charge ? 2 : 1;
    h.BatteryType = 1;
    // The run lasts capacity/current hours, e.g. 2200 mAh at 2200 mA gives 3600 samples. The
    // current is floored at 1 mA to avoid dividing by zero, and there are at least 2 samples.
    const std::int32_t seconds =
        std::max(2, static_cast<std::int32_t>(
                        std::lround(3600.0 * run.CapacityMah / std::max(run.CurrentMa, 1))));
    for (std::int32_t t = 1; t <= seconds; ++t) {
        // f runs from 1/seconds up to exactly 1, so the last sample reaches the full CapacityMah.
        const double f = static_cast<double>(t) / seconds;
        SampleValues v;
        double cell = 0.0;
        if (run.Charge) {
            // A charge reads the curve backwards and is clamped at 420. Its current stays constant
            // up to f = 0.85, then falls linearly to 0 at f = 1; at f = 0.925 it is half.
            cell = std::min(420.0, CellCentivolts(1.0 - f) + 6.0 + run.SagCentivolts);
            v.Current = f < 0.85 ? run.CurrentMa
                                 : static_cast<std::int32_t>(run.CurrentMa * (1.0 - f) / 0.15);
        } else {
            cell = CellCentivolts(f) - 10.0 - run.SagCentivolts;
            v.Current = run.CurrentMa;
        }
        v.Capacity = static_cast<std::int32_t>(std::lround(run.CapacityMah * f));
        v.Temperature = 22 + static_cast<std::int32_t>(12.0 * f);
        // The pack voltage is the per-cell value times the cell count, e.g. 390 × 3 = 1170.
        v.Voltage = static_cast<std::int32_t>(std::lround(cell * run.Cells));
        // The last cell lags behind, by EndSpreadMv at the end.
        for (int c = 0; c < run.Cells && c < static_cast<int>(v.Cells.size()); ++c) {
            // The lag is in 1/100 V, e.g. EndSpreadMv 8 gives 0.8 at f = 1, rounded to 1. The last
            // cell sits above the others on a charge and below them on a discharge.
            const double lag = c == run.Cells - 1 ? run.EndSpreadMv / 10.0 * f : 0.0;
            v.Cells[static_cast<std::size_t>(c)] =
                static_cast<std::int16_t>(std::lround(run.Charge ? cell + lag : cell - lag));
        }
        if (AppendSampleNode(document, v) == nullptr) {
            return "out of memory";
        }
    }
    // The header is set after the loop, so SampleCount matches the nodes appended.
    h.SampleCount = seconds;
    h.VoltageMin = 300 * run.Cells;
    h.VoltageMax = 425 * run.Cells;
    h.CurrentMax = run.CurrentMa + 100;
    h.CapacityMax = run.CapacityMah + 100;
    h.TemperatureMin = 20;
    h.TemperatureMax = 40;
    return WriteRunFile(document, path);
}

std::vector<std::filesystem::path> WriteFourDischarges(const std::filesystem::path& folder) {
    // Fields in order: title, cells, capacity, current, sag, end spread, charge. Capacity falls
    // from 2210 to 1790 while sag and spread grow.
    const SampleDischarge runs[] = {
        {"Ch1 LiPo 3S 2200mAh", 3, 2210, 2200, 0, 8, false},
        {"Ch1 LiPo 3S 2200mAh", 3, 2140, 2200, 3, 12, false},
        {"Ch2 LiPo 3S 2200mAh", 3, 2020, 2200, 6, 18, false},
        {"Ch2 LiPo 3S 2200mAh", 3, 1790, 2200, 11, 45, false},
    };
    std::vector<std::filesystem::path> paths;
    for (std::size_t k = 0; k < std::size(runs); ++k) {
        const std::filesystem::path path = folder / ("pack-" + std::to_string(k + 1) + ".CGM");
        // A returned error text is truthy, so any failure discards the paths written so far.
        if (WriteSampleRun(path, runs[k])) {
            return {};
        }
        paths.push_back(path);
    }
    return paths;
}

std::vector<PackRun> WritePackCycles(const std::filesystem::path& folder, int cycles,
                                     double fadePercent, std::int64_t firstStart) {
    constexpr std::int64_t kWeek = 7 * 86400;
    std::vector<PackRun> rows;
    double capacity = 2200.0;
    for (int k = 0; k < cycles; ++k) {
        // Cycles start two weeks apart, and each discharge row starts three hours after its
        // charge.
        const std::int64_t start = firstStart + k * 2 * kWeek;
        const auto mah = static_cast<std::int32_t>(std::lround(capacity));
        // The spread grows by 3 mV a cycle: 6, 9, 12, ...
        const std::int32_t spread = 6 + 3 * k;
        for (const bool charge : {true, false}) {
            SampleDischarge run;
            run.Title = charge ? "Ch1 LiPo 3S charge" : "Ch1 LiPo 3S discharge";
            // A charge puts in 25 mAh more than the discharge after it takes out.
            run.CapacityMah = charge ? mah + 25 : mah;
            run.CurrentMa = 4400;  // 2C: a cycle's run lasts half an hour
            run.SagCentivolts = k;
            run.EndSpreadMv = spread;
            run.Charge = charge;
            const std::filesystem::path path =
                folder /
                ("cycle-" + std::to_string(k + 1) + (charge ? "-charge" : "-discharge") + ".CGM");
            if (WriteSampleRun(path, run)) {
                return {};
            }
            rows.push_back({start + (charge ? 0 : 3 * 3600),
                            charge ? PackRunMode::Charge : PackRunMode::Discharge, run.CapacityMah,
                            spread, run.Title, path.string(), "", true});
        }
        // The fade compounds: with fadePercent 2 the capacity goes 2200, 2156, then 2112.88, which
        // rounds to 2113.
        capacity *= 1.0 - fadePercent / 100.0;
    }
    return rows;
}

}  // namespace volt::test
