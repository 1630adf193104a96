/*
 * Shows one pack's history and keeps it in step with the library through the actions it was given.
 * The constructor wires the widgets and calls Refresh, which rewrites the summary lines, refills
 * the table from history_ and repaints the chart. The chart holds a reference to history_, so a
 * change assigns a new history into that member and calls Refresh; no new chart is made. Each
 * table row keeps its run's file path in the Start cell under kFileRole, and row activation and
 * comparison read it back from there. SetDetails and Rename store through their action first and
 * change the window only when it reports no error.
 */
#include "ui/compare/pack_history_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "ui/common/qt_text.h"
#include "ui/compare/chart_output.h"
#include "ui/compare/compare_window.h"
#include "ui/compare/pack_details_dialog.h"
#include "ui/compare/pack_history_chart.h"

namespace volt {
namespace {

// kColumns counts the columns. It sizes both the table and the per-row cell array in FillTable, so
// a new column goes before kColumns and needs its text in that array.
enum Column { kStart, kMode, kCapacity, kChange, kSpread, kNote, kTitle, kColumns };
// The role under which the Start cell keeps the run's file path, which the table does not show.
constexpr int kFileRole = Qt::UserRole;

[[nodiscard]] QString Utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// Copies the runs back out of a history in entry order, so that SetDetails can rebuild the history
// from the same runs with new details.
[[nodiscard]] std::vector<PackRun> RunsOf(const PackHistory& history) {
    std::vector<PackRun> runs;
    runs.reserve(history.Entries.size());
    for (const PackHistoryEntry& entry : history.Entries) {
        runs.push_back(entry.Run);
    }
    return runs;
}

}  // namespace

PackHistoryWindow::PackHistoryWindow(const std::string& utf8Pack, std::vector<PackRun> runs,
                                     PackDetails details, PackHistoryActions actions,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window),
      history_(MakePackHistory(utf8Pack, std::move(runs), std::move(details))),
      actions_(std::move(actions)) {
    setObjectName(QStringLiteral("PackHistoryWindow"));

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("summary"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = new QTableWidget(0, kColumns, this);
    table_->setObjectName(QStringLiteral("runs"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);

    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    compare_ = button("compare", QStringLiteral("Compare selected"));
    compare_->setEnabled(false);
    QPushButton* detailsButton = button("details", QStringLiteral("Details..."));
    QPushButton* renameButton = button("rename", QStringLiteral("Rename..."));
    QPushButton* print = button("print", QStringLiteral("Print..."));
    QPushButton* save = button("save", QStringLiteral("Save picture..."));
    // The buttons are hidden when the caller gave no function for them. SetDetails and Rename
    // check the same functions again and return false without them.
    detailsButton->setVisible(static_cast<bool>(actions_.SaveDetails));
    renameButton->setVisible(static_cast<bool>(actions_.RenamePack));
    renameButton->setToolTip(
        QStringLiteral("Give every run of this pack another name, or merge "
                       "them into another pack"));

    spreadMode_ = new QComboBox(this);
    spreadMode_->setObjectName(QStringLiteral("spreadMode"));
    spreadMode_->addItems({QStringLiteral("discharges"), QStringLiteral("charges")});

    // The chart refers to history_ itself, so history_ must be replaced by assignment, as
    // SetDetails does, and never moved while the chart lives.
    chart_ = new PackHistoryChart(history_, this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(chart_);
    splitter->addWidget(table_);
    // The chart gets three parts of the splitter's spare height and the table two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("End cell spread of"), this));
    top->addWidget(spreadMode_);
    top->addStretch(1);
    top->addWidget(detailsButton);
    top->addWidget(renameButton);
    top->addWidget(print);
    top->addWidget(save);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(summary_, 1);
    bottom->addWidget(compare_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        // The button is enabled for one to kMaxComparedRuns selected rows; no selection or more
        // rows than that disable it.
        const qsizetype selected = SelectedFiles().size();
        compare_->setEnabled(selected >= 1 && selected <= static_cast<qsizetype>(kMaxComparedRuns));
    });
    connect(table_, &QTableWidget::cellActivated, this, [this](int row, int /*column*/) {
        // Activating any column of a row reports the file path kept on that row's Start cell.
        Q_EMIT RunActivated(table_->item(row, kStart)->data(kFileRole).toString());
    });
    connect(spreadMode_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index 1 is "charges" among the items added above; any other index, including -1 for an
        // empty combo, draws discharges.
        chart_->SetSpreadMode(index == 1 ? PackRunMode::Charge : PackRunMode::Discharge);
    });
    connect(compare_, &QPushButton::clicked, this, &PackHistoryWindow::CompareSelected);
    connect(detailsButton, &QPushButton::clicked, this, &PackHistoryWindow::EditDetails);
    connect(renameButton, &QPushButton::clicked, this, &PackHistoryWindow::AskRename);
    connect(print, &QPushButton::clicked, this, &PackHistoryWindow::Print);
    connect(save, &QPushButton::clicked, this, &PackHistoryWindow::SaveClicked);
    // Fills the title, summary and table before the first show; resize then sets the starting
    // size.
    Refresh();
    resize(1000, 720);
}

// Builds the summary lines in this order: the details text, the discharge summary and the charge
// summary, each only when it is not empty, then a "No runs" line when there are no entries. The
// table and chart are refreshed after that.
void PackHistoryWindow::Refresh() {
    setWindowTitle(QStringLiteral("Pack history - %1").arg(Utf8(history_.Pack)));
    const char separator = LocaleDecimalSeparator();
    QStringList lines;
    if (const std::string details = DetailsText(history_.Details); !details.empty()) {
        lines << Utf8(details);
    }
    for (const PackRunMode mode : {PackRunMode::Discharge, PackRunMode::Charge}) {
        if (const std::string text = SummaryTextOf(history_, mode, separator); !text.empty()) {
            lines << Utf8(text);
        }
    }
    if (history_.Entries.empty()) {
        lines << QStringLiteral("No runs of this pack.");
    }
    summary_->setText(lines.join(QLatin1Char('\n')));
    FillTable();
    chart_->update();
}

void PackHistoryWindow::FillTable() {
    // The fourth header follows the details: "Of nominal" when a nominal capacity is known,
    // otherwise "Change from best".
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Start"), QStringLiteral("Mode"), QStringLiteral("Capacity"),
         history_.Details.NominalMah ? QStringLiteral("Of nominal")
                                     : QStringLiteral("Change from best"),
         QStringLiteral("End cell spread"), QStringLiteral("Note"), QStringLiteral("Title")});
    const char separator = LocaleDecimalSeparator();
    // setRowCount drops surplus rows and adds missing ones. setItem below replaces every cell, so
    // a refill leaves no old text behind.
    table_->setRowCount(static_cast<int>(history_.Entries.size()));
    for (std::size_t i = 0; i < history_.Entries.size(); ++i) {
        const PackHistoryEntry& entry = history_.Entries[i];
        const PackHistoryRowTexts texts = RowTextsOf(history_, entry, separator);
        const std::array<std::string, kColumns> cells = {
            texts.Start,  texts.Mode,     texts.Capacity, texts.Change,
            texts.Spread, entry.Run.Note, entry.Run.Title};
        for (int c = 0; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem(Utf8(cells[c]));
            // The numeric columns are right-aligned so their digits line up.
            if (c == kCapacity || c == kChange || c == kSpread) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            // Every cell of the row gets the note as its tooltip, so it shows wherever the pointer
            // rests on that row.
            if (!entry.Run.Note.empty()) {
                item->setToolTip(Utf8(entry.Run.Note));
            }
            table_->setItem(static_cast<int>(i), c, item);
        }
        // Set after the row's items exist. SelectedFiles and the cellActivated handler read the
        // path back from this cell.
        table_->item(static_cast<int>(i), kStart)->setData(kFileRole, Utf8(entry.Run.FilePath));
    }
    table_->resizeColumnsToContents();
}

