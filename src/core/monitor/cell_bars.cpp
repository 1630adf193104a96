#include "monitor/cell_bars.h"

#include <algorithm>

#include "monitor/readout_values.h"

namespace volt {

namespace {

constexpr int kStartLevelFirstCell = 84;  // percent
constexpr int kStartLevelOtherCells = 90;
constexpr int kPercentPerStep = 100 / kCellBarSteps;
constexpr int kUnitsPerStep = kCellBarRange / kCellBarSteps;

std::uint8_t Blend(std::uint8_t from, std::uint8_t to, int num, int den) noexcept {
    const int value = from + ((to - from) * num * 2 + (to >= from ? den : -den)) / (2 * den);
    return static_cast<std::uint8_t>(value);
}

// Fills steps [first, end) with a gradient from `bottom` on the first step to `top` on the last.
void Gradient(std::array<Color, kCellBarSteps>& steps, int first, int end, Color bottom,
              Color top) noexcept {
    const int span = end - first - 1;
    for (int i = first; i < end; ++i) {
        Color& c = steps[static_cast<std::size_t>(i)];
        if (span <= 0) {
            c = bottom;
            continue;
        }
        c = {Blend(bottom.R, top.R, i - first, span), Blend(bottom.G, top.G, i - first, span),
             Blend(bottom.B, top.B, i - first, span)};
    }
}

std::array<Color, kCellBarSteps> ComputeStepColors(int secondLevel) noexcept {
    // A step belongs to the zone its lower edge lies in.
    const auto firstStepFrom = [](int percent) {
        return std::clamp((percent + kPercentPerStep - 1) / kPercentPerStep, 0, kCellBarSteps);
    };
    const int high = firstStepFrom(secondLevel);
    const int middle = std::min(firstStepFrom(kCellBarFirstLevel), high);
    std::array<Color, kCellBarSteps> steps{};
    Gradient(steps, 0, middle, kCellLowBottom, kCellLowTop);
    Gradient(steps, middle, high, kCellBottom, kCellTop);
    Gradient(steps, high, kCellBarSteps, kCellHighBottom, kCellHighTop);
    return steps;
}

}  // namespace

std::array<Color, kCellBarSteps> StepColors(int secondLevel) noexcept {
    // Twelve bars take their colours with every frame: the levels of a whole range are worked
    // out once.
    constexpr int kTabled = 100;
    static const auto table = [] {
        std::array<std::array<Color, kCellBarSteps>, kTabled + 1> levels{};
        for (int level = 0; level <= kTabled; ++level) {
            levels[static_cast<std::size_t>(level)] = ComputeStepColors(level);
        }
        return levels;
    }();
    if (secondLevel < 0 || secondLevel > kTabled) {
        return ComputeStepColors(secondLevel);
    }
    return table[static_cast<std::size_t>(secondLevel)];
}

CellBarLook CellBarLookOf(std::int16_t position, int secondLevel, std::string_view separator) {
    CellBarLook look;
    // A step lights once the voltage passes its lower edge, so a cell a hundredth of a volt above
    // its full-charge level already lights the first red step.
    look.LitSteps = std::clamp((position + kUnitsPerStep - 1) / kUnitsPerStep, 0, kCellBarSteps);
    look.StepColors = StepColors(secondLevel);
    look.Tooltip = CellVoltageText(position, separator);
    return look;
}

CellBars::CellBars() noexcept {
    secondLevels_.fill(kStartLevelOtherCells);
    secondLevels_[0] = kStartLevelFirstCell;
}

bool CellBars::SetCellBarType(std::uint8_t batteryType) noexcept {
    if (batteryType == lastType_) {
        return false;
    }
    // voltage x 100 / 500 percent, rounded: 84, 72, 82 or 98.
    const int level = (FullChargeVoltage(batteryType) * 100 + kCellBarRange / 2) / kCellBarRange;
    secondLevels_.fill(level);
    lastType_ = batteryType;
    return true;
}

std::array<CellBarLook, kCellCount> CellBars::Looks(std::string_view separator) const {
    std::array<CellBarLook, kCellCount> looks;
    for (std::size_t i = 0; i < kCellCount; ++i) {
        looks[i] = CellBarLookOf(cells_[i], secondLevels_[i], separator);
    }
    return looks;
}

}  // namespace volt
