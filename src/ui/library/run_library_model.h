#pragma once
// The library window's table: every row the library knows, of which the filter shows some in
// the chosen column's order (library/run_rows). Texts are made when the view asks for a cell,
// so ten thousand rows cost no more to show than the few in sight. The pack and note columns
// are edited in place; the edit goes to the window, which stores it for the selected rows.

#include <QAbstractTableModel>
#include <functional>
#include <string>
#include <vector>

#include "common/battery_type_names.h"
#include "library/library_run.h"
#include "library/run_rows.h"

namespace volt {

class RunLibraryModel final : public QAbstractTableModel {
    Q_OBJECT

  public:
    // The window stores an edit of row's pack or note; false leaves the cell as it was.
    using EditHandler = std::function<bool(int row, LibraryColumn column, const QString& text)>;

    RunLibraryModel(const BatteryTypeNames& names, QObject* parent = nullptr);

    void SetRuns(std::vector<LibraryRun> runs);
    void SetFilter(RunFilter filter);
    void SetEditHandler(EditHandler handler) { editHandler_ = std::move(handler); }
    // The user's pack and note of these keys changed; the shown rows follow.
    void SetUser(const std::vector<std::string>& keys, const std::optional<std::string>& pack,
                 const std::optional<std::string>& note);

    [[nodiscard]] const LibraryRun& Run(int row) const { return runs_[shown_[row]]; }
    [[nodiscard]] const std::vector<LibraryRun>& AllRuns() const noexcept { return runs_; }
    // Indexes into AllRuns of the shown rows, in their order.
    [[nodiscard]] const std::vector<std::size_t>& ShownRuns() const noexcept { return shown_; }
    [[nodiscard]] int RowOf(const std::string& key) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    void sort(int column, Qt::SortOrder order) override;

  private:
    void Reselect();
    // Applies a change to the rows and moves the view's persistent rows with their runs.
    void Relayout(const std::function<void()>& change);

    const BatteryTypeNames& names_;
    std::vector<LibraryRun> runs_;
    std::vector<std::size_t> shown_;
    RunFilter filter_;
    LibraryColumn sortColumn_ = LibraryColumn::Start;
    bool ascending_ = false;  // newest first
    QChar decimal_;
    EditHandler editHandler_;
};

}  // namespace volt
