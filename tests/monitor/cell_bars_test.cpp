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
    // A step lights once the voltage passes its lower edge.
    const Case cases[] = {{0, 0},    {1, 1},    {10, 1},   {11, 2},   {420, 42},
                          {421, 43}, {499, 50}, {500, 50}, {600, 50}, {-20, 0}};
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

// For every battery type: a cell at its full-charge voltage shows no red, a cell one hundredth of
// a volt above it shows red on top.
TEST(CellBars, ACellAboveFullChargeShowsRed) {
    const auto red = [](Color c) { return c.R >= 0x80 && c.G == 0 && c.B == 0; };
    const auto top = [](const CellBarLook& look) {
        return look.StepColors[static_cast<std::size_t>(look.LitSteps - 1)];
    };
    struct Case {
        std::uint8_t Type;
        std::int16_t Full;  // 1/100 V
    };
    const Case cases[] = {{1, 420}, {2, 360}, {3, 410}, {4, 490}, {5, 490}, {6, 490}};
    for (const Case& c : cases) {
        CellBars bars;
        bars.SetCellBarType(c.Type);
        ASSERT_EQ(FullChargeVoltage(c.Type), c.Full);
        CellVoltages cells{};
        cells[0] = c.Full;
        cells[1] = static_cast<std::int16_t>(c.Full + 1);
        cells[2] = static_cast<std::int16_t>(c.Full - 10);
        bars.SetCells(cells);
        const auto looks = bars.Looks(".");
        EXPECT_FALSE(red(top(looks[0]))) << "type " << int{c.Type} << " at full charge";
        EXPECT_TRUE(red(top(looks[1]))) << "type " << int{c.Type} << " above full charge";
        EXPECT_FALSE(red(top(looks[2]))) << "type " << int{c.Type} << " below full charge";
        EXPECT_EQ(looks[3].LitSteps, 0);
    }
    CellBars fresh;  // before any type: cell 1 at 84 %, the others at 90 %
    CellVoltages cells{};
    cells[0] = 421;
    cells[1] = 421;
    fresh.SetCells(cells);
    EXPECT_TRUE(red(top(fresh.Looks(".")[0])));
    EXPECT_FALSE(red(top(fresh.Looks(".")[1])));
}

}  // namespace
}  // namespace volt
