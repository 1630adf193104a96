/*
 * Shows every run the library holds in a sortable, filterable table and passes each user action on
 * to RunLibrary for stored packs and notes or to LibraryWindowHost for opening, comparing and pack
 * history. Nothing is read at construction: the first showEvent reloads the model from
 * library_.Runs() and starts watching the data folders. Folder changes and LookAgain restart a
 * single-shot timer that asks the indexer to read again, and the indexer's Finished signal leads
 * back to Reload when something changed. Every filter widget feeds ApplyFilter, which builds one
 * RunFilter for the model. Edits in place, the Set pack/Set note buttons and F2 all end in
 * SetPackNote, which writes through the library before it touches the model.
 */
#include "ui/library/run_library_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdint>
#include <span>

#include "common/battery_type_names.h"
#include "common/cp1252.h"
#include "common/file_replace.h"
#include "library/library_index.h"
#include "library/run_table_csv.h"
#include "ui/common/qt_text.h"
#include "ui/library/library_indexer.h"
#include "ui/library/library_window_host.h"
#include "ui/library/run_library.h"
#include "ui/library/run_library_model.h"

namespace volt {
namespace {

// Compare is enabled only for 2 to this many selected rows, and CompareSelected checks the same
// bounds again.
constexpr int kMaxCompared = 12;
constexpr int kLookAgainDelayMs = 300;  // a burst of folder changes is looked at once
// Item data in the pack box is -1 for "All packs", this value for "No pack" and 0 for a named
// pack, so the three cases cannot be mistaken for one another.
constexpr int kNoPack = -2;             // the pack filter's "No pack" entry
constexpr QSize kStartSize(1250, 560);  // every column in sight with short notes
// Caps the text measuring in FitColumns, so a large library costs at most this many rows per
// column; longer texts further down may be clipped.
constexpr int kRowsToFit = 200;         // rows whose texts the column widths take in
constexpr int kHeaderPadding = 28;      // px: the sort arrow and the margins
constexpr int kCellPadding = 14;        // px

// The pack editor completes from the pack names in use.
class PackNoteDelegate final : public QStyledItemDelegate {
  public:
    // Holds a reference to the model rather than a copy, so each editor sees the packs as they are
    // when it opens.
    PackNoteDelegate(const RunLibraryModel& model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    // Builds the default editor; only a line edit in the Pack column gets a completer, built fresh
    // on each edit so that a pack stored a moment ago is offered. The Note column gets the plain
    // editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line != nullptr && index.column() == static_cast<int>(LibraryColumn::Pack)) {
            QStringList packs;
            // The names come from all runs, not only those the filter shows.
            for (const std::string& pack : KnownPacks(model_.AllRuns())) {
                packs.append(QString::fromStdString(pack));
            }
            // Parented to the line edit, so it goes away with the editor.
            auto* completer = new QCompleter(packs, line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            // The list is as wide as its longest name, not as the column.
            QAbstractItemView& popup = *completer->popup();
            int widest = 0;
            for (const QString& pack : packs) {
                widest = std::max(widest, popup.fontMetrics().horizontalAdvance(pack));
            }
            // For example, a widest name of 120 px with a 16 px scroll bar gives a popup at least
            // 120 + 14 + 16 = 150 px wide.
            popup.setMinimumWidth(widest + kCellPadding +
                                  popup.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            line->setCompleter(completer);
        }
        return editor;
    }

  private:
    const RunLibraryModel& model_;
};

}  // namespace

RunLibraryWindow::RunLibraryWindow(RunLibrary& library, const BatteryTypeNames& names,
                                   LibraryWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), library_(library), names_(names), host_(host) {
    setObjectName(QStringLiteral("RunLibrary"));
    setWindowTitle(QStringLiteral("Run Library"));
    // The model and its edit handler must exist before BuildLayout, which hands the model to the
    // table and fills the pack box from it.
    model_ = new RunLibraryModel(names_, this);
    // Example: with rows 2, 5 and 7 selected, an edit in row 5 stores the text for all three; an
    // edit in row 9 stores it only for row 9. The result of SetPackNote is passed back to the
    // model.
    model_->SetEditHandler([this](int row, LibraryColumn column, const QString& text) {
        // An edit of a selected row goes to every selected row.
        std::vector<int> rows = SelectedRows();
        if (std::find(rows.begin(), rows.end(), row) == rows.end()) {
            rows = {row};
        }
        return SetPackNote(rows, column, text);
    });
    indexer_ = new LibraryIndexer(library_.DataFolder(), this);
    connect(indexer_, &LibraryIndexer::Progress, this, &RunLibraryWindow::IndexProgress);
    connect(indexer_, &LibraryIndexer::Finished, this, &RunLibraryWindow::IndexFinished);

    // A repeated start() restarts the single-shot timer, so only the last change of a burst
    // reaches the indexer.
    lookAgain_ = new QTimer(this);
    lookAgain_->setSingleShot(true);
    lookAgain_->setInterval(kLookAgainDelayMs);
    connect(lookAgain_, &QTimer::timeout, indexer_, &LibraryIndexer::Request);
    watcher_ = new QFileSystemWatcher(this);
    // Paths are added only at the first show, so no change is reported before then.
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, [this] { lookAgain_->start(); });

