#pragma once
// The run library window: a table of every run the program knows (the kept runs in Data/Runs,
// the run files in Data, the files opened or saved elsewhere) with their summaries, a filter by
// text, battery type, mode, pack, a range of dates and of one figure, packs and notes edited in
// place for one or many rows, and the commands that open, compare or follow a pack through the main
// window (LibraryWindowHost). It stays current: the folders are watched, looked at again whenever
// the window is shown and when a run ends; the reading happens on the indexer's thread with a
// progress bar here.

#include <QString>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "library/run_rows.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace volt {

class BatteryTypeNames;
class LibraryIndexer;
class LibraryWindowHost;
class RunLibrary;
class RunLibraryModel;

class RunLibraryWindow final : public QWidget {
    Q_OBJECT

  public:
    RunLibraryWindow(RunLibrary& library, const BatteryTypeNames& names, LibraryWindowHost& host,
                     QWidget* parent = nullptr);
    ~RunLibraryWindow() override;

    // Something may have changed in the folders (a run ended, a file was saved): look again.
    void LookAgain();
    // Packs were renamed or merged elsewhere (the pack history): read the rows again.
    void PacksChanged();
    // A run's alerts were stored after its file may have been read: read the rows again.
    void RunAlertsKept();

    [[nodiscard]] QTableView& Table() noexcept { return *table_; }
    [[nodiscard]] RunLibraryModel& Model() noexcept { return *model_; }
    [[nodiscard]] QProgressBar& ProgressBar() noexcept { return *progress_; }
    [[nodiscard]] LibraryIndexer& Indexer() noexcept { return *indexer_; }
    [[nodiscard]] QString Notice() const;
    // The shown rows that are selected, in the table's order.
    [[nodiscard]] std::vector<int> SelectedRows() const;
    // Stores a pack (or a note) for the given rows, as an edit in place does.
    bool SetPackNote(const std::vector<int>& rows, LibraryColumn column, const QString& text);
    // Writes the shown rows and columns as CSV; a file that cannot be written is told in the
    // window's notice with the system's reason, and false returned.
    bool ExportTable(const QString& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void BuildLayout();
    void Reload();
    void FitColumns();
    void ApplyFilter();
    void BuildRangeFilters(QHBoxLayout& row);
    void AddRanges(RunFilter& filter) const;
    void ChooseExportFile();
    void FillPackChoices();
    void UpdateCommands();
    void ShowNotice(const QString& text);
    void TakeLibraryNotice();
    void IndexProgress(int done, int total);
    void IndexFinished(bool changed, const QString& notice);
    void OpenSelected();
    void CompareSelected();
    void ShowPackHistory();
    void EditSelected(LibraryColumn column);
    [[nodiscard]] QString SharedPack() const;

    RunLibrary& library_;
    const BatteryTypeNames& names_;
    LibraryWindowHost& host_;
    RunLibraryModel* model_ = nullptr;
    LibraryIndexer* indexer_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* lookAgain_ = nullptr;
    bool loaded_ = false;

    QLineEdit* filterText_ = nullptr;
    QComboBox* filterType_ = nullptr;
    QComboBox* filterMode_ = nullptr;
    QComboBox* filterPack_ = nullptr;
    QCheckBox* filterDates_ = nullptr;
    QDateEdit* filterFrom_ = nullptr;
    QDateEdit* filterTo_ = nullptr;
    QComboBox* filterFigure_ = nullptr;
    QLineEdit* filterLow_ = nullptr;
    QLineEdit* filterHigh_ = nullptr;
    QTableView* table_ = nullptr;
    QPushButton* open_ = nullptr;
    QPushButton* setPack_ = nullptr;
    QPushButton* setNote_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* packHistory_ = nullptr;
    QPushButton* export_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* notice_ = nullptr;
};

}  // namespace volt
