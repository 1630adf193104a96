// Writes COUNT kept runs of SAMPLES samples each (a one-hour run has 3601) into DIR/Data/Runs,
// for the run library's speed figures (measure_library.sh): a 3-cell discharge whose values
// change every second, named as the program names a kept run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "files/run_file.h"
#include "graph/graph_document.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_library_runs DIR COUNT [SAMPLES]\n");
        return 2;
    }
    const std::filesystem::path runs = std::filesystem::path(argv[1]) / "Data" / "Runs";
    const int count = std::atoi(argv[2]);
    const int samples = argc > 3 ? std::atoi(argv[3]) : 3601;
    std::filesystem::create_directories(runs);
    for (int r = 0; r < count; ++r) {
        volt::GraphDocument document;
        document.Header.Mode = 1;
        document.Header.BatteryType = 1;
        volt::SetTitle(document, "Discharge[Ch1,LiPo]  05/Mar 09:07");
        for (int s = 0; s < samples; ++s) {
            const auto cell = static_cast<std::int16_t>(420 - s * 90 / samples - (s + r) % 3);
            const volt::SampleValues values{
                1260 - s * 270 / samples,
                -2200 - (s % 7),
                s * 2200 / 3600,
                22 + s / 600,
                {cell, static_cast<std::int16_t>(cell - 1), static_cast<std::int16_t>(cell + 1)}};
            if (volt::AppendSampleNode(document, values) == nullptr) {
                return 1;
            }
            ++document.Header.SampleCount;
        }
        char name[64];
        std::snprintf(name, sizeof name, "CH1_Discharge_LiPo_26%02d%02d_%02d%02d%02d_.CGM",
                      1 + r / 28 % 12, 1 + r % 28, r / 60 % 24, r % 60, r % 60);
        if (volt::WriteRunFile(document, runs / name)) {
            return 1;
        }
    }
    return 0;
}