    BuildLayout();
    resize(kStartSize);
}

RunLibraryWindow::~RunLibraryWindow() = default;

// The combo boxes carry their meaning in item data, where -1 stands for "any"; ApplyFilter reads
// that data rather than the visible text.
void RunLibraryWindow::BuildLayout() {
    filterText_ = new QLineEdit(this);
    filterText_->setObjectName(QStringLiteral("FilterText"));
    filterText_->setPlaceholderText(QStringLiteral("Title, file, pack or note"));
    filterText_->setClearButtonEnabled(true);
    filterType_ = new QComboBox(this);
    filterType_->setObjectName(QStringLiteral("FilterType"));
    filterType_->addItem(QStringLiteral("All types"), -1);
    // Index 0 is never offered and types without a name are skipped, so a box index need not equal
    // its type number; the type is therefore stored as item data.
    for (std::size_t t = 1; t < BatteryTypeNames::kCount; ++t) {
        if (!names_[t].empty()) {
            filterType_->addItem(Cp1252ToQString(names_[t]), static_cast<int>(t));
        }
    }
    filterMode_ = new QComboBox(this);
    filterMode_->setObjectName(QStringLiteral("FilterMode"));
    filterMode_->addItem(QStringLiteral("All modes"), -1);
    filterMode_->addItem(QStringLiteral("Discharge"), 1);
    filterMode_->addItem(QStringLiteral("Charge"), 2);
    filterPack_ = new QComboBox(this);
    filterPack_->setObjectName(QStringLiteral("FilterPack"));
    // The box grows with the longest pack name that FillPackChoices adds.
    filterPack_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Runs before currentIndexChanged is connected; the function blocks the box's signals in any
    // case.
    FillPackChoices();

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Filter:"), this));
    filters->addWidget(filterText_, 1);
    filters->addWidget(new QLabel(QStringLiteral("Battery:"), this));
    filters->addWidget(filterType_);
    filters->addWidget(new QLabel(QStringLiteral("Mode:"), this));
    filters->addWidget(filterMode_);
    filters->addWidget(new QLabel(QStringLiteral("Pack:"), this));
    filters->addWidget(filterPack_);
    connect(filterText_, &QLineEdit::textChanged, this, &RunLibraryWindow::ApplyFilter);
    for (QComboBox* box : {filterType_, filterMode_, filterPack_}) {
        connect(box, &QComboBox::currentIndexChanged, this, &RunLibraryWindow::ApplyFilter);
    }
    auto* ranges = new QHBoxLayout;
    BuildRangeFilters(*ranges);

    table_ = new QTableView(this);
    table_->setObjectName(QStringLiteral("RunTable"));
    table_->setModel(model_);
    // Parented to the table, so the delegate is deleted along with it.
    table_->setItemDelegate(new PackNoteDelegate(*model_, table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table_->setSortingEnabled(true);
    // Starts with the newest runs at the top.
    table_->sortByColumn(static_cast<int>(LibraryColumn::Start), Qt::DescendingOrder);
    table_->setAlternatingRowColors(true);
    table_->setWordWrap(false);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed row height lets Reload scroll by whole rows of defaultSectionSize pixels.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setHighlightSections(false);
    // Activation opens the selected runs, except in the Pack and Note columns, where a
    // double-click starts an edit instead.
    connect(table_, &QTableView::activated, this, [this](const QModelIndex& index) {
        const auto column = static_cast<LibraryColumn>(index.column());
        if (column != LibraryColumn::Pack && column != LibraryColumn::Note) {
            OpenSelected();
        }
    });
    table_->installEventFilter(this);
    // Connected after setModel, because setModel replaces the table's selection model and a
    // connection made earlier would go to the discarded one.
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RunLibraryWindow::UpdateCommands);

    const auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    open_ = button("OpenRun", "Open");
    setPack_ = button("SetPack", "Set pack...");
    setNote_ = button("SetNote", "Set note...");
    compare_ = button("Compare", "Compare");
    packHistory_ = button("PackHistory", "Pack history");
    export_ = button("ExportTable", "Export table...");
    export_->setToolTip(QStringLiteral("Save the rows and columns shown as a CSV file"));
    connect(export_, &QPushButton::clicked, this, &RunLibraryWindow::ChooseExportFile);
    connect(open_, &QPushButton::clicked, this, &RunLibraryWindow::OpenSelected);
    connect(setPack_, &QPushButton::clicked, this, [this] { EditSelected(LibraryColumn::Pack); });
    connect(setNote_, &QPushButton::clicked, this, [this] { EditSelected(LibraryColumn::Note); });
    connect(compare_, &QPushButton::clicked, this, &RunLibraryWindow::CompareSelected);
    connect(packHistory_, &QPushButton::clicked, this, &RunLibraryWindow::ShowPackHistory);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("IndexProgress"));
    // %v and %m show the indexer's done and total counts.
    progress_->setFormat(QStringLiteral("Reading runs: %v of %m"));
    progress_->setMinimumWidth(220);
    progress_->hide();
    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("RunCount"));

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {open_, setPack_, setNote_, compare_, packHistory_, export_}) {
        commands->addWidget(b);
    }
    commands->addStretch(1);
    commands->addWidget(progress_);
    commands->addWidget(count_);

    // Stays hidden until ShowNotice has text to show.
    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("LibraryNotice"));
    notice_->setWordWrap(true);
    notice_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addLayout(ranges);
    layout->addWidget(table_, 1);
    layout->addLayout(commands);
    layout->addWidget(notice_);
    // With no rows yet, every command that needs a selection starts disabled.
    UpdateCommands();
}

