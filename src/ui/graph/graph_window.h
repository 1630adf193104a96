#pragma once
// TTMDIForm: one graph window, a child of the main window's document area. It shows one run:
// the value bar ValueP (readouts, small cell bars, limit-line buttons), the chart ct with its
// title, and the title editor. Its core is a GraphModel; recording, refills and the view
// commands act on the model and the window only shows the result.

#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "graph/cursor_readout.h"
#include "graph/graph_model.h"
#include "graph/graph_window_ops.h"
#include "graph/sample_recording.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QProgressBar;

namespace volt {

class ChartWidget;
class ColorScheme;
class GraphWindowHost;
struct CursorReadout;
struct LimitSettings;

class TTMDIForm final : public QWidget, public GraphWindowOps, public RecordingWindow {
    Q_OBJECT

  public:
    // FormCreate: a new window with the chart title "New Graph", empty value labels, hidden
    // cell bars and all four curves switched on. colors and limits must outlive it.
    TTMDIForm(GraphWindowHost& host, const ColorScheme& colors, const LimitSettings& limits,
              QWidget* parent = nullptr);
    ~TTMDIForm() override;

    [[nodiscard]] GraphModel& Model() noexcept { return model_; }
    [[nodiscard]] const GraphModel& Model() const noexcept { return model_; }
    [[nodiscard]] ChartWidget& Chart() noexcept { return *ct; }

    // GraphWindowOps (Caption and SetCaption also serve RecordingWindow).
    [[nodiscard]] std::string Caption() const override;
    void SetCaption(std::string_view cp1252Caption) override;
    void SetChartTitle(std::string_view cp1252Title) override;
    void SetTitle(std::string_view cp1252Title) override;
    [[nodiscard]] bool AppendSample(std::uint8_t mode, const SampleReading& reading) override;
    void SetRunInfo(int channel, std::uint8_t mode, std::uint8_t batteryType) override;
    void SetLimits(std::int32_t voltageLimit, std::int32_t capacityLimit,
                   std::int32_t temperatureLimit, std::int32_t fourth) override;
    void BringToFront() override;
    void FormActivate() override;
    [[nodiscard]] std::uint8_t BatteryType() const override;
    [[nodiscard]] const GraphDocument* RunDocument() const override { return &model_.Document(); }

    // RecordingWindow
    void DetachFromChannels() override;
    void ShowMessage(std::string_view text) override;
    void ShowValueLabels(const ValueLabelValues& values) override;

    // The main window's "Title Edit": the editor opens on the chart with the current title.
    // The run's alerts ("hh:mm:ss  text"), oldest first; the value bar's tooltip lists them, so
    // they can be read after the run.
    void AddAlert(const QString& line);
    [[nodiscard]] const QStringList& Alerts() const noexcept { return alerts_; }
    void btnTitleEditClick();
    // The series' visibility or points changed (a view command, an opened file): repaint.
    void RefreshChart();
    // Paints the window's elements from the colour table.
    void ApplyGraphColors();
    // The last steps of opening a run file into this window: curves and limit lines rebuilt and
    // shown by the loaded flags, limit buttons set.
    void FinishOpenedRun();

    // A new window's size, and the least at which its readouts and chart stay usable: Cascade
    // and the document area keep every window at least that large.
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateValueBar();
    void CreateTitleEditor();
    void FormShow();
    void LimitButtonClick(LimitButton button);
    void UpdateLimitButtons();
    void UpdateLimitIcons();
    void btnTitleEditOKClick();
    void btnTitleCancelClick();
    void RefillsInstalled();

    // The painted scales and the measuring cursor (graph_window_cursor.cpp).
    void ConnectChart();
    void ctMouseMove(QPoint position);
    void ctMouseLeave(QPoint position);
    void ctMouseDown();
    void ctMouseUp();
    void ctClick();
    void CursorRecoveryTimerTimer();
    [[nodiscard]] CursorSituation Situation() const;
    void ShowCursorReadout(const CursorReadout& readout);
    // Repaints where the cross-hair was and where it is now.
    void UpdateCrossHair(Point before);

    GraphWindowHost& host_;
    const ColorScheme& colors_;
    GraphModel model_;

    QFrame* ValueP = nullptr;
    std::array<QLabel*, 5> captions_{};
    QLabel* ccTime = nullptr;
    QLabel* ccVoltage = nullptr;
    QLabel* ccCurrent = nullptr;
    QLabel* ccCapacity = nullptr;
    QLabel* ccTemperature = nullptr;
    std::array<QProgressBar*, 12> cellBars_{};  // c1 .. c12
    QToolButton* rlb = nullptr;
    QToolButton* glb = nullptr;
    QToolButton* plb = nullptr;
    QFrame* smailp = nullptr;
    ChartWidget* ct = nullptr;
    QFrame* TitleEditP = nullptr;
    QLineEdit* TitleEdit = nullptr;
    QLabel* TitleNote = nullptr;
    QPushButton* btnTitleEditOK = nullptr;
    QPushButton* btnTitleCancel = nullptr;
    QTimer CursorRecoveryTimer;  // runs only while the cross-hair waits after a mouse-up
    bool shown_ = false;
    QStringList alerts_;
};

}  // namespace volt
