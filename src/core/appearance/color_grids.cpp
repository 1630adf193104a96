/*
 * Keeps the dialog's 40 edited colour words in one array indexed by table entry minus one, so left
 * row r and right row r (entry 20 + r) share a single store. Font rows are the only rows whose
 * cell look reads another row. Save and Test both copy the array into the scheme first; Test then
 * puts the scheme's earlier image back.
 */
#include "appearance/color_grids.h"

#include <algorithm>

namespace volt {
namespace {

// Font rows, each previewed over the row just above it.
constexpr std::array<int, 1> kLeftFontRows = {5};
// These are entries 22, 27 and 29; none is row 1, so a font row always has a row above it.
constexpr std::array<int, 3> kRightFontRows = {2, 7, 9};

[[nodiscard]] std::size_t Slot(ColorGrid grid, int row) noexcept {
    // Left row 1 is slot 0 and right row 20 is slot 39; a row outside 1..20 is not checked.
    return static_cast<std::size_t>(GridEntry(grid, row) - 1);
}

}  // namespace

bool IsFontRow(ColorGrid grid, int row) noexcept {
    return grid == ColorGrid::Left
               ? std::find(kLeftFontRows.begin(), kLeftFontRows.end(), row) != kLeftFontRows.end()
               : std::find(kRightFontRows.begin(), kRightFontRows.end(), row) !=
                     kRightFontRows.end();
}

ColorGrids::ColorGrids(const ColorScheme& scheme) noexcept {
    Reload(scheme);
}

std::uint32_t ColorGrids::Value(ColorGrid grid, int row) const noexcept {
    return values_[Slot(grid, row)];
}

ColorCellLook ColorGrids::CellLook(ColorGrid grid, int row) const noexcept {
    const Color own = Color::FromBgrWord(Value(grid, row));
    if (IsFontRow(grid, row)) {
        return {Color::FromBgrWord(Value(grid, row - 1)), own};
    }
    return {own, own};
}

std::optional<int> ColorGrids::Pick(ColorGrid grid, int row, Color color) noexcept {
    values_[Slot(grid, row)] = color.ToBgrWord();
    // Picking right row 8 returns 9, because row 9 previews over it. Picking row 9 or row 20
    // returns nothing, since row 10 is no font row and there is no row 21.
    if (row < kColorGridRows && IsFontRow(grid, row + 1)) {
        return row + 1;
    }
    return std::nullopt;
}

void ColorGrids::Reload(const ColorScheme& scheme) noexcept {
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        values_[static_cast<std::size_t>(entry - 1)] = scheme.Word(entry);
    }
}

void ColorGrids::StoreInto(ColorScheme& scheme) const noexcept {
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        scheme.SetWord(entry, values_[static_cast<std::size_t>(entry - 1)]);
    }
}

std::optional<std::string> SaveColorGrids(const ColorGrids& grids, ColorScheme& scheme,
                                          const std::filesystem::path& path,
                                          ColorDialogHost& host) {
    grids.StoreInto(scheme);
    std::optional<std::string> error = SaveUserColors(scheme, path);
    // The main window is repainted even when the file could not be written.
    host.RepaintMainWindow();
    return error;
}

void TestColorGrids(const ColorGrids& grids, ColorScheme& scheme, ColorDialogHost& host) {
    // The image is taken before StoreInto, and the full 160 bytes are overlaid back after the
    // repaint, restoring every word, top bytes included.
    const ColorFileImage saved = scheme.ToBytes();
    grids.StoreInto(scheme);
    host.RepaintMainWindow();
    host.ApplyCellColors();
    scheme.OverlayBytes(saved);
}

}  // namespace volt