// On failure the error goes to a message box and the window keeps its old details. Only after a
// successful store is the history rebuilt and shown.
bool PackHistoryWindow::SetDetails(const PackDetails& details) {
    if (!actions_.SaveDetails) {
        return false;
    }
    if (const std::optional<std::string> error = actions_.SaveDetails(history_.Pack, details)) {
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("The details could not be stored: %1").arg(Utf8(*error)));
        return false;
    }
    // Rebuilt from the same runs in their current order. Assigning into history_ keeps the object
    // the chart refers to.
    history_ = MakePackHistory(history_.Pack, RunsOf(history_), details);
    Refresh();
    return true;
}

// An empty name or the current name is refused without calling the library.
bool PackHistoryWindow::Rename(const std::string& utf8To) {
    if (!actions_.RenamePack || utf8To.empty() || utf8To == history_.Pack) {
        return false;
    }
    if (const std::optional<std::string> error = actions_.RenamePack(history_.Pack, utf8To)) {
        QMessageBox::critical(
            this, windowTitle(),
            QStringLiteral("The pack could not be renamed: %1").arg(Utf8(*error)));
        return false;
    }
    // Emitted before close(). history_ is not rebuilt, so until then the window still shows the
    // old name.
    Q_EMIT PackRenamed(Utf8(utf8To));
    close();
    return true;
}

