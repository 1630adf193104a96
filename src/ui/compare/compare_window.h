#pragma once
// The comparison window: up to twelve runs drawn over each other. The user picks the quantity
// (voltage, current, capacity, temperature) and the axis (time, capacity); the legend names each
// run in its colour; the line under the chart reads every run's value at the pointer. Print,
// copy and save work on the chart as they do on a graph window's: a metafile in the report's
// preview, a bitmap on the clipboard, a bitmap file (ui/compare/chart_output).

#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "compare/compare_chart.h"

class QComboBox;
class QPushButton;

namespace volt {

class CompareChartWidget;

struct CompareSource {
    std::filesystem::path File;
    std::string Pack;  // UTF-8; empty for none
};

class CompareWindow : public QWidget {
    Q_OBJECT

  public:
    // Reads the files at once; those that cannot be read are named in the window. Files beyond
    // the twelfth are left out, and the window says so.
    explicit CompareWindow(const std::vector<CompareSource>& sources, QWidget* parent = nullptr);
    ~CompareWindow() override;

    [[nodiscard]] const CompareChart& Chart() const noexcept { return *chart_; }
    [[nodiscard]] CompareChartWidget& ChartWidget() noexcept { return *chartWidget_; }
    void SetView(CompareView view);
    // Where Save opens; empty: the current folder.
    void SetDataFolder(const QString& folder) { dataFolder_ = folder; }

    // The output commands. Each returns the platform's message when a file cannot be written.
    void CopyToClipboard();
    [[nodiscard]] std::optional<std::string> SaveBitmap(const std::filesystem::path& path);
    [[nodiscard]] std::optional<std::string> WriteMetafile(const std::filesystem::path& path);
    void Print();

  private:
    void ViewChosen();
    void ShowReadout();
    void SaveClicked();

    std::unique_ptr<CompareChart> chart_;
    CompareChartWidget* chartWidget_ = nullptr;
    QComboBox* quantity_ = nullptr;
    QComboBox* axis_ = nullptr;
    QLabel* readout_ = nullptr;
    QLabel* problems_ = nullptr;
    std::optional<QTemporaryDir> printFolder_;  // made by the first Print
    QString dataFolder_;
};

}  // namespace volt
