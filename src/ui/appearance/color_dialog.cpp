/*
 * Builds the colour dialog's widgets at fixed pixel positions and turns user actions into calls on
 * the core's ColorGrids. A double click on either grid opens the picker on that row's current
 * value and passes the chosen colour to that grid's model, which stores it and repaints the
 * affected cells. "Test", "Canacel" and "OK" call TestColorGrids, Reload and SaveColorGrids. Both
 * models wrap the one grids_ object, and the dialog is centred only on its first show.
 */
#include "ui/appearance/color_dialog.h"

#include <QColorDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>

#include "ui/appearance/color_grid_model.h"
#include "ui/appearance/window_placement.h"
#include "ui/common/qt_color.h"

namespace volt {
namespace {

// setFixedSize keeps the client area at this size, so every widget is placed by absolute geometry
// rather than by a layout.
constexpr QSize kClientSize{751, 505};
constexpr QSize kGridSize{365, 445};
constexpr int kGridTop = 12;
constexpr int kCshLeft = 8;
constexpr int kDshLeft = 380;
constexpr int kRowHeight = 20;
// The widths add up to 24 + 208 + 126 = 358 pixels, which fits the 365-pixel grid with the
// horizontal scroll bar switched off.
constexpr std::array<int, 3> kColumnWidths = {24, 208, 126};  // No, Name, Color
constexpr QSize kButtonSize{75, 25};
constexpr int kButtonTop = 468;
constexpr int kTestLeft = 255;
constexpr int kCancelLeft = 339;
constexpr int kSaveLeft = 423;
const QColor kNavy{0, 0, 128};

// The "Color" column shows its swatch on a selected row too: the row's highlight would hide the
// very colour the user is choosing.
class SwatchDelegate final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Clearing State_Selected makes the base delegate paint the model's BackgroundRole colour
    // instead of the navy highlight.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

// QColorDialog::getColor returns an invalid QColor when the user cancels, and that is mapped to
// nullopt.
std::optional<Color> RunColorDialog(Color initial, QWidget& parent) {
    const QColor picked = QColorDialog::getColor(ToQColor(initial), &parent);
    if (!picked.isValid()) {
        return std::nullopt;
    }
    return FromQColor(picked);
}

// autoDefault is switched off so that no button becomes the default one just by taking focus.
QPushButton* MakeButton(QWidget& parent, const char* name, const char* text, int left) {
    auto* button = new QPushButton(QString::fromLatin1(text), &parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(QRect({left, kButtonTop}, kButtonSize));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TColorF::TColorF(ColorScheme& scheme, std::filesystem::path colorFile, ColorDialogHost& host,
                 QWidget* parent, ColorPicker picker)
    : QWidget(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint),
      scheme_(scheme),
      colorFile_(std::move(colorFile)),
      host_(host),
      picker_(picker ? std::move(picker) : ColorPicker(RunColorDialog)),
      grids_(scheme) {
    setObjectName(QStringLiteral("TColorF"));
    setWindowTitle(QStringLiteral("Color"));
    setFixedSize(kClientSize);

    // The models are children of the dialog, so Qt deletes them with it.
    cshModel_ = new ColorGridModel(grids_, ColorGrid::Left, this);
    dshModel_ = new ColorGridModel(grids_, ColorGrid::Right, this);
    csh = MakeGrid("csh", *cshModel_, kCshLeft);
    dsh = MakeGrid("dsh", *dshModel_, kDshLeft);
    // The slots ignore the clicked index and use the view's current index, which a double click
    // has already moved to that row.
    connect(csh, &QTableView::doubleClicked, this, &TColorF::cshDblClick);
    connect(dsh, &QTableView::doubleClicked, this, &TColorF::dshDblClick);

    TestBtn = MakeButton(*this, "TestBtn", "Test", kTestLeft);
    CancelBtn = MakeButton(*this, "CancelBtn", "Canacel", kCancelLeft);
    SaveBtn = MakeButton(*this, "SaveBtn", "OK", kSaveLeft);
    connect(TestBtn, &QPushButton::clicked, this, &TColorF::TestBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TColorF::CancelBtnClick);
    connect(SaveBtn, &QPushButton::clicked, this, &TColorF::SaveBtnClick);
}

QTableView* TColorF::MakeGrid(const char* name, ColorGridModel& model, int left) {
    auto* grid = new QTableView(this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setGeometry(QRect({left, kGridTop}, kGridSize));
    grid->setModel(&model);
    grid->setItemDelegateForColumn(ColorGridModel::ColorColumn, new SwatchDelegate(grid));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(kRowHeight);
    QHeaderView* titles = grid->horizontalHeader();
    titles->setFixedHeight(kRowHeight);
    titles->setSectionResizeMode(QHeaderView::Fixed);
    titles->setMinimumSectionSize(kColumnWidths[0]);
    titles->setHighlightSections(false);
    // Column widths are set after setModel because setColumnWidth needs the model's columns to
    // exist.
    for (std::size_t column = 0; column < kColumnWidths.size(); ++column) {
        grid->setColumnWidth(static_cast<int>(column), kColumnWidths[column]);
    }
    QPalette palette = grid->palette();
    palette.setColor(QPalette::Highlight, kNavy);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(palette);
    // As a grid opens: its first row is the focused one.
    grid->selectRow(0);
    return grid;
}

// Centring happens after the base showEvent and only once, so a dialog the user has moved reopens
// where they left it.
void TColorF::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!placed_) {
        placed_ = true;
        CentreOnParent(*this);
    }
}

void TColorF::PickFor(QTableView& view, ColorGridModel& model, ColorGrid grid) {
    const QModelIndex current = view.currentIndex();
    // With no current row, a double click does nothing.
    if (!current.isValid()) {
        return;
    }
    // The picker opens on the row's own colour, so that a small change starts from it.
    const int row = current.row() + 1;
    const std::optional<Color> picked = picker_(Color::FromBgrWord(grids_.Value(grid, row)), *this);
    if (!picked) {
        return;
    }
    // The model stores the pick in grids_ and repaints this cell and any font row that depends on
    // it; nothing is saved yet.
    model.Pick(row, *picked);
}

void TColorF::cshDblClick() {
    PickFor(*csh, *cshModel_, ColorGrid::Left);
}

void TColorF::dshDblClick() {
    PickFor(*dsh, *dshModel_, ColorGrid::Right);
}

void TColorF::SaveBtnClick() {
    // Nothing here shows a message: a colour file that cannot be written stays as it was, and
    // the windows show the new colours all the same.
    static_cast<void>(SaveColorGrids(grids_, scheme_, colorFile_, host_));
    // close() only hides the dialog, so it can be shown again later with the same grids.
    close();
}

// Discards unsaved picks by reloading both grids from the scheme, then repaints every "Color"
// cell; the dialog stays open.
void TColorF::CancelBtnClick() {
    grids_.Reload(scheme_);
    cshModel_->ColorsReloaded();
    dshModel_->ColorsReloaded();
}

// Applies the current picks through the host without writing the colour file.
void TColorF::TestBtnClick() {
    TestColorGrids(grids_, scheme_, host_);
}

}  // namespace volt