std::optional<std::string> PackHistoryWindow::SaveBitmap(const std::filesystem::path& path) {
    return SaveChartBitmap(chart_->Bitmap(), path);
}

void PackHistoryWindow::EditDetails() {
    // A modal dialog local to this call; Cancel leaves the details as they were.
    PackDetailsDialog dialog(Utf8(history_.Pack), history_.Details, this);
    if (dialog.exec() == QDialog::Accepted) {
        SetDetails(dialog.Details());
    }
}

void PackHistoryWindow::AskRename() {
    QInputDialog dialog(this);
    dialog.setObjectName(QStringLiteral("renameDialog"));
    dialog.setWindowTitle(QStringLiteral("Rename pack"));
    dialog.setLabelText(
        QStringLiteral("New name for the %1 runs of \"%2\" (the name of another pack merges "
                       "them into it):")
            .arg(history_.Entries.size())
            .arg(Utf8(history_.Pack)));
    dialog.setComboBoxEditable(true);
    // The current name is first, then the other packs. The combo is editable, so any new name can
    // also be typed.
    QStringList names = actions_.OtherPacks;
    names.prepend(Utf8(history_.Pack));
    dialog.setComboBoxItems(names);
    dialog.setTextValue(Utf8(history_.Pack));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Trimmed, so " A " becomes "A": it then matches an existing pack for the merge question, and
    // the current name for the equal-name refusal in Rename.
    const QString to = dialog.textValue().trimmed();
    // Only a name among OtherPacks counts as a merge and asks for confirmation; No or closing the
    // box returns without renaming. Any other name goes straight to Rename.
    if (actions_.OtherPacks.contains(to) &&
        QMessageBox::question(this, windowTitle(),
                              QStringLiteral("Merge the runs of \"%1\" into the pack \"%2\"? They "
                                             "cannot be told apart afterwards.")
                                  .arg(Utf8(history_.Pack), to)) != QMessageBox::Yes) {
        return;
    }
    Rename(to.toStdString());
}

void PackHistoryWindow::SaveClicked() {
    // Empty when the user cancels the file dialog; nothing is written then.
    const std::optional<std::filesystem::path> path = AskChartBitmapPath(this, actions_.DataFolder);
    if (!path) {
        return;
    }
    if (const std::optional<std::string> error = SaveBitmap(*path)) {
        QMessageBox::critical(this, windowTitle(), Utf8(*error));
    }
}

void PackHistoryWindow::Print() {
    const Size size{chart_->width(), chart_->height()};
    // printFolder_ is passed on so that the first Print creates the temporary folder and later
    // prints reuse it. The chart is painted at the size it had when Print was clicked.
    PrintChart(this, printFolder_, size, [&](Canvas& canvas) { chart_->Paint(canvas, size); });
}

void PackHistoryWindow::CompareSelected() {
    std::vector<CompareSource> sources;
    for (const QString& file : SelectedFiles()) {
        // Every source carries this window's pack name with the run's file.
        sources.push_back({std::filesystem::path(file.toStdString()), history_.Pack});
    }
    // Parented to this window and deleted when closed. Each click opens its own comparison, which
    // goes away when it is closed or when this window is destroyed.
    auto* window = new CompareWindow(sources, this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetDataFolder(actions_.DataFolder);
    window->SetView({CompareQuantity::Voltage, CompareAxis::Capacity});
    window->show();
}

QStringList PackHistoryWindow::SelectedFiles() const {
    std::vector<int> rows;
    // selectedRows gives rows in selection order. Sorting the row numbers gives table order, which
    // is the history's entry order.
    for (const QModelIndex& index : table_->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    QStringList files;
    for (const int row : rows) {
        files << table_->item(row, kStart)->data(kFileRole).toString();
    }
    return files;
}

}  // namespace volt
