#pragma once
// What the user knows of a pack beyond its runs: the capacity it was sold with, its cells and
// the day it was first used. Kept with the packs and notes (library store and packs.json).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace volt {

struct PackDetails {
    std::optional<std::int32_t> NominalMah;  // above 0
    std::optional<std::int32_t> Cells;       // above 0
    std::string FirstUse;                    // "2026-03-01"; empty: unknown

    [[nodiscard]] bool Empty() const noexcept { return !NominalMah && !Cells && FirstUse.empty(); }
    friend bool operator==(const PackDetails&, const PackDetails&) = default;
};

// By pack name (UTF-8).
using PackDetailsByName = std::map<std::string, PackDetails>;

// "2026-03-01": a day of the Gregorian calendar, years 1900 to 2999.
[[nodiscard]] bool IsDateText(std::string_view text) noexcept;
// "2200 mAh nominal, 3 cells, first used 2025-11-02"; "" for empty details.
[[nodiscard]] std::string DetailsText(const PackDetails& details);

}  // namespace volt