// An open editor is a QLineEdit inside the viewport, so while one exists F2 reaches it untouched.
// Otherwise the key is consumed, which stops the table's own EditKeyPressed trigger from also
// editing the current cell.
bool RunLibraryWindow::eventFilter(QObject* watched, QEvent* event) {
    // F2 edits from any cell of a selected row: the note in the Note column, else the pack.
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2 &&
        table_->viewport()->findChild<QLineEdit*>() == nullptr) {  // no edit under way
        // For example, F2 on a Capacity cell edits the pack, and F2 on a Note cell edits the note.
        const bool note = table_->currentIndex().column() == static_cast<int>(LibraryColumn::Note);
        EditSelected(note ? LibraryColumn::Note : LibraryColumn::Pack);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The date edits and the two bounds start disabled; the checkbox or figure box enables them, and
// every change reapplies the filter.
void RunLibraryWindow::BuildRangeFilters(QHBoxLayout& row) {
    filterDates_ = new QCheckBox(QStringLiteral("Started from"), this);
    filterDates_->setObjectName(QStringLiteral("FilterDates"));
    // The dates default to the last month up to today.
    const QDate today = QDate::currentDate();
    const auto dateEdit = [this](const char* name, QDate date) {
        auto* edit = new QDateEdit(date, this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));  // as the Start column
        // Wide enough for a date in the display format, the drop-down button and padding on both
        // sides.
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) +
                              edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                              2 * kCellPadding);
        edit->setEnabled(false);
        connect(edit, &QDateEdit::dateChanged, this, &RunLibraryWindow::ApplyFilter);
        return edit;
    };
    filterFrom_ = dateEdit("FilterFrom", today.addMonths(-1));
    filterTo_ = dateEdit("FilterTo", today);
    connect(filterDates_, &QCheckBox::toggled, this, [this](bool on) {
        filterFrom_->setEnabled(on);
        filterTo_->setEnabled(on);
        ApplyFilter();
    });

    filterFigure_ = new QComboBox(this);
    filterFigure_->setObjectName(QStringLiteral("FilterFigure"));
    filterFigure_->addItem(QStringLiteral("Any figures"), -1);
    filterFigure_->addItem(QStringLiteral("Capacity (mAh)"),
                           static_cast<int>(LibraryColumn::Capacity));
    filterFigure_->addItem(QStringLiteral("Energy (Wh)"), static_cast<int>(LibraryColumn::Energy));
    filterFigure_->addItem(QStringLiteral("Duration (min)"),
                           static_cast<int>(LibraryColumn::Duration));
    filterFigure_->setToolTip(QStringLiteral("A run cut short has no figures and is left out"));
    const auto bound = [this](const char* name, const char* placeholder) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setPlaceholderText(QString::fromLatin1(placeholder));
        // The validator allows 0 to 1e9 with up to 3 decimals. Text it still treats as unfinished
        // can reach ApplyFilter; AddRanges then ignores a bound that does not parse.
        edit->setValidator(new QDoubleValidator(0.0, 1e9, 3, edit));
        edit->setClearButtonEnabled(true);
        edit->setEnabled(false);
        connect(edit, &QLineEdit::textChanged, this, &RunLibraryWindow::ApplyFilter);
        return edit;
    };
    filterLow_ = bound("FilterLow", "lowest");
    filterHigh_ = bound("FilterHigh", "highest");
    // With "Any figures" (-1) the bounds are disabled, and their text is ignored because AddRanges
    // checks the figure column first.
    connect(filterFigure_, &QComboBox::currentIndexChanged, this, [this] {
        const bool on = filterFigure_->currentData().toInt() >= 0;
        filterLow_->setEnabled(on);
        filterHigh_->setEnabled(on);
        ApplyFilter();
    });

    row.addWidget(filterDates_);
    row.addWidget(filterFrom_);
    row.addWidget(new QLabel(QStringLiteral("to"), this));
    row.addWidget(filterTo_);
    row.addSpacing(24);
    row.addWidget(filterFigure_);
    row.addWidget(filterLow_);
    row.addWidget(new QLabel(QStringLiteral("to"), this));
    row.addWidget(filterHigh_);
    row.addStretch(1);
}

