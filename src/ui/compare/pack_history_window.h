#pragma once
// The history of one pack: a chart of each run's capacity (discharges and charges apart) and end
// cell spread against the date, the change since the pack's best run for the latest discharge
// and charge, and the runs in time order in a table. Opening a row asks for the run's graph
// window; "Compare selected" opens a comparison window of the selected rows.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "compare/pack_history.h"

class QLabel;
class QPushButton;
class QTableWidget;

namespace volt {

class PackHistoryWindow : public QWidget {
    Q_OBJECT

  public:
    PackHistoryWindow(const std::string& utf8Pack, std::vector<PackRun> runs,
                      QWidget* parent = nullptr);

    [[nodiscard]] const PackHistory& History() const noexcept { return history_; }
    [[nodiscard]] QTableWidget& Table() noexcept { return *table_; }
    // The files of the selected rows, in time order.
    [[nodiscard]] QStringList SelectedFiles() const;

  Q_SIGNALS:
    // A row was opened (double click or Enter).
    void RunActivated(const QString& file);

  private:
    void FillTable();
    void CompareSelected();

    PackHistory history_;
    QTableWidget* table_ = nullptr;
    QPushButton* compare_ = nullptr;
};

}  // namespace volt
