#pragma once
// What the pointer over a comparison reads: the horizontal position under it and every run's
// value at that same position. Against time a run's value is its sample of that second; against
// capacity it is the first sample at which the run had reached that capacity. A run that ended
// before the position reads nothing.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace volt {

class CompareChart;
struct CompareLayout;

struct CompareReading {
    bool Present = false;
    std::size_t Sample = 0;  // the sample read, when present
    double Value = 0.0;      // in the scale's unit
    std::string Text;        // "12.31 V"; "-" when not present
};

struct CompareReadout {
    int Column = 0;             // the pointer's pixel column, inside the plot
    std::int64_t Position = 0;  // seconds or mAh
    std::string PositionText;   // "1:05:00" or "1250 mAh"
    std::vector<CompareReading> Runs;
};

// Nothing when pointerX lies outside the plot's columns.
[[nodiscard]] std::optional<CompareReadout> CompareReadoutAt(const CompareChart& chart,
                                                             const CompareLayout& layout,
                                                             int pointerX, char decimalSeparator);

}  // namespace volt
