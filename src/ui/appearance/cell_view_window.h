#pragma once
// TIndividualF, the cell view (caption "Individual Voltage"): the column "Cursor" (p2) with the
// cells of the sample under the pointer in a graph window, and "Last" (p1) with the cells of
// that window's newest sample. Made hidden at start, shown modelessly any number of times; every
// show paints its colours from the table. Its value panels are empty until the first update.

#include <QString>
#include <QWidget>
#include <array>

#include "appearance/cell_view.h"

class QLabel;

namespace volt {

class ColorScheme;

class TIndividualF final : public QWidget, public CellView {
    Q_OBJECT

  public:
    // FormCreate. The scheme must outlive the window. Value texts take the decimal separator of
    // the user's locale.
    explicit TIndividualF(const ColorScheme& colors, QWidget* parent = nullptr);

    // CellView: cv1..cv12 and lv1..lv12.
    void ShowCursorCells(const CellVoltages& cells) override;
    void ShowLastCells(const CellVoltages& cells) override;

    // Paints the window from the colour table, in the table's order of steps.
    void ApplyCellColors();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // A column: its panel, title, "CELL" heading, numbers and value panels.
    std::array<QLabel*, kCellCount> MakeColumn(const char* panel, const char* titlePanel,
                                               const char* title, const char* titleText,
                                               const char* heading, char numberPrefix,
                                               const char* valuePrefix, int left, int width);
    void ShowCells(const std::array<QLabel*, kCellCount>& panels, const CellVoltages& cells);

    const ColorScheme& colors_;
    QString separator_;
    std::array<QLabel*, kCellCount> cursorValues_{};  // cv1..cv12
    std::array<QLabel*, kCellCount> lastValues_{};    // lv1..lv12
    bool placed_ = false;
};

}  // namespace volt
