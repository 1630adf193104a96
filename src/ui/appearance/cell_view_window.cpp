/*
 * Builds the Individual Voltage window: two columns of labels, Cursor and Last. Each column has a
 * title strip, a CELL heading and one numbered row per cell, with a sunken value label placed at
 * rectangles from cell_view_layout. MakeColumn returns the value labels in row order, so
 * ShowCursorCells and ShowLastCells write cell i into label i. Values are formatted with the
 * decimal separator of the locale in force at construction. Colours from the shared scheme are
 * applied again each time the program shows the window.
 */
#include "ui/appearance/cell_view_window.h"

#include <QFrame>
#include <QLabel>
#include <QLocale>
#include <QShowEvent>

#include "appearance/cell_colors.h"
#include "appearance/cell_view_layout.h"
#include "appearance/color_scheme.h"
#include "ui/appearance/color_application.h"
#include "ui/appearance/window_placement.h"

namespace volt {
namespace {

// Left and Top become QRect's x and y; Width and Height carry over unchanged.
QRect ToQRect(const Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// A pixel size keeps the text in the same unit as the fixed pixel rectangles it sits in.
QFont PixelFont(const QFont& base, bool bold) {
    QFont font = base;
    font.setPixelSize(kCellViewFontPixels);
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget& parent, const QString& name, const QString& text, bool bold) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(name);
    label->setFont(PixelFont(label->font(), bold));
    return label;
}

}  // namespace

// A tool window of the main window: it stays above the main window, but the program's modal
// dialogs (Open, Title Edit) come above it, where a window kept on top of all would hide them.
TIndividualF::TIndividualF(const ColorScheme& colors, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint),
      colors_(colors),
      separator_(QLocale().decimalPoint()) {
    setObjectName(QStringLiteral("TIndividualF"));
    setWindowTitle(QStringLiteral("Individual Voltage"));
    setFixedSize(kCellViewClientWidth, kCellViewClientHeight);
    // The prefixes name the row labels. For example, row 3 of the Cursor column gets a number
    // label "d3" and a value label "cv3"; in the Last column they are "c3" and "lv3".
    cursorValues_ = MakeColumn("p2", "tp2", "cttp", "Cursor", "t2", 'd', "cv", kCursorColumn.Left,
                               kCursorColumn.Width);
    lastValues_ = MakeColumn("p1", "tp1", "lttp", "Last", "t1", 'c', "lv", kLastColumn.Left,
                             kLastColumn.Width);
}

std::array<QLabel*, kCellCount> TIndividualF::MakeColumn(const char* panel, const char* titlePanel,
                                                         const char* title, const char* titleText,
                                                         const char* heading, char numberPrefix,
                                                         const char* valuePrefix, int left,
                                                         int width) {
    auto* column = new QFrame(this);
    column->setObjectName(QString::fromLatin1(panel));
    column->setGeometry(left, 0, width, kCellViewClientHeight);

    auto* titleStrip = new QFrame(column);
    titleStrip->setObjectName(QString::fromLatin1(titlePanel));
    titleStrip->setGeometry(0, 0, width, kCellTitleHeight);
    QLabel* caption =
        MakeLabel(*titleStrip, QString::fromLatin1(title), QString::fromLatin1(titleText), true);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 0, width, kCellTitleHeight);

    QLabel* cell = MakeLabel(*column, QString::fromLatin1(heading), QStringLiteral("CELL"), false);
    // Only the heading's position comes from the layout. Its size comes from its own text, so
    // adjustSize must run before the move.
    cell->adjustSize();
    cell->move(kCellHeadingPlace.X, kCellHeadingPlace.Y);

    std::array<QLabel*, kCellCount> values{};
    // Rows count from 1 to match both the labels' names and the numbers shown.
    for (int row = 1; row <= kCellViewRows; ++row) {
        QLabel* number =
            MakeLabel(*column, QStringLiteral("%1%2").arg(QLatin1Char(numberPrefix)).arg(row),
                      QString::number(row), false);
        number->setAlignment(Qt::AlignRight | Qt::AlignTop);
        number->setGeometry(ToQRect(CellNumberRect(row)));

        QLabel* value = MakeLabel(
            *column, QStringLiteral("%1%2").arg(QString::fromLatin1(valuePrefix)).arg(row),
            QString(), true);
        value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        value->setLineWidth(1);
        value->setAlignment(Qt::AlignCenter);
        value->setGeometry(ToQRect(CellValueRect(row)));
        // Row 1 goes to values[0], so array index i matches cells[i] in ShowCells.
        values[static_cast<std::size_t>(row - 1)] = value;
    }
    return values;
}

void TIndividualF::ShowCells(const std::array<QLabel*, kCellCount>& panels,
                             const CellVoltages& cells) {
    // The separator is converted to std::string once per call, not once per cell.
    const std::string separator = separator_.toStdString();
    for (std::size_t i = 0; i < kCellCount; ++i) {
        panels[i]->setText(QString::fromStdString(CellValueText(cells[i], separator)));
    }
}

void TIndividualF::ShowCursorCells(const CellVoltages& cells) {
    ShowCells(cursorValues_, cells);
}

void TIndividualF::ShowLastCells(const CellVoltages& cells) {
    ShowCells(lastValues_, cells);
}

void TIndividualF::ApplyCellColors() {
    ApplyColorAssignments(*this, kCellColorAssignments, colors_);
}

void TIndividualF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Shows from the window system, such as a restore from minimised, leave both placement and
    // colours as they are.
    if (event->spontaneous()) {
        return;  // restored by the window manager, not shown by the program
    }
    // Centring happens only on the first show by the program, so a window the user has moved keeps
    // its place on later shows.
    if (!placed_) {
        placed_ = true;
        CentreOnParent(*this);
    }
    // Applying the colours on each show makes a scheme changed while the window was hidden appear.
    ApplyCellColors();
}

}  // namespace volt
