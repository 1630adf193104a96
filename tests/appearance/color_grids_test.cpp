// The colour dialog's logic: what the grids show, which cells preview a text colour, which pick
// repaints a font row, and what "OK", "Test" and "Canacel" do to the table, the file and the
// windows.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "appearance/color_grids.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

// Entry k holds a colour of its own.
ColorScheme& Fill(ColorScheme& scheme) {
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        scheme.Set(entry, {static_cast<std::uint8_t>(entry), static_cast<std::uint8_t>(2 * entry),
                           static_cast<std::uint8_t>(3 * entry)});
    }
    return scheme;
}

// Records what the windows were painted with: entries 2 and 21 of the table at each repaint.
class PaintLog : public ColorDialogHost {
  public:
    explicit PaintLog(const ColorScheme& scheme) : scheme_(scheme) {}
    void RepaintMainWindow() override {
        Calls.push_back({"main", scheme_.Get(kGuageArea), scheme_.Get(kCellTitle)});
    }
    void ApplyCellColors() override {
        Calls.push_back({"cells", scheme_.Get(kGuageArea), scheme_.Get(kCellTitle)});
    }
    struct Call {
        std::string What;
        Color GuageArea;
        Color CellTitle;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> Calls;

  private:
    const ColorScheme& scheme_;
};

TEST(ColorGrids, RowsShowTheirEntriesAndTheRightGridStartsAt21) {
    ColorScheme scheme;
    Fill(scheme);
    const ColorGrids grids(scheme);
    for (int row = 1; row <= kColorGridRows; ++row) {
        EXPECT_EQ(grids.Value(ColorGrid::Left, row), scheme.Word(row));
        EXPECT_EQ(grids.Value(ColorGrid::Right, row), scheme.Word(20 + row));
    }
    EXPECT_EQ(GridEntry(ColorGrid::Right, 1), 21);
    EXPECT_EQ(GridEntry(ColorGrid::Right, 20), 40);

    // No colour file: every cell 0.
    const ColorGrids black{ColorScheme{}};
    for (const ColorGrid grid : {ColorGrid::Left, ColorGrid::Right}) {
        for (int row = 1; row <= kColorGridRows; ++row) {
            EXPECT_EQ(black.Value(grid, row), 0U);
        }
    }
}

TEST(ColorGrids, FontRowsPreviewTheirTextOnTheRowAbove) {
    ColorScheme scheme;
    Fill(scheme);
    const ColorGrids grids(scheme);
    const std::vector<std::pair<ColorGrid, int>> fontRows = {
        {ColorGrid::Left, 5}, {ColorGrid::Right, 2}, {ColorGrid::Right, 7}, {ColorGrid::Right, 9}};
    for (const ColorGrid grid : {ColorGrid::Left, ColorGrid::Right}) {
        for (int row = 1; row <= kColorGridRows; ++row) {
            const Color own = scheme.Get(GridEntry(grid, row));
            const bool font =
                std::find(fontRows.begin(), fontRows.end(), std::pair{grid, row}) != fontRows.end();
            EXPECT_EQ(IsFontRow(grid, row), font);
            const ColorCellLook look = grids.CellLook(grid, row);
            EXPECT_EQ(look.Text, own);
            EXPECT_EQ(look.Background, font ? scheme.Get(GridEntry(grid, row - 1)) : own)
                << "row " << row;
        }
    }
}

TEST(ColorGrids, APickOnABackgroundRowRepaintsTheFontRowBelow) {
    const struct {
        ColorGrid Grid;
        int Row;
        std::optional<int> Repaint;
    } cases[] = {
        {ColorGrid::Left, 4, 5},   // GuageTitleBackground under GuageTitleFont
        {ColorGrid::Right, 1, 2},  // CELLTitle
        {ColorGrid::Right, 6, 7},  // CELLLastValue
        {ColorGrid::Right, 8, 9},  // CELLCursor
        {ColorGrid::Left, 5, std::nullopt},
        {ColorGrid::Left, 1, std::nullopt},
        {ColorGrid::Right, 4, std::nullopt},  // row 4 of the right grid is no background
        {ColorGrid::Right, 20, std::nullopt},
    };
    ColorScheme original;
    Fill(original);
    for (const auto& c : cases) {
        ColorScheme scheme;
        ColorGrids grids(Fill(scheme));
        const Color picked{200, 100, 50};
        EXPECT_EQ(grids.Pick(c.Grid, c.Row, picked), c.Repaint) << "row " << c.Row;
        EXPECT_EQ(grids.Value(c.Grid, c.Row), picked.ToBgrWord());
        if (c.Repaint) {
            EXPECT_EQ(grids.CellLook(c.Grid, *c.Repaint).Background, picked);
        }
        // The pick lives in the grid only.
        EXPECT_EQ(scheme.ToBytes(), original.ToBytes());
    }
}

TEST(ColorGrids, OkStoresTheGridsInTheTableAndTheFileThenRepaintsTheMainWindow) {
    test::TempDir dir;
    ColorScheme scheme;
    Fill(scheme);
    // A word with a top byte, as a hand-made file may hold, is written back as it was read.
    scheme.SetWord(30, 0x80000005U);
    ColorGrids grids(scheme);
    static_cast<void>(grids.Pick(ColorGrid::Left, kGuageArea, {9, 8, 7}));
    static_cast<void>(grids.Pick(ColorGrid::Right, 1, {6, 5, 4}));
    PaintLog log(scheme);

    EXPECT_EQ(SaveColorGrids(grids, scheme, dir.File("UserColor.dat"), log), std::nullopt);

    EXPECT_EQ(scheme.Get(kGuageArea), (Color{9, 8, 7}));
    EXPECT_EQ(scheme.Get(kCellTitle), (Color{6, 5, 4}));
    ColorScheme reread;
    ASSERT_TRUE(LoadUserColors(reread, dir.File("UserColor.dat")));
    EXPECT_EQ(reread.ToBytes(), scheme.ToBytes());
    EXPECT_EQ(reread.Word(30), 0x80000005U);
    // The cell view is not repainted by "OK".
    EXPECT_EQ(log.Calls, (std::vector<PaintLog::Call>{{"main", {9, 8, 7}, {6, 5, 4}}}));
}

TEST(ColorGrids, OkThatCannotWriteTheFileStillRepaintsAndKeepsTheOldFile) {
    test::TempDir dir;
    const auto path = dir.File("UserColor.dat");
    test::WriteFile(path, std::string(160, '\x11'));
    ColorScheme scheme;
    ColorGrids grids(scheme);
    static_cast<void>(grids.Pick(ColorGrid::Left, kGuageArea, {9, 8, 7}));
    PaintLog log(scheme);

    {
        const test::RefusedWrites refused;
        EXPECT_NE(SaveColorGrids(grids, scheme, path, log), std::nullopt);
    }
    EXPECT_EQ(test::ReadBytes(path), std::vector<std::uint8_t>(160, 0x11));
    EXPECT_EQ(scheme.Get(kGuageArea), (Color{9, 8, 7}));
    EXPECT_EQ(log.Calls.size(), 1U);
}

TEST(ColorGrids, TestPaintsWithTheTrialColoursThenPutsTheTableBack) {
    test::TempDir dir;
    ColorScheme scheme;
    Fill(scheme);
    ASSERT_FALSE(SaveUserColors(scheme, dir.File("UserColor.dat")).has_value());
    const ColorFileImage stored = scheme.ToBytes();
    ColorGrids grids(scheme);
    static_cast<void>(grids.Pick(ColorGrid::Left, kGuageArea, {9, 8, 7}));
    static_cast<void>(grids.Pick(ColorGrid::Right, 1, {6, 5, 4}));
    PaintLog log(scheme);

    TestColorGrids(grids, scheme, log);

    EXPECT_EQ(log.Calls, (std::vector<PaintLog::Call>{{"main", {9, 8, 7}, {6, 5, 4}},
                                                      {"cells", {9, 8, 7}, {6, 5, 4}}}));
    EXPECT_EQ(scheme.ToBytes(), stored);
    EXPECT_EQ(test::ReadBytes(dir.File("UserColor.dat")),
              std::vector<std::uint8_t>(stored.begin(), stored.end()));

    // "Canacel" then shows the table again; the trial picks are gone from the grids.
    grids.Reload(scheme);
    EXPECT_EQ(grids.Value(ColorGrid::Left, kGuageArea), scheme.Word(kGuageArea));
    EXPECT_EQ(grids.Value(ColorGrid::Right, 1), scheme.Word(kCellTitle));
}

}  // namespace
}  // namespace volt
