#include "monitor/cell_bars.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace volt {
namespace {

std::vector<int> Levels(const CellBars& bars) {
    std::vector<int> levels;
    for (std::size_t i = 0; i < kCellCount; ++i) {
        levels.push_back(bars.SecondLevel(i));
    }
    return levels;
}

std::vector<int> AllAt(int level) {
    return std::vector<int>(kCellCount, level);
}

TEST(CellBars, UntilATypeIsAppliedCellOneTurnsRedEarlier) {
    CellBars bars;
    std::vector<int> start = AllAt(90);
    start[0] = 84;
    EXPECT_EQ(Levels(bars), start);
    // Type 0 is the type applied last at start: nothing changes.
    EXPECT_FALSE(bars.SetCellBarType(0));
    EXPECT_EQ(Levels(bars), start);
}

TEST(CellBars, SecondLevelIsTheTypesFullChargeVoltage) {
    struct Case {
        std::vector<std::uint8_t> Types;  // applied in turn
        int Level;
    };
    const Case cases[] = {
        {{1}, 84}, {{2}, 72}, {{3}, 82}, {{4}, 98}, {{6}, 98}, {{255}, 98}, {{1, 0}, 98},
    };
    for (const Case& c : cases) {
        CellBars bars;
        for (const std::uint8_t type : c.Types) {
            EXPECT_TRUE(bars.SetCellBarType(type)) << int{type};
        }
        EXPECT_EQ(Levels(bars), AllAt(c.Level)) << int{c.Types.back()};
        EXPECT_EQ(bars.LastType(), c.Types.back());
    }
}

TEST(CellBars, TheSameTypeAgainChangesNothing) {
    CellBars bars;
    ASSERT_TRUE(bars.SetCellBarType(2));
    EXPECT_FALSE(bars.SetCellBarType(2));
    EXPECT_EQ(Levels(bars), AllAt(72));
}

TEST(CellBars, StepsLightUpToTheVoltage) {
    struct Case {
        std::int16_t Position;
        int Lit;
    };
    const Case cases[] = {{0, 0},    {9, 0},    {10, 1},   {420, 42},
                          {499, 49}, {500, 50}, {600, 50}, {-20, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CellBarLookOf(c.Position, 84, ".").LitSteps, c.Lit) << c.Position;
    }
}

TEST(CellBars, EachZoneRunsItsGradientFromBottomToTop) {
    const auto steps = StepColors(84);
    EXPECT_EQ(steps[0], kCellLowBottom);
    EXPECT_EQ(steps[2], kCellLowTop);  // 4 % is the last step below 5 %
    EXPECT_EQ(steps[3], kCellBottom);
    EXPECT_EQ(steps[41], kCellTop);  // 82..84 %
    EXPECT_EQ(steps[42], kCellHighBottom);
    EXPECT_EQ(steps[49], kCellHighTop);
    // In between, green grows step by step.
    for (std::size_t i = 4; i <= 41; ++i) {
        EXPECT_GT(steps[i].G, steps[i - 1].G) << i;
    }
    // A single step above the level is plain red.
    EXPECT_EQ(StepColors(98)[48], kCellTop);
    EXPECT_EQ(StepColors(98)[49], kCellHighBottom);
}

TEST(CellBars, ACellAboveFullChargeShowsRed) {
    CellBars bars;
    bars.SetCellBarType(1);  // 4.20 V
    CellVoltages cells{};
    cells[0] = 420;
    cells[1] = 430;
    bars.SetCells(cells);
    const auto looks = bars.Looks(".");
    const auto top = [](const CellBarLook& look) {
        return look.StepColors[static_cast<std::size_t>(look.LitSteps - 1)];
    };
    EXPECT_EQ(top(looks[0]), kCellTop);
    EXPECT_EQ(top(looks[1]), kCellHighBottom);
    EXPECT_EQ(looks[0].Tooltip, "4.20");
    EXPECT_EQ(looks[1].Tooltip, "4.30");
    EXPECT_EQ(looks[2].LitSteps, 0);
}

}  // namespace
}  // namespace volt
