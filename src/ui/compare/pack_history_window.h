#pragma once
// The history of one pack: a chart of each run's capacity (discharges and charges apart) and the
// end cell spread of one mode against the date, the pack's standing in the lines under it, and
// the runs in time order in a table. Opening a row asks for the run's graph window; "Compare
// selected" opens a comparison window of the selected rows. The pack's details (nominal
// capacity, cells, first use) are edited here, the pack renamed or merged into another, and the
// chart printed or saved as a picture.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "compare/pack_history.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace volt {

class PackHistoryChart;

// What the window may ask of the library. A command whose function is empty is not offered.
struct PackHistoryActions {
    // Each returns the error text of a write that failed.
    std::function<std::optional<std::string>(const std::string& pack, const PackDetails&)>
        SaveDetails;
    std::function<std::optional<std::string>(const std::string& from, const std::string& to)>
        RenamePack;
    QStringList OtherPacks;  // offered as new names; one of them merges the runs into it
    QString DataFolder;      // where Save picture opens
};

class PackHistoryWindow : public QWidget {
    Q_OBJECT

  public:
    PackHistoryWindow(const std::string& utf8Pack, std::vector<PackRun> runs,
                      PackDetails details = {}, PackHistoryActions actions = {},
                      QWidget* parent = nullptr);

    [[nodiscard]] const PackHistory& History() const noexcept { return history_; }
    [[nodiscard]] QTableWidget& Table() noexcept { return *table_; }
    [[nodiscard]] PackHistoryChart& Chart() noexcept { return *chart_; }
    // The files of the selected rows, in time order.
    [[nodiscard]] QStringList SelectedFiles() const;

    // The commands without their dialogs; each tells a failure in a message box and returns
    // false.
    bool SetDetails(const PackDetails& details);
    bool Rename(const std::string& utf8To);
    [[nodiscard]] std::optional<std::string> SaveBitmap(const std::filesystem::path& path);

  Q_SIGNALS:
    // A row was opened (double click or Enter).
    void RunActivated(const QString& file);
    // The pack's runs now carry this name; the window closes.
    void PackRenamed(const QString& pack);

  private:
    void Refresh();
    void FillTable();
    void CompareSelected();
    void EditDetails();
    void AskRename();
    void SaveClicked();
    void Print();

    PackHistory history_;
    PackHistoryActions actions_;
    PackHistoryChart* chart_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* summary_ = nullptr;
    QComboBox* spreadMode_ = nullptr;
    QPushButton* compare_ = nullptr;
    std::optional<QTemporaryDir> printFolder_;  // made by the first Print
};

}  // namespace volt
