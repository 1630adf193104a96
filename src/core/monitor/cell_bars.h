#pragma once
// The twelve cell bars ggCell1..ggCell12: each shows a cell voltage of 0..5.00 V in 50 steps.
// A step's colour depends on where it sits: below 5 % a yellow-olive gradient, then green to
// lime up to the battery type's full-charge level, red to maroon above it, so an overcharged
// cell shows red.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cell_count.h"
#include "common/cell_voltage_limits.h"
#include "common/color.h"
#include "monitor/channel_reading.h"

namespace volt {

inline constexpr int kCellBarRange = 500;  // 1/100 V at the top of a bar
inline constexpr int kCellBarSteps = 50;
inline constexpr int kCellBarFirstLevel = 5;  // percent

inline constexpr Color kCellLowBottom{0xA9, 0xA3, 0x56};  // yellow-olive, below the first level
inline constexpr Color kCellLowTop{0xD8, 0xD0, 0x96};
inline constexpr Color kCellBottom{0x00, 0x80, 0x00};  // green to lime up to the second level
inline constexpr Color kCellTop{0x00, 0xFF, 0x00};
inline constexpr Color kCellHighBottom{0xFF, 0x00, 0x00};  // red to maroon above it
inline constexpr Color kCellHighTop{0x80, 0x00, 0x00};

struct CellBarLook {
    int LitSteps = 0;                               // from the bottom
    std::array<Color, kCellBarSteps> StepColors{};  // bottom step first
    std::string Tooltip;                            // UTF-8

    friend bool operator==(const CellBarLook&, const CellBarLook&) = default;
};

// The colour of each step for a second level in percent of the range.
[[nodiscard]] std::array<Color, kCellBarSteps> StepColors(int secondLevel) noexcept;

// A bar at `position` (1/100 V); positions outside 0..500 light no step or all of them.
[[nodiscard]] CellBarLook CellBarLookOf(std::int16_t position, int secondLevel,
                                        std::string_view separator);

class CellBars {
  public:
    // Until a battery type other than 0 is first applied, cell 1 turns red at 84 % and the
    // others at 90 %.
    CellBars() noexcept;

    // Applies the full-charge level of a battery type to all twelve bars. Returns false and does
    // nothing when the type is the one applied last (0 at start).
    bool SetCellBarType(std::uint8_t batteryType) noexcept;

    void SetCells(const CellVoltages& cells) noexcept { cells_ = cells; }

    [[nodiscard]] int SecondLevel(std::size_t bar) const { return secondLevels_.at(bar); }
    [[nodiscard]] std::uint8_t LastType() const noexcept { return lastType_; }
    [[nodiscard]] std::array<CellBarLook, kCellCount> Looks(std::string_view separator) const;

  private:
    std::array<int, kCellCount> secondLevels_{};
    std::uint8_t lastType_ = 0;
    CellVoltages cells_{};
};

}  // namespace volt
