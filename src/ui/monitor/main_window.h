#pragma once
// Tmf, the main window: the live readout across the top, the toolbar and menus, and the
// document area that holds one graph window per run. It owns the monitor's state (colours,
// battery names, starting ranges, the run tracker and the frame decoder) and shows what the
// run tracker tells it through MonitorView. Split by job: main_window.cpp (start-up, layout,
// timers, MonitorView), main_actions.cpp (toolbar, menus, view and window commands),
// main_file_commands.cpp (Save, Open, Export CSV), main_companions.cpp (the colour dialog, the
// cell view, About and the user guide), main_library.cpp (the run library window).

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "alerts/alert_delivery.h"
#include "alerts/alert_monitor.h"
#include "appearance/cell_view_latch.h"
#include "appearance/color_grids.h"
#include "appearance/color_scheme.h"
#include "common/battery_type_names.h"
#include "common/local_clock.h"
#include "files/csv_export.h"
#include "graph/limit_settings.h"
#include "graph/view_commands.h"
#include "monitor/alert_feed.h"
#include "monitor/frame_decoder.h"
#include "monitor/monitor_view.h"
#include "monitor/run_journals.h"
#include "monitor/run_tracker.h"
#include "ui/files/print_form.h"
#include "ui/graph/graph_window_host.h"
#include "ui/library/library_window_host.h"
#include "ui/monitor/main_cursor_readout.h"

class QAction;
class QFileDialog;
class QMessageBox;
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;

