/*
 * Keeps every run in runs_ and the shown rows in shown_, a list of indexes into runs_ that
 * SelectRows builds from the filter and the sort column. Row numbers the view uses are positions
 * in shown_, so data, Run and RowOf all go through it. After the first load, SetRuns, SetFilter
 * and sort go through Relayout, which moves the view's persistent indexes by run key instead of
 * resetting the model. Edits to the pack and note cells go to the edit handler, and the model
 * changes its runs only when SetUser is called, which then refreshes or reselects the rows.
 */
#include "ui/library/run_library_model.h"

#include <QApplication>
#include <QLocale>
#include <QStyle>
#include <set>
#include <string_view>
#include <unordered_map>

#include "library/run_alerts.h"

namespace volt {
namespace {

bool Editable(LibraryColumn column) {
    return column == LibraryColumn::Pack || column == LibraryColumn::Note;
}

// Columns listed here are right-aligned in TextAlignmentRole.
bool Numeric(LibraryColumn column) {
    switch (column) {
        case LibraryColumn::Channel:
        case LibraryColumn::Cells:
        case LibraryColumn::Duration:
        case LibraryColumn::Capacity:
        case LibraryColumn::Energy:
        case LibraryColumn::MeanVoltage:
        case LibraryColumn::PeakTemperature:
        case LibraryColumn::EndCellSpread:
        case LibraryColumn::Alerts:
            return true;
        default:
            return false;
    }
}

}  // namespace

RunLibraryModel::RunLibraryModel(const BatteryTypeNames& names, QObject* parent)
    : QAbstractTableModel(parent), names_(names), decimal_(QLocale().decimalPoint().at(0)) {}

void RunLibraryModel::SetRuns(std::vector<LibraryRun> runs) {
    // With no rows before, the view holds no row to keep, so a plain reset loses no selection.
    if (runs_.empty()) {
        beginResetModel();
        runs_ = std::move(runs);
        shown_ = SelectRows(runs_, filter_, sortColumn_, ascending_);
        endResetModel();
        return;
    }
    // The rows the view holds (the selection, the current row, the anchor of a selection the
    // user is dragging) follow their runs to their new places, so a run that ends meanwhile
    // takes nothing from under the pointer.
    Relayout([&] { runs_ = std::move(runs); });
}

void RunLibraryModel::SetFilter(RunFilter filter) {
    filter_ = std::move(filter);
    Reselect();
}

void RunLibraryModel::Reselect() {
    Relayout([] {});
}

void RunLibraryModel::Relayout(const std::function<void()>& change) {
    Q_EMIT layoutAboutToBeChanged();
    // Keys are read before change() runs, while shown_ and runs_ still describe the rows these
    // indexes point at.
    const QModelIndexList before = persistentIndexList();
    std::vector<std::string> keys;
    for (const QModelIndex& index : before) {
        keys.push_back(runs_[shown_[static_cast<std::size_t>(index.row())]].Key);
    }
    change();
    shown_ = SelectRows(runs_, filter_, sortColumn_, ascending_);
    std::unordered_map<std::string_view, int> rowOf;
    // The map is built only when the view holds persistent indexes; its string_views point into
    // runs_, which stays unchanged while the map is used.
    if (!before.isEmpty()) {
        for (std::size_t row = 0; row < shown_.size(); ++row) {
            rowOf.emplace(runs_[shown_[row]].Key, static_cast<int>(row));
        }
    }
    QModelIndexList after;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const auto found = rowOf.find(keys[static_cast<std::size_t>(i)]);
        // Example: a selected cell in shown row 4 whose run now sorts first moves to row 0 in the
        // same column; a run that is now filtered out gets an invalid index and leaves the
        // selection.
        after.append(found == rowOf.end() ? QModelIndex()
                                          : index(found->second, before[i].column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged();
}

// Linear search over the shown rows; -1 when the key is filtered out or unknown.
int RunLibraryModel::RowOf(const std::string& key) const {
    for (std::size_t row = 0; row < shown_.size(); ++row) {
        if (runs_[shown_[row]].Key == key) {
            return static_cast<int>(row);
        }
    }
    return -1;
}

void RunLibraryModel::SetUser(const std::vector<std::string>& keys,
                              const std::optional<std::string>& pack,
                              const std::optional<std::string>& note) {
    // Duplicate keys collapse, and each run is looked up in logarithmic time.
    const std::set<std::string> changed(keys.begin(), keys.end());
    for (LibraryRun& run : runs_) {
        if (changed.contains(run.Key)) {
            // nullopt keeps that field, so one call may change just the pack or just the note.
            run.User.Pack = pack.value_or(run.User.Pack);
            run.User.Note = note.value_or(run.User.Note);
        }
    }
    // When a pack or text filter is set, or the sort is by pack or note, the new values can change
    // which rows show or their order, so the rows are selected again; otherwise only these two
    // columns are repainted across all shown rows.
    if (filter_.Pack || !filter_.Text.empty() || sortColumn_ == LibraryColumn::Pack ||
        sortColumn_ == LibraryColumn::Note) {
        Reselect();
    } else if (!shown_.empty()) {
        Q_EMIT dataChanged(index(0, static_cast<int>(LibraryColumn::Pack)),
                           index(rowCount() - 1, static_cast<int>(LibraryColumn::Note)));
    }
}

int RunLibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int RunLibraryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kLibraryColumnCount);
}

QVariant RunLibraryModel::data(const QModelIndex& index, int role) const {
    // A row past shown_ yields nothing, so an index that is out of date cannot read out of range.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const auto column = static_cast<LibraryColumn>(index.column());
    const LibraryRun& run = Run(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return QString::fromStdString(
                CellText(run, column, names_, static_cast<char>(decimal_.toLatin1())));
        case Qt::ToolTipRole: {
            std::string tip = run.Title + "\n" + run.Key;
            if (!run.Summary.complete) {
                // For an incomplete run, the cut-short text comes first, followed by the title,
                // key, note and alerts.
                tip = CutShortText(run) + "\n" + tip;
            }
            // The note too: the Note column shows only what fits of it.
            if (!run.User.Note.empty()) {
                tip += "\n" + run.User.Note;
            }
            if (!run.Alerts.empty()) {
                tip += "\n" + RunAlertsText(run.Alerts);
            }
            return QString::fromStdString(tip);
        }
        case Qt::DecorationRole:
            // The warning icon appears only in the Start column, once per incomplete row.
            if (!run.Summary.complete && column == LibraryColumn::Start) {
                return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
            }
            return {};
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::AlignVCenter |
                                       (Numeric(column) ? Qt::AlignRight : Qt::AlignLeft));
        default:
            return {};
    }
}

QVariant RunLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(kLibraryColumnCount)) {
        // Vertical headers and other roles fall back to the base class.
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const std::string_view title = ColumnTitle(static_cast<LibraryColumn>(section));
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

Qt::ItemFlags RunLibraryModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && Editable(static_cast<LibraryColumn>(index.column()))) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool RunLibraryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Without an edit handler no edit is accepted; the model never writes the pack or note itself.
    if (role != Qt::EditRole || !index.isValid() || !editHandler_) {
        return false;
    }
    const auto column = static_cast<LibraryColumn>(index.column());
    // The text is trimmed first, so " A1 " reaches the handler as "A1".
    return Editable(column) && editHandler_(index.row(), column, value.toString().trimmed());
}

void RunLibraryModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= static_cast<int>(kLibraryColumnCount)) {
        // A column out of range is ignored and the present order stays.
        return;
    }
    sortColumn_ = static_cast<LibraryColumn>(column);
    ascending_ = order == Qt::AscendingOrder;
    // Reselect rebuilds shown_ in the new order and keeps the selection on the same runs.
    Reselect();
}

}  // namespace volt
