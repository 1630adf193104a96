/*
 * Presents one half of ColorGrids as a read-only table model of 20 rows and three columns. data()
 * turns the view's 0-based row into grid row 1..20. It takes the Name column from ColorLabel of
 * the grid's entry, and the Color column from the grid's value and its CellLook. Changes arrive
 * only through Pick and ColorsReloaded, which emit dataChanged for the "Color" cells so the view
 * repaints them.
 */
#include "ui/appearance/color_grid_model.h"

#include <QApplication>
#include <QFont>
#include <QPalette>

#include "ui/common/qt_color.h"

namespace volt {
namespace {

constexpr int kColorFontPixels = 16;

// View row 0 becomes grid row 1, and view row 19 becomes grid row 20.
[[nodiscard]] int GridRow(const QModelIndex& index) {
    return index.row() + 1;
}

}  // namespace

ColorGridModel::ColorGridModel(ColorGrids& grids, ColorGrid grid, QObject* parent)
    : QAbstractTableModel(parent), grids_(grids), grid_(grid) {}

int ColorGridModel::rowCount(const QModelIndex& parent) const {
    // A flat table: any valid parent index has no child rows.
    return parent.isValid() ? 0 : kColorGridRows;
}

int ColorGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant ColorGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const int row = GridRow(index);
    // Alignment is answered before the column switch, so every cell of every column is centred.
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    }
    switch (index.column()) {
        case NoColumn:
            if (role == Qt::DisplayRole) {
                return row;  // 1..20 in both grids
            }
            if (role == Qt::BackgroundRole) {
                // The "No" column takes the palette's button brush, so it looks like a header
                // column.
                return QApplication::palette().button();
            }
            return {};
        case NameColumn:
            if (role == Qt::DisplayRole) {
                const std::string_view label = ColorLabel(GridEntry(grid_, row));
                return QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size()));
            }
            return {};
        case ColorColumn: {
            // The look is read once for every role of the cell; the grid's value is shown as its
            // number.
            const ColorCellLook look = grids_.CellLook(grid_, row);
            switch (role) {
                case Qt::DisplayRole:
                    return QString::number(grids_.Value(grid_, row));
                case Qt::BackgroundRole:
                    return ToQColor(look.Background);
                case Qt::ForegroundRole:
                    return ToQColor(look.Text);
                case Qt::FontRole: {
                    QFont font;
                    font.setPixelSize(kColorFontPixels);
                    font.setBold(true);
                    return font;
                }
                default:
                    return {};
            }
        }
        default:
            return {};
    }
}

QVariant ColorGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
        case NoColumn:
            return QStringLiteral("No");
        case NameColumn:
            return QStringLiteral("Name");
        case ColorColumn:
            return QStringLiteral("Color");
        default:
            return {};
    }
}

Qt::ItemFlags ColorGridModel::flags(const QModelIndex& index) const {
    // Selectable, never edited in place: a colour comes only from the picker.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ColorGridModel::Pick(int row, Color color) {
    // grids_.Pick can return a second row whose look depends on this one, and that row is
    // repainted too.
    const std::optional<int> fontRow = grids_.Pick(grid_, row, color);
    ColorCellChanged(row);
    if (fontRow) {
        ColorCellChanged(*fontRow);
    }
}

void ColorGridModel::ColorsReloaded() {
    // Only the "Color" column is signalled, rows 0 to kColorGridRows - 1, because reloading leaves
    // "No" and "Name" unchanged.
    Q_EMIT dataChanged(index(0, ColorColumn), index(kColorGridRows - 1, ColorColumn));
}

void ColorGridModel::ColorCellChanged(int row) {
    // Turns the 1-based grid row back into the view's 0-based row.
    const QModelIndex cell = index(row - 1, ColorColumn);
    Q_EMIT dataChanged(cell, cell);
}

}  // namespace volt
