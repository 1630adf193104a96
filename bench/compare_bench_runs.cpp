/*
 * Builds kMaxComparedRuns comparison runs of kMaxSampleTime samples each from ChargeSecond, each
 * shifted so that no two curves coincide.
 */
#include "compare_bench_runs.h"

#include <string>

#include "chart_bench_run.h"
#include "graph/sample_recording.h"

namespace volt::bench {

std::vector<CompareRun> TwelveLongRuns() {
    std::vector<CompareRun> runs(kMaxComparedRuns);
    for (std::size_t k = 0; k < runs.size(); ++k) {
        CompareRun& run = runs[k];
        run.Title = "Ch1 NiMH 10 cells 3000mAh run " + std::to_string(k + 1);
        run.Pack = "Pack " + std::to_string(k % 4 + 1);
        run.Mode = 2;
        const auto shift = static_cast<std::int32_t>(k);
        // Run k starts 97·k seconds into the charge curve, with voltage 4·k lower and capacity 3·k
        // lower per hour. For example, run 2 starts at second 194, its voltage is 8 lower, and its
        // capacity is 6 lower after an hour; packs cycle 1 to 4.
        for (std::int32_t t = 0; t < kMaxSampleTime; ++t) {
            const SampleReading r = ChargeSecond(t + 97 * shift);
            run.Voltage.push_back(r.Voltage - 4 * shift);
            run.Current.push_back(r.Current);
            run.Capacity.push_back(r.Capacity - 3 * shift * t / 3600);
            run.Temperature.push_back(r.Temperature);
        }
    }
    return runs;
}

}  // namespace volt::bench
