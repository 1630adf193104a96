#pragma once
// The runs a comparison draws over each other, and what the user picks to see of them. A
// comparison reads its run files once into plain columns of values (one per quantity, oldest
// sample first) and forgets the files; the chart, the legend and the pointer's readout all work
// from these columns.
//
// Data flow: run files -> LoadCompareRun -> CompareRun -> CompareChart (compare/compare_chart.h)
// -> painted layers on a Canvas and the readout at the pointer (compare/compare_readout.h).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace volt {

class GraphDocument;

inline constexpr std::size_t kMaxComparedRuns = 12;

// What is drawn up the chart, and along it.
enum class CompareQuantity : std::uint8_t { Voltage, Current, Capacity, Temperature };
enum class CompareAxis : std::uint8_t { Time, Capacity };

// The words volttool takes and the windows show ("voltage", "time"); nothing for another word.
[[nodiscard]] std::optional<CompareQuantity> CompareQuantityNamed(std::string_view word) noexcept;
[[nodiscard]] std::optional<CompareAxis> CompareAxisNamed(std::string_view word) noexcept;
[[nodiscard]] std::string_view NameOf(CompareQuantity quantity) noexcept;
[[nodiscard]] std::string_view NameOf(CompareAxis axis) noexcept;

struct CompareRun {
    std::string Title;      // Windows-1252, as the run file stores it
    std::string Pack;       // Windows-1252; empty when the run belongs to no pack
    std::uint8_t Mode = 0;  // 1 discharge, 2 charge
    bool Fahrenheit = false;
    // One entry per sample, one second apart.
    std::vector<std::int32_t> Voltage;      // 1/100 V
    std::vector<std::int32_t> Current;      // mA
    std::vector<std::int32_t> Capacity;     // mAh
    std::vector<std::int32_t> Temperature;  // whole degrees in the run's own unit

    [[nodiscard]] std::size_t Samples() const noexcept { return Voltage.size(); }
    // The last sample's capacity, 0 for a run without samples.
    [[nodiscard]] std::int32_t FinalCapacity() const noexcept {
        return Capacity.empty() ? 0 : Capacity.back();
    }
    [[nodiscard]] std::span<const std::int32_t> Values(CompareQuantity quantity) const noexcept;
};

// The columns of a loaded document's samples, its title and mode.
[[nodiscard]] CompareRun CompareRunOf(const GraphDocument& document, std::string cp1252Pack = {});

struct CompareRunLoad {
    std::optional<CompareRun> Run;
    // Why there is no run: "no such file", "not a run file", what is damaged, "out of memory".
    std::string Error;
};

[[nodiscard]] CompareRunLoad LoadCompareRun(const std::filesystem::path& path,
                                            std::string cp1252Pack = {});

}  // namespace volt
