#pragma once
// The legend's texts of a compared run: its title (or "Run <k>" for a run without one), its
// pack and its capacity. On two lines where the legend has room for them, on one otherwise.

#include <cstddef>
#include <string>

namespace volt {

struct CompareRun;

struct LegendEntryText {
    std::string Title;   // Windows-1252
    std::string Detail;  // "Pack A, 2150 mAh" or "2150 mAh"
    // Both on one line: "Title, Pack A, 2150 mAh".
    [[nodiscard]] std::string OneLine() const { return Title + ", " + Detail; }
};

// index counts from 0; the text counts from 1.
[[nodiscard]] LegendEntryText LegendTextOf(const CompareRun& run, std::size_t index);

}  // namespace volt