// The first show loads the rows and starts the watcher; every show, the first one included, asks
// the indexer to read again.
void RunLibraryWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        Reload();
        const QString dataFolder = QString::fromStdString(library_.DataFolder().string());
        const QString runs = QString::fromStdString((library_.DataFolder() / kRunsFolder).string());
        // Only folders that exist at the first show are watched.
        for (const QString& folder : {dataFolder, runs}) {
            if (QFileInfo::exists(folder)) {
                watcher_->addPath(folder);
            }
        }
    }
    indexer_->Request();
}

// Takes the same delayed path as a folder change, so it merges with changes seen by the watcher.
void RunLibraryWindow::LookAgain() {
    lookAgain_->start();
}

void RunLibraryWindow::PacksChanged() {
    Reload();
}

// Before the first show there is nothing to refresh, and showEvent will reload in any case.
void RunLibraryWindow::RunAlertsKept() {
    if (loaded_) {
        Reload();
    }
}

void RunLibraryWindow::Reload() {
    // The run at the top of the view stays there: rows added above it (a run that ended) do
    // not push the rows under the pointer down. The model keeps the selection.
    const int top = table_->rowAt(0);
    // An empty key means the table had no rows, so no scrolling follows.
    const std::string topKey = top >= 0 ? model_->Run(top).Key : std::string();
    model_->SetRuns(library_.Runs());
    TakeLibraryNotice();
    FitColumns();
    // Example: the top row was 10 and three runs were added above it, so the run is now at row 13.
    // With per-item scrolling the bar moves by 3; with per-pixel scrolling and 22 px rows it moves
    // by 66.
    if (const int row = topKey.empty() ? -1 : model_->RowOf(topKey); row >= 0 && row != top) {
        // Without this the scroll bar's range would not yet include the new rows, and setValue
        // would clamp.
        table_->doItemsLayout();  // the scroll bar's range takes in the new rows
        QScrollBar& bar = *table_->verticalScrollBar();
        const int step = table_->verticalScrollMode() == QAbstractItemView::ScrollPerItem
                             ? 1
                             : table_->verticalHeader()->defaultSectionSize();
        bar.setValue(bar.value() + (row - top) * step);
    }
    // Comes after SetRuns so that packs from new runs appear in the box.
    FillPackChoices();
    UpdateCommands();
}

