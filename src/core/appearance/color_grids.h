#pragma once
// The colour dialog's logic. Two grids of 20 rows edit the 40 entries of the colour table: row r
// of the left grid (csh) is entry r, row r of the right grid (dsh) is entry 20 + r. The grids
// are the only place where unsaved picks live: they are filled from the table once, when the
// dialog is made, and afterwards change only through picks and "Canacel". "OK" stores them in
// the table and the file; "Test" applies them for a moment and puts the table back.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "appearance/color_scheme.h"
#include "common/color.h"

namespace volt {

enum class ColorGrid {
    Left,   // csh: entries 1..20
    Right,  // dsh: entries 21..40
};

inline constexpr int kColorGridRows = 20;  // rows 1..20 under the title row

// The table entry that grid row row (1..20) edits.
[[nodiscard]] constexpr int GridEntry(ColorGrid grid, int row) noexcept {
    return grid == ColorGrid::Left ? row : kColorGridRows + row;
}

// What the "Color" cell of a row shows: an ordinary row is a plain swatch (its number written in
// its own colour on itself); a font row previews its text colour on the background of the row
// above.
struct ColorCellLook {
    Color Background;
    Color Text;
};

class ColorGrids {
  public:
    // FormCreate: every row from its entry.
    explicit ColorGrids(const ColorScheme& scheme) noexcept;

    // The "Color" cell's value: the entry's 32-bit word as the table stores it.
    [[nodiscard]] std::uint32_t Value(ColorGrid grid, int row) const noexcept;
    [[nodiscard]] ColorCellLook CellLook(ColorGrid grid, int row) const noexcept;

    // A colour picked for a row. When the row is the background of a font row, that font row is
    // returned: its cell must be painted again over the new background.
    [[nodiscard]] std::optional<int> Pick(ColorGrid grid, int row, Color color) noexcept;
    // "Canacel": every cell again from the table.
    void Reload(const ColorScheme& scheme) noexcept;
    // Both grids into the table (step 1 of "OK" and of "Test").
    void StoreInto(ColorScheme& scheme) const noexcept;

  private:
    std::array<std::uint32_t, kColorEntryCount> values_{};
};

// Whether the row's cell previews its text colour over the row above: "GuageTitleFont" (left row
// 5) over "GuageTitleBackground", and on the right "CELLTitleFont" (2), "CELLLastValueFont" (7)
// and "CELLCursorFont" (9).
[[nodiscard]] bool IsFontRow(ColorGrid grid, int row) noexcept;

// What the dialog's buttons repaint. The main window implements it.
class ColorDialogHost {
  public:
    virtual ~ColorDialogHost() = default;
    // ApplyMainColors (the main window and every graph window), then the RUN button's and the
    // LINK lamp's looks again, all from the table as it is now.
    virtual void RepaintMainWindow() = 0;
    // The cell view's ApplyCellColors.
    virtual void ApplyCellColors() = 0;
};

// "OK" up to closing the dialog: the grids into the table, the table into the file at path, the
// main window repainted. An open cell view keeps its colours until it is next shown. The
// platform's message when the file could not be written (the table and the windows change all
// the same).
[[nodiscard]] std::optional<std::string> SaveColorGrids(const ColorGrids& grids,
                                                        ColorScheme& scheme,
                                                        const std::filesystem::path& path,
                                                        ColorDialogHost& host);

// "Test": the main window and the cell view painted with the grids' colours, then the table as
// it was. The painted elements keep the trial colours until they are next painted from the
// table; the file is not touched.
void TestColorGrids(const ColorGrids& grids, ColorScheme& scheme, ColorDialogHost& host);

}  // namespace volt
