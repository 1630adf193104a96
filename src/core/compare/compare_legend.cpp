/*
 * Builds a run's legend texts: its title, or a 1-based "Run k" for an untitled run, then an
 * optional pack and the final capacity in mAh.
 */
#include "compare/compare_legend.h"

#include "compare/compare_run.h"

namespace volt {

LegendEntryText LegendTextOf(const CompareRun& run, std::size_t index) {
    LegendEntryText text;
    text.Title = run.Title.empty() ? "Run " + std::to_string(index + 1) : run.Title;
    if (!run.Pack.empty()) {
        text.Detail = run.Pack + ", ";
    }
    text.Detail += std::to_string(run.FinalCapacity()) + " mAh";
    return text;
}

}  // namespace volt
