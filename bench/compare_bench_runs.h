#pragma once
// The comparison the benchmarks paint: twelve runs of 28800 samples (8 hours each), each a
// little different from the others, as the comparison window holds them.

#include <vector>

#include "compare/compare_run.h"

namespace volt::bench {

[[nodiscard]] std::vector<CompareRun> TwelveLongRuns();

}  // namespace volt::bench