namespace volt {

class RunLibrary;
class RunLibraryWindow;
class SleepInhibitor;
class AlertSettingsDialog;
class TAboutForm;
class TColorF;
class TComPortF;
class TIndividualF;
class TopPanel;
class TTMDIForm;
class TUserGuidForm;

inline constexpr char kMainWindowTitle[] = "VOLTARIS";

class Tmf final : public QMainWindow,
                  public MonitorView,
                  public GraphWindowHost,
                  public ColorDialogHost,
                  public LibraryWindowHost,
                  public AlertSink,
                  public AlertDeliveryListener {
    Q_OBJECT

  public:
    // FormCreate. applicationDirectory ends in a separator; the data files are read from it.
    explicit Tmf(std::filesystem::path applicationDirectory, QWidget* parent = nullptr);
    ~Tmf() override;

    // A second start of the program asks the running one to come forward.
    void BringToFront();

    // The link window feeds the decoder and reports a lost link to the tracker; the main window
    // shows its lamps. Called once, before the window is shown.
    void AttachLink(TComPortF& link);

    [[nodiscard]] FrameDecoder& Decoder() noexcept { return decoder_; }
    [[nodiscard]] RunTracker& Tracker() noexcept { return tracker_; }
    // Where the link reports a lost link: the alerts hear of it before the tracker ends the runs.
    [[nodiscard]] LinkLostSink& LinkLostTarget() noexcept { return alertFeed_; }
    [[nodiscard]] AlertMonitor& Alerts() noexcept { return alerts_; }
    // Live runs' journals and the run files of ended ones (main_run_keeping.cpp).
    [[nodiscard]] RunJournals& Journals() noexcept { return journals_; }
    // A signal asks the program to end: the close that follows asks nothing. Runs the data folder
    // refuses go to the fallback folder; what is lost even there is written to the standard
    // error (main_run_keeping.cpp).
    void EndWithoutAsking();
    // Runs were let go at the close without a run file anywhere: the exit status says so.
    [[nodiscard]] bool RunsLetGo() const noexcept { return runsLetGo_; }
    [[nodiscard]] const SleepInhibitor& SleepInhibit() const noexcept { return *inhibitor_; }
    [[nodiscard]] std::int32_t& RxLedCountdown() noexcept { return rxLedCountdown_; }
    [[nodiscard]] const ColorScheme& Colors() const noexcept { return colors_; }
    [[nodiscard]] const LimitSettings& Limits() const noexcept { return limits_; }
    [[nodiscard]] QMdiArea& DocumentArea() noexcept { return *mdi_; }
    [[nodiscard]] TopPanel& Readout() noexcept { return *top_; }
    [[nodiscard]] TTMDIForm* ActiveForm();
    [[nodiscard]] int GraphWindowCount() const;

    // MonitorView
    [[nodiscard]] GraphWindowOps* CreateGraphWindow() override;
    void DestroyGraphWindow(GraphWindowOps* window) override;
    void ReleaseWaiting() override;
    [[nodiscard]] GraphWindowOps* ActiveGraphWindow() override;
    void ShowInputVoltage() override;
    void ShowElapsedTime() override;
    void ShowCells() override;
    void ShowChannelValues() override;
    void SetCellBarType(std::uint8_t batteryType) override;
    void PaintChannelOutline() override;
    void ShowChannelButtons(const ChannelButtonLook& channel1,
                            const ChannelButtonLook& channel2) override;
    void ShowRunButton(const RunButtonLook& look) override;
    void ShowLiveOnPanel(int left, int top) override;
    void ShowChannel2(bool visible) override;

    // GraphWindowHost
    void GraphWindowActivated(TTMDIForm& window) override;
    void GraphWindowCloseRequested(TTMDIForm& window) override;
    void DetachGraphWindow(const TTMDIForm& window) override;
    // The cell view; graph windows reach it through CursorReadoutTarget. Its window is made when
    // first opened; until then the values wait in a latch.
    [[nodiscard]] CellView& IndividualCells() noexcept { return individualCells_; }

    // ColorDialogHost
    void RepaintMainWindow() override;
    void ApplyCellColors() override;
    [[nodiscard]] bool RunEnabled() const override { return tracker_.RunEnabled(); }
    [[nodiscard]] bool IsLiveWindow(const TTMDIForm& window) const override;
    [[nodiscard]] CursorReadoutSink& CursorReadoutTarget() override { return *cursorReadout_; }

    // AlertSink (main_alerts.cpp): the status bar shows the last alert, the run's graph window
    // keeps it in its list.
    void AlertRaised(const AlertEvent& event, GraphWindowOps* window) override;
    // AlertDeliveryListener: a notification activated brings its run forward; without a
    // notification service the status bar says so once.
    void NoticeActivated(std::uint64_t eventId) override;
    void DeliveryUnavailable(const std::string& why) override;
    // The desktop's notifications by default; a test hands in its own.
    void SetAlertDelivery(std::unique_ptr<AlertDelivery> delivery);
    // Alerts, Alert Settings...: the dialog, made when first opened.
    void malertsClick();
    // Stores the settings in "Alerts.ini" and applies them; the platform's message on failure.
    bool StoreAlertSettings(const AlertSettings& settings);

    // LibraryWindowHost (main_library.cpp)
    bool OpenLibraryRun(const QString& file) override;
    void CompareRuns(const QStringList& files) override;
    void ShowPackHistory(const QString& pack, const QStringList& files) override;
    // The run library: its window, made when first opened, and the store the file commands
    // tell of files opened or saved outside the data folder.
    void mlibraryClick();
    [[nodiscard]] RunLibrary& Library() noexcept { return *library_; }
    [[nodiscard]] RunLibraryWindow* LibraryWindow() noexcept { return libraryWindow_; }

    // Commands (toolbar buttons and menu items).
    void EnableGraphCommands(bool enabled);
    void RunView(ViewCommand command);
    void btnCascadeClick();
    void btnTileClick();
    void btnTitleEditClick();
    void btnSaveClick();
    void btnOpenClick();
    void btnTextClick();
    // Opens a run file in a new graph window, as Open does after its dialog; false when the file
    // is missing or not a run file (nothing is shown then).
    bool OpenRunFile(const QString& path);
    // Saves the window's run to the path; the platform's message in a message box on failure.
    bool SaveRunFile(TTMDIForm& window, const QString& path);
    // Writes the window's CSV export to the path; the platform's message on failure.
    bool ExportCsv(TTMDIForm& window, const QString& path);
    // The channel buttons and the LINK lamp.
    void SelectChannelClick(int channel);
    // The companion windows, each shown without waiting (a shown one comes to the front).
    void SCanvasDblClick();  // also UserLogo's: the colour dialog
    void mindividualClick();
    void maboutClick();
    void muserguidClick();
    // Print, BMP to clipboard, BMP to file (main_output_commands.cpp).
    void btnPrintClick();
    void btnImageClick();
    void btnImageSaveClick();
    void PreviewChartMetafile(const std::filesystem::path& path);
    // Writes the window's chart as a BMP file; the platform's message on failure.
    bool SaveChartBitmap(TTMDIForm& window, const QString& path);
    // "temp.wmf" in the program's directory.
    [[nodiscard]] std::filesystem::path PrintMetafilePath() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void FormShow();
    // The main window's place on the screen, remembered between starts (main_window_place.cpp).
    void PlaceOnScreen();
    void KeepFrameOnScreen();
    void SaveWindowPlace() const;
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void ShowViewButtons(const ViewButtons& buttons);
    // Whether the key is one of the menu commands' shortcuts (main_actions.cpp).
    [[nodiscard]] bool IsCommandShortcut(const QKeyEvent& event) const;
    void ApplyMainColors();
    // The companion windows, each made hidden the first time it is asked for.
    [[nodiscard]] TColorF& ColorForm();
    [[nodiscard]] TIndividualF& IndividualForm();
    void KillTimerTimer();
    void StartKillTimer();
    void PlanKillTimer();
    void CountDownRxLed(std::int32_t ticks);
    void RefreshReadout();
    [[nodiscard]] QString DataFolder() const;
    [[nodiscard]] QMdiSubWindow* SubWindowOf(const GraphWindowOps* window) const;
    [[nodiscard]] CsvSeparators LocaleSeparators() const;
    // Journals left by a program that died during a run open as recovered run files.
    void RecoverRuns();
    // At the first show, once the document area has its size: the recovered runs take their
    // places as new windows do, one after another.
    void PlaceRecoveredRuns();
    // After each recording tick: retries, the sleep inhibit, trouble in the status bar.
    void AfterRecordingTick();
    // The close ends every run; runs the disk refuses are asked about, or, after a signal, go
    // to the fallback folder; what is left is let go.
    void KeepRunsAtClose();
    void AskAboutUnfiledRuns();
    void FileUnfiledRunsInFallback();
    // A run file was opened or saved by the user, or a run was kept: the library looks again.
    void NoteRunFileUsed(const QString& file);
    void NoteKeptRuns();
    // The alerts of the runs just filed go to the run library with them.
    void KeepFiledRunAlerts();
    // The status bar's label of the last alert (main_alerts.cpp).
    void CreateAlertViews();

    std::filesystem::path applicationDirectory_;
    SystemLocalClock clock_;
    ColorScheme colors_;
    BatteryTypeNames names_;
    LimitSettings limits_;
    RunJournals journals_;  // before the tracker, which tells it of every run
    std::optional<std::filesystem::path> fallbackRuns_;
    bool endWithoutAsking_ = false;
    bool closing_ = false;
    bool runsLetGo_ = false;
    QMessageBox* unfiledQuestion_ = nullptr;  // open while the close asks
    std::unique_ptr<SleepInhibitor> inhibitor_;
    std::int32_t rxLedCountdown_ = 0;
    RunTracker tracker_;
    AlertMonitor alerts_;
    AlertFeed alertFeed_;  // between the decoder and the tracker; the tracker's run observer
    FrameDecoder decoder_;
    TComPortF* link_ = nullptr;
    bool shown_ = false;
    QElapsedTimer framing_;  // since the first show, while the window manager frames the window
    QString startMessage_;   // "Values.ini" could not be created: the platform's message

    TopPanel* top_ = nullptr;
    std::unique_ptr<MainCursorReadout> cursorReadout_;
    QMdiArea* mdi_ = nullptr;
    QTimer GrapMainTimer;
    QTimer KillTimer;
    std::int32_t killTicks_ = 0;        // 10-ms ticks the KillTimer's current sleep stands for
    std::int32_t killPlannedFrom_ = 0;  // the receive lamp's count when that sleep was planned
    QElapsedTimer killSleep_;           // since that sleep began
    QFileDialog* csvDialog_ = nullptr;  // sd: kept for the whole run, it offers the last name
    TColorF* colorForm_ = nullptr;
    TIndividualF* individualForm_ = nullptr;
    CellViewLatch individualCells_;
    TAboutForm* aboutForm_ = nullptr;
    TUserGuidForm* userGuidForm_ = nullptr;
    TPrintForm printForm_;
    std::unique_ptr<RunLibrary> library_;
    RunLibraryWindow* libraryWindow_ = nullptr;
    std::size_t keptRunsSeen_ = 0;
    QLabel* alertStatus_ = nullptr;
    std::unique_ptr<AlertDelivery> alertDelivery_;
    // The recent alerts' graph windows, for a notification that is activated; oldest first.
    std::deque<std::pair<std::uint64_t, QPointer<TTMDIForm>>> alertWindows_;
    AlertSettingsDialog* alertSettingsDialog_ = nullptr;
    QAction* malerts = nullptr;

    // Toolbar buttons and menu items by their names.
    QAction* ToolButton1 = nullptr;
    QAction* btnOpen = nullptr;
    QAction* btnSave = nullptr;
    QAction* btnText = nullptr;
    QAction* btnExcel = nullptr;
    QAction* btnPrint = nullptr;
    QAction* btnImage = nullptr;
    QAction* btnImageSave = nullptr;
    QAction* btnTitleEdit = nullptr;
    QAction* btnCascade = nullptr;
    QAction* btnTile = nullptr;
    QAction* btnVoltage = nullptr;
    QAction* btnCurrent = nullptr;
    QAction* btnCapacity = nullptr;
    QAction* btnTemperature = nullptr;
    QAction* btnDigital = nullptr;
    QAction* btnCursor = nullptr;
    QAction* mopen = nullptr;
    QAction* msave = nullptr;
    QAction* mexport = nullptr;
    QAction* mprint = nullptr;
    QAction* mexit = nullptr;
    QAction* mclipboard = nullptr;
    QAction* mbmp = nullptr;
    QAction* mtitle = nullptr;
    QAction* mcascade = nullptr;
    QAction* mtile = nullptr;
    QAction* mindividual = nullptr;
    QAction* mvoltage = nullptr;
    QAction* mcurrent = nullptr;
    QAction* mcapacity = nullptr;
    QAction* mtemperature = nullptr;
    QAction* mcursor = nullptr;
    QAction* mabout = nullptr;
    QAction* muserguid = nullptr;
    QAction* mlibrary = nullptr;
};

}  // namespace volt