void RunLibraryWindow::FitColumns() {
    // The widths of the header and of the first rows' texts: the view's own fitting looks only
    // at the rows in sight, and there are none before the window has its size.
    // The last column takes the rest of the window's width (and its texts show whole in the
    // row's tooltip) instead of widening the table past the window.
    const QHeaderView& horizontal = *table_->horizontalHeader();
    // This is the logical index of the visually last section, so a column the user moved to the
    // end is the one left to stretch.
    const int stretched = horizontal.logicalIndex(horizontal.count() - 1);
    const QFontMetrics header(horizontal.font());
    const QFontMetrics cells(table_->font());
    const int rows = std::min(model_->rowCount(), kRowsToFit);
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (column == stretched) {
            // Its own width is only the least it stretches from.
            table_->setColumnWidth(column, horizontal.minimumSectionSize());
            continue;
        }
        // For example, a 50 px header text gives a starting width of 50 + 28 = 78.
        int width = header.horizontalAdvance(
                        model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()) +
                    kHeaderPadding;
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model_->index(row, column);
            // A run cut short carries a warning sign before its text.
            const int sign =
                model_->data(index, Qt::DecorationRole).isNull()
                    ? 0
                    : table_->style()->pixelMetric(QStyle::PM_SmallIconSize) + kCellPadding;
            width = std::max(
                width, cells.horizontalAdvance(model_->data(index, Qt::DisplayRole).toString()) +
                           kCellPadding + sign);
        }
        table_->setColumnWidth(column, width);
    }
}

// Rebuilds the pack box and keeps the user's choice: named packs, which all share data 0, are
// matched by text, and the two fixed entries by data. A pack that no longer exists gives -1, which
// falls back to index 0, "All packs".
void RunLibraryWindow::FillPackChoices() {
    const QString current = filterPack_->currentText();
    const int currentData = filterPack_->currentData().toInt();
    // Stops clear() and addItem() from firing ApplyFilter for each change.
    const QSignalBlocker block(filterPack_);
    filterPack_->clear();
    filterPack_->addItem(QStringLiteral("All packs"), -1);
    filterPack_->addItem(QStringLiteral("No pack"), kNoPack);
    for (const std::string& pack : KnownPacks(model_->AllRuns())) {
        filterPack_->addItem(QString::fromStdString(pack), 0);
    }
    const int keep =
        currentData == 0 ? filterPack_->findText(current) : filterPack_->findData(currentData);
    filterPack_->setCurrentIndex(std::max(keep, 0));
}

// A -1 choice leaves its field unset. For the pack, kNoPack sets an empty string (runs with no
// pack) and 0 sets the chosen name.
void RunLibraryWindow::ApplyFilter() {
    RunFilter filter;
    // Surrounding spaces are dropped, so a text of only spaces gives an empty filter text.
    filter.Text = filterText_->text().trimmed().toStdString();
    if (const int type = filterType_->currentData().toInt(); type >= 0) {
        filter.BatteryType = static_cast<std::uint8_t>(type);
    }
    if (const int mode = filterMode_->currentData().toInt(); mode >= 0) {
        filter.Mode = static_cast<std::uint8_t>(mode);
    }
    if (const int pack = filterPack_->currentData().toInt(); pack == kNoPack) {
        filter.Pack = std::string();
    } else if (pack == 0) {
        filter.Pack = filterPack_->currentText().toStdString();
    }
    AddRanges(filter);
    model_->SetFilter(std::move(filter));
    // The shown count changes with the filter.
    UpdateCommands();
}

