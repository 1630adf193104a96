#pragma once
// One grid of the colour dialog (csh or dsh) as a table model over the dialog's ColorGrids: the
// columns "No", "Name" and "Color", rows 1..20. The "Color" cells carry the colours of the
// grid's paint hook (DesignCell): their background and text roles come from the core's cell
// look, so a font row shows its text colour on the row above.

#include <QAbstractTableModel>

#include "appearance/color_grids.h"

namespace volt {

class ColorGridModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { NoColumn = 0, NameColumn = 1, ColorColumn = 2 };

    // grids must outlive the model.
    ColorGridModel(ColorGrids& grids, ColorGrid grid, QObject* parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A colour picked for grid row row (1..20); a font row over it is painted again.
    void Pick(int row, Color color);
    // Every "Color" cell has changed (the grids were reloaded).
    void ColorsReloaded();

  private:
    void ColorCellChanged(int row);

    ColorGrids& grids_;
    const ColorGrid grid_;
};

}  // namespace volt
