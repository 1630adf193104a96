#pragma once
// The seven chart series of a graph window; a series kind is the series' index on the chart.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace volt {

enum class SeriesKind : int {
    Capacity = 0,
    Voltage = 1,
    Current = 2,
    Temperature = 3,
    MaxLineVoltage = 4,
    MaxLineCapacity = 5,
    MaxLineTemp = 6,
};

inline constexpr std::size_t kSeriesKindCount = 7;

inline constexpr std::array<std::string_view, kSeriesKindCount> kSeriesTitles = {
    "Capacity",       "Voltage",         "Current",    "Temperature",
    "MaxLineVoltage", "MaxLineCapacity", "MaxLineTemp"};

[[nodiscard]] constexpr std::size_t SeriesIndex(SeriesKind kind) noexcept {
    return static_cast<std::size_t>(kind);
}

// The three limit lines are drawn dotted, the curves and the area solid.
[[nodiscard]] constexpr bool IsLimitLine(SeriesKind kind) noexcept {
    return kind == SeriesKind::MaxLineVoltage || kind == SeriesKind::MaxLineCapacity ||
           kind == SeriesKind::MaxLineTemp;
}

[[nodiscard]] constexpr std::string_view SeriesTitle(SeriesKind kind) noexcept {
    return kSeriesTitles[SeriesIndex(kind)];
}

// The kind of the series with that title.
[[nodiscard]] constexpr std::optional<SeriesKind> SeriesKindTitled(
    std::string_view title) noexcept {
    for (std::size_t k = 0; k < kSeriesKindCount; ++k) {
        if (kSeriesTitles[k] == title) {
            return static_cast<SeriesKind>(k);
        }
    }
    return std::nullopt;
}

}  // namespace volt