// Example: a From date 3 days after the epoch gives 259200, and the same To date gives (3 + 1) ×
// 86400 = 345600, so every start on the To day falls inside.
void RunLibraryWindow::AddRanges(RunFilter& filter) const {
    if (filterDates_->isChecked()) {
        // The start counts in local time as seconds since 1970, whole days from midnight.
        constexpr std::int64_t kDay = 24 * 60 * 60;
        const QDate epoch(1970, 1, 1);
        filter.StartFrom = epoch.daysTo(filterFrom_->date()) * kDay;
        filter.StartBefore = (epoch.daysTo(filterTo_->date()) + 1) * kDay;
    }
    if (const int column = filterFigure_->currentData().toInt(); column >= 0) {
        FigureRange range;
        range.Column = static_cast<LibraryColumn>(column);
        // Parses in the default locale, as the validator does, so a decimal comma works where the
        // locale uses one. Each bound is set only if its text parses, so an empty field leaves
        // that side open.
        const QLocale locale;
        bool ok = false;
        if (const double low = locale.toDouble(filterLow_->text(), &ok); ok) {
            range.Low = low;
        }
        if (const double high = locale.toDouble(filterHigh_->text(), &ok); ok) {
            range.High = high;
        }
        filter.Figure = range;
    }
}

// The dialog starts in the data folder and adds .csv when no suffix is typed. The result is
// dropped because ExportTable already reports a failure in the notice.
void RunLibraryWindow::ChooseExportFile() {
    QFileDialog dialog(this, QStringLiteral("Export table"),
                       QString::fromStdString(library_.DataFolder().string()),
                       QStringLiteral("CSV files (*.csv);;All files (*)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(QStringLiteral("Run library.csv"));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        static_cast<void>(ExportTable(dialog.selectedFiles().front()));
    }
}

// Hidden columns are left out, moved columns keep their visual order, and only the rows the filter
// shows are written, passed as ShownRuns alongside AllRuns.
bool RunLibraryWindow::ExportTable(const QString& path) {
    // The columns as the user sees them: in the header's order, without hidden ones.
    const QHeaderView& header = *table_->horizontalHeader();
    std::vector<LibraryColumn> columns;
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (!header.isSectionHidden(logical)) {
            columns.push_back(static_cast<LibraryColumn>(logical));
        }
    }
    const std::string csv = TableCsv(model_->AllRuns(), model_->ShownRuns(), columns, names_);
    const std::optional<std::string> error = ReplaceFileContents(
        path.toStdString(),
        std::span(reinterpret_cast<const std::uint8_t*>(csv.data()), csv.size()));
    if (error) {
        ShowNotice(QStringLiteral("The table could not be exported to %1: %2")
                       .arg(QDir::toNativeSeparators(path), QString::fromStdString(*error)));
        return false;
    }
    return true;
}

// selectedRows gives one index per fully selected row. The rows come back sorted by ascending row
// number, and empty when nothing is selected.
std::vector<int> RunLibraryWindow::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Gives the pack only when every selected row has the same one. It is empty for no selection, for
// mixed packs, and for rows without a pack, and each of these disables Pack history.
QString RunLibraryWindow::SharedPack() const {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return {};
    }
    const std::string& pack = model_->Run(rows.front()).User.Pack;
    for (const int row : rows) {
        if (model_->Run(row).User.Pack != pack) {
            return {};
        }
    }
    return QString::fromStdString(pack);
}

void RunLibraryWindow::UpdateCommands() {
    const auto selected = static_cast<int>(SelectedRows().size());
    open_->setEnabled(selected > 0);
    setPack_->setEnabled(selected > 0);
    setNote_->setEnabled(selected > 0);
    // For example, 13 selected rows disable Compare, and the tooltip gives the reason.
    compare_->setEnabled(selected >= 2 && selected <= kMaxCompared);
    compare_->setToolTip(selected > kMaxCompared
                             ? QStringLiteral("Compare draws at most %1 runs; %2 are selected")
                                   .arg(kMaxCompared)
                                   .arg(selected)
                             : QStringLiteral("Draw the selected runs over each other"));
    packHistory_->setEnabled(!SharedPack().isEmpty());
    // For example, "40 of 120 runs, 3 selected" when the filter shows 40 of 120 runs.
    count_->setText(selected > 1 ? QStringLiteral("%1 of %2 runs, %3 selected")
                                       .arg(model_->rowCount())
                                       .arg(model_->AllRuns().size())
                                       .arg(selected)
                                 : QStringLiteral("%1 of %2 runs")
                                       .arg(model_->rowCount())
                                       .arg(model_->AllRuns().size()));
}

// Keys are read first because model updates may move the rows. Only the edited field is set and
// the other stays nullopt. The library's notice is taken even when the write fails, and the model
// changes only after a successful store.
bool RunLibraryWindow::SetPackNote(const std::vector<int>& rows, LibraryColumn column,
                                   const QString& text) {
    std::vector<std::string> keys;
    for (const int row : rows) {
        keys.push_back(model_->Run(row).Key);
    }
    std::optional<std::string> pack;
    std::optional<std::string> note;
    (column == LibraryColumn::Pack ? pack : note) = text.trimmed().toStdString();
    const std::optional<std::string> error = library_.SetPackNote(keys, pack, note);
    TakeLibraryNotice();
    if (error) {
        ShowNotice(QStringLiteral("The pack or note could not be stored: %1")
                       .arg(QString::fromStdString(*error)));
        return false;
    }
    model_->SetUser(keys, pack, note);
    FitColumns();
    // Only a pack change can add or remove entries in the pack box.
    if (pack) {
        FillPackChoices();
    }
    UpdateCommands();
    return true;
}

// Opens the editor in the current row if it is selected, otherwise in the first selected row; the
// edit handler then applies the text to the whole selection.
void RunLibraryWindow::EditSelected(LibraryColumn column) {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty()) {
        return;
    }
    const QModelIndex current = table_->currentIndex();
    const int row =
        current.isValid() && std::find(rows.begin(), rows.end(), current.row()) != rows.end()
            ? current.row()
            : rows.front();
    table_->edit(model_->index(row, static_cast<int>(column)));
}

// One OpenLibraryRun call per selected row, in row order; the host's results are not used.
void RunLibraryWindow::OpenSelected() {
    for (const int row : SelectedRows()) {
        static_cast<void>(host_.OpenLibraryRun(library_.FilePath(model_->Run(row).Key)));
    }
}

void RunLibraryWindow::CompareSelected() {
    const std::vector<int> rows = SelectedRows();
    // The same bounds as the Compare button, kept in case this is reached without it.
    if (rows.size() < 2 || rows.size() > kMaxCompared) {
        return;
    }
    QStringList files;
    for (const int row : rows) {
        files.append(library_.FilePath(model_->Run(row).Key));
    }
    host_.CompareRuns(files);
}

void RunLibraryWindow::ShowPackHistory() {
    const QString pack = SharedPack();
    if (pack.isEmpty()) {
        return;
    }
    // Every whole run of the pack, oldest first, whatever the filter shows: a run cut short
    // has no capacity to follow.
    std::vector<const LibraryRun*> runs;
    for (const LibraryRun& run : model_->AllRuns()) {
        if (run.User.Pack == pack.toStdString() && run.Summary.complete) {
            runs.push_back(&run);
        }
    }
    // Sorted by Start in ascending order, so the runs go from oldest to newest.
    std::sort(runs.begin(), runs.end(), [](const LibraryRun* a, const LibraryRun* b) {
        return RunLess(*a, *b, LibraryColumn::Start);
    });
    QStringList files;
    for (const LibraryRun* run : runs) {
        files.append(library_.FilePath(run->Key));
    }
    host_.ShowPackHistory(pack, files);
}

// A non-empty notice is shown, and the indexer is asked to read the run files again.
void RunLibraryWindow::TakeLibraryNotice() {
    const QString notice = library_.TakeNotice();
    if (!notice.isEmpty()) {
        ShowNotice(notice);
        indexer_->Request();  // a library built again is filled from the run files
    }
}

// Empty text leaves an earlier notice in place; no code here hides the notice once it is shown.
void RunLibraryWindow::ShowNotice(const QString& text) {
    if (text.isEmpty()) {
        return;
    }
    notice_->setText(text);
    notice_->show();
}

QString RunLibraryWindow::Notice() const {
    return notice_->text();
}

// For example, 3 of 10 shows the bar and 10 of 10 hides it.
void RunLibraryWindow::IndexProgress(int done, int total) {
    progress_->setRange(0, total);
    progress_->setValue(done);
    progress_->setVisible(done < total);
}

void RunLibraryWindow::IndexFinished(bool changed, const QString& notice) {
    ShowNotice(notice);
    // The bar stays up if the indexer has already begun another request.
    if (!indexer_->Busy()) {
        progress_->hide();
    }
    // Reloads only when the index changed, which spares the table a needless refresh.
    if (changed) {
        Reload();
    }
}

}  // namespace volt
