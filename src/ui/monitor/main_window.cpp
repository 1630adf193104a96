#include "ui/monitor/main_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/program_messages.h"
#include "files/limits_file.h"
#include "files/unfiled_runs.h"
#include "link/port_choice.h"
#include "link/rx_lamp.h"
#include "monitor/application_directory.h"
#include "monitor/user_logo.h"
#include "ui/common/qt_text.h"
#include "ui/common/widget_colors.h"
#include "ui/graph/graph_window.h"
#include "ui/library/run_library.h"
#include "ui/library/run_library_window.h"
#include "ui/link/com_port_form.h"
#include "ui/monitor/document_area.h"
#include "ui/monitor/sleep_inhibitor.h"
#include "ui/monitor/top_panel.h"

namespace volt {
namespace {

constexpr int kGrapMainTimerMs = 1000;
constexpr int kKillTimerMs = 10;
constexpr const char* kOldLayoutFile = "OldProc.Ini";

}  // namespace

Tmf::Tmf(std::filesystem::path applicationDirectory, QWidget* parent)
    : QMainWindow(parent),
      applicationDirectory_(std::move(applicationDirectory)),
      journals_(RunArchiveOf(applicationDirectory_), names_, clock_),
      fallbackRuns_(FallbackRunsFolder(qEnvironmentVariable("XDG_STATE_HOME").toStdString(),
                                       QDir::homePath().toStdString())),
      inhibitor_(std::make_unique<SleepInhibitor>()),
      tracker_(*this, clock_, names_),
      alerts_(clock_),
      alertFeed_(tracker_, alerts_),
      decoder_(alertFeed_, names_, applicationDirectory_.string()) {
    setObjectName(QStringLiteral("Tmf"));
    setWindowTitle(QString::fromLatin1(kMainWindowTitle));
    SetBackgroundColor(*this, Qt::white);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    top_ = new TopPanel(colors_, central);
    cursorReadout_ = std::make_unique<MainCursorReadout>(*top_, names_);
    layout->addWidget(top_);
    mdi_ = new QMdiArea(central);
    mdi_->setObjectName(QStringLiteral("MDIArea"));
    mdi_->setBackground(Qt::white);
    // A window dragged partly out of the area can always be scrolled back into view.
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);

    library_ = std::make_unique<RunLibrary>(applicationDirectory_ / "Data");
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateAlertViews();

    GrapMainTimer.setObjectName(QStringLiteral("GrapMainTimer"));
    KillTimer.setObjectName(QStringLiteral("KillTimer"));
    connect(&GrapMainTimer, &QTimer::timeout, this, [this] {
        tracker_.GrapMainTimerTimer();
        AfterRecordingTick();
    });
    connect(&KillTimer, &QTimer::timeout, this, &Tmf::KillTimerTimer);
    connect(mdi_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        if (auto* form = sub != nullptr ? qobject_cast<TTMDIForm*>(sub->widget()) : nullptr) {
            form->FormActivate();
        }
    });
    connect(top_, &TopPanel::ChannelClicked, this, &Tmf::SelectChannelClick);
    connect(top_, &TopPanel::RunButtonPressed, this, [this](Qt::MouseButton button, bool ctrl) {
        tracker_.RunBtnMouseDown(button == Qt::LeftButton    ? MouseButton::Left
                                 : button == Qt::RightButton ? MouseButton::Right
                                                             : MouseButton::Middle,
                                 ctrl);
    });
    connect(top_, &TopPanel::RunButtonReleased, this, [this](Qt::MouseButton button) {
        tracker_.RunBtnMouseUp(button == Qt::LeftButton    ? MouseButton::Left
                               : button == Qt::RightButton ? MouseButton::Right
                                                           : MouseButton::Middle);
    });

    connect(top_, &TopPanel::ColorDialogRequested, this, &Tmf::SCanvasDblClick);
    // FormPaint: a repaint of the window draws the outline as the switch and channel stand.
    top_->FollowOutlineState([this] {
        return std::pair{tracker_.RunEnabled(), tracker_.SelectedChannel()};
    });

    FormCreate();
    cursorReadout_->SetCellView(&IndividualCells());
    // Runs a crash left behind open like files, once every window they may talk to exists.
    RecoverRuns();
    PlaceOnScreen();
}

Tmf::~Tmf() {
    SaveWindowPlace();
    GrapMainTimer.stop();
    KillTimer.stop();
    // Closing ends the live runs: they are kept as run files like any other ended run. A window
    // that never saw its close (a test's) leaves what the disk refused to the next start.
    journals_.EndAll();
    static_cast<void>(journals_.LetUnfiledGo());
    tracker_.SetRunObserver(nullptr);
    // The library window's indexing thread ends before the library it reads for.
    delete libraryWindow_;
    libraryWindow_ = nullptr;
    // The graph windows go first: their refills end before the tracker and the colours do.
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        delete sub;
    }
}

void Tmf::FormCreate() {
    rxLedCountdown_ = kRxLedInitialCountdown;
    tracker_.AttachDecoder(decoder_);
    alertFeed_.SetNextObserver(&journals_);
    alertFeed_.SetSink(this);
    tracker_.SetRunObserver(&alertFeed_);
    EnableGraphCommands(false);
    static_cast<void>(LoadUserColors(colors_, applicationDirectory_ / kColorFileName));
    LoadBatteryTypeNames(names_, applicationDirectory_ / FrameDecoder::kTwoChannelNamesFile);
    tracker_.SelectChannel(0);
    RefreshReadout();
    const LimitSettingsResult limits = LoadLimitSettings(applicationDirectory_);
    limits_ = limits.Settings;
    if (limits.WriteError) {
        startMessage_ = QString::fromStdString(*limits.WriteError);
    }
}

void Tmf::AttachLink(TComPortF& link) {
    link_ = &link;
    // "Ports.ini" narrows the search, read with the other data files at the start.
    link.SetPortChoice(LoadPortChoice(applicationDirectory_));
    connect(&link, &TComPortF::LinkLampChanged, top_, &TopPanel::SetLinkLamp);
    // A port out of reach is named in the status bar, in a label of its own so that the hints of
    // menus and buttons passing over the bar do not wipe it; a link clears it.
    auto* access = new QLabel(statusBar());
    access->setObjectName(QStringLiteral("PortAccess"));
    statusBar()->addWidget(access, 1);
    connect(&link, &TComPortF::AccessMessage, access, &QLabel::setText);
    connect(&link, &TComPortF::AccessMessageCleared, access, &QLabel::clear);
    // Each receive event may start a blink: the 10-ms timer runs while it has one to show.
    connect(&link, &TComPortF::Received, this, [this] {
        if (rxLedCountdown_ > 0) {
            StartKillTimer();
        }
    });
}

void Tmf::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!shown_) {
        shown_ = true;
        framing_.start();
        FormShow();
    }
}

void Tmf::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    KeepFrameOnScreen();
}

void Tmf::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    KeepFrameOnScreen();
}

void Tmf::BringToFront() {
    // Shown, no longer minimised, in front and with the keyboard.
    show();
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

void Tmf::FormShow() {
    PlaceRecoveredRuns();
    GrapMainTimer.start(kGrapMainTimerMs);
    static_cast<void>(LoadUserColors(colors_, applicationDirectory_ / kColorFileName));
    std::error_code ec;
    // Its presence is all that counts, and only as a regular file.
    decoder_.SetOldLayoutEnabled(
        std::filesystem::is_regular_file(applicationDirectory_ / kOldLayoutFile, ec));
    tracker_.SelectChannel(0);
    RepaintMainWindow();
    const std::vector<std::uint8_t> logo = TakeUserLogo(applicationDirectory_);
    QPixmap picture;
    if (!logo.empty() && picture.loadFromData(logo.data(), static_cast<uint>(logo.size()))) {
        top_->SetLogo(picture);
    }
    // The blink that the start-up countdown asks for.
    StartKillTimer();
    if (!startMessage_.isEmpty()) {
        // Shown over the window once it is up; start-up goes on with the defaults.
        QTimer::singleShot(0, this,
                           [this] { QMessageBox::warning(this, windowTitle(), startMessage_); });
    }
}

void Tmf::ApplyMainColors() {
    top_->ApplyMainColors();
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        if (auto* form = qobject_cast<TTMDIForm*>(sub->widget())) {
            form->ApplyGraphColors();
        }
    }
}

void Tmf::RefreshReadout() {
    ShowInputVoltage();
    ShowChannelValues();
    ShowCells();
    ShowElapsedTime();
}

void Tmf::SelectChannelClick(int channel) {
    tracker_.SelectChannel(channel);
    RefreshReadout();
}

void Tmf::keyPressEvent(QKeyEvent* event) {
    // FormKeyDown: any key that reaches the main window toggles the active window's cursor. A
    // modifier pressed alone is not a key of its own: Ctrl+click on RUN must not flip the cursor.
    // Nor does a command's shortcut, which arrives here while its command is disabled.
    const int key = event->key();
    const bool modifierAlone = key == Qt::Key_Control || key == Qt::Key_Shift ||
                               key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr ||
                               key == Qt::Key_Super_L || key == Qt::Key_Super_R;
    if (!modifierAlone && !IsCommandShortcut(*event) && ActiveForm() != nullptr) {
        RunView(ViewCommand::Cursor);
    }
    QMainWindow::keyPressEvent(event);
}

void Tmf::StartKillTimer() {
    if (KillTimer.isActive()) {
        if (rxLedCountdown_ != killPlannedFrom_) {
            // A receive event re-armed the blink: the sleep was planned for the old count.
        } else if (tracker_.PendingReleases() > 0 && killTicks_ > 1) {
            // A window waits for release: the lamp catches up on the ticks slept so far, then the
            // timer ticks every 10 ms.
            CountDownRxLed(static_cast<std::int32_t>(
                std::min<qint64>(killSleep_.elapsed() / kKillTimerMs, killTicks_ - 1)));
        } else {
            return;
        }
    }
    PlanKillTimer();
}

void Tmf::PlanKillTimer() {
    // Every tick while a window waits for release. Otherwise the ticks up to the lamp's next change
    // do nothing, so the timer sleeps over them; it stops once the count has run out, until a
    // receive event or a close starts it again.
    killTicks_ = tracker_.PendingReleases() > 0 ? 1 : RxLedTicksToNextChange(rxLedCountdown_);
    killPlannedFrom_ = rxLedCountdown_;
    if (killTicks_ == 0) {
        KillTimer.stop();
        return;
    }
    KillTimer.start(killTicks_ * kKillTimerMs);
    killSleep_.start();
}

void Tmf::KillTimerTimer() {
    // A sleep longer than one tick is planned only while nothing waits for release.
    tracker_.ReleaseQueueTick();
    CountDownRxLed(killTicks_);
    PlanKillTimer();
}

void Tmf::CountDownRxLed(std::int32_t ticks) {
    std::optional<Color> lamp;
    for (std::int32_t i = 0; i < ticks; ++i) {
        if (const std::optional<Color> colour = RxLedTick(rxLedCountdown_)) {
            lamp = colour;
        }
    }
    if (lamp) {
        top_->SetRxLed(*lamp);
    }
}

// MonitorView

GraphWindowOps* Tmf::CreateGraphWindow() {
    auto* form = new TTMDIForm(*this, colors_, limits_);
    QMdiSubWindow* sub = mdi_->addSubWindow(form);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    PlaceNewSubWindow(*mdi_, *sub);
    return form;
}

void Tmf::DestroyGraphWindow(GraphWindowOps* window) {
    QMdiSubWindow* sub = SubWindowOf(window);
    if (sub == nullptr) {
        return;
    }
    const bool last = mdi_->subWindowList().size() == 1;
    tracker_.ForgetGraph(window);
    delete sub;  // FormDestroy: the window's refills are joined, then its nodes freed
    if (last) {
        EnableGraphCommands(false);
    }
}

void Tmf::ReleaseWaiting() {
    StartKillTimer();
}

GraphWindowOps* Tmf::ActiveGraphWindow() {
    return ActiveForm();
}

TTMDIForm* Tmf::ActiveForm() {
    // The current window stays current while the main window itself is not active.
    QMdiSubWindow* sub = mdi_->currentSubWindow();
    if (sub == nullptr) {
        sub = mdi_->activeSubWindow();
    }
    return sub != nullptr ? qobject_cast<TTMDIForm*>(sub->widget()) : nullptr;
}

int Tmf::GraphWindowCount() const {
    return static_cast<int>(mdi_->subWindowList().size());
}

QMdiSubWindow* Tmf::SubWindowOf(const GraphWindowOps* window) const {
    for (QMdiSubWindow* sub : mdi_->subWindowList()) {
        const auto* form = qobject_cast<const TTMDIForm*>(sub->widget());
        if (form != nullptr && static_cast<const GraphWindowOps*>(form) == window) {
            return sub;
        }
    }
    return nullptr;
}

void Tmf::ShowInputVoltage() {
    top_->ShowInputVoltage(tracker_.InputVoltage(0));
}

void Tmf::ShowElapsedTime() {
    top_->ShowElapsedTime(tracker_.Channel(tracker_.SelectedChannel()).ElapsedSeconds);
}

void Tmf::ShowCells() {
    top_->ShowCells(tracker_.Channel(tracker_.SelectedChannel()).Cells);
}

void Tmf::ShowChannelValues() {
    top_->ShowChannelValues(tracker_, names_);
}

void Tmf::SetCellBarType(std::uint8_t batteryType) {
    top_->SetCellBarType(batteryType);
}

void Tmf::PaintChannelOutline() {
    top_->PaintChannelOutline(tracker_.RunEnabled(), tracker_.SelectedChannel());
}

void Tmf::ShowChannelButtons(const ChannelButtonLook& channel1, const ChannelButtonLook& channel2) {
    top_->ShowChannelButtons(channel1, channel2);
}

void Tmf::ShowRunButton(const RunButtonLook& look) {
    top_->ShowRunButton(look);
}

void Tmf::ShowLiveOnPanel(int left, int top) {
    top_->ShowLiveOnPanel(left, top);
}

void Tmf::ShowChannel2(bool visible) {
    top_->ShowChannel2(visible);
}

// GraphWindowHost

void Tmf::GraphWindowActivated(TTMDIForm& window) {
    ShowViewButtons(UpdateViewButtons(window.Model().Document()));
    EnableGraphCommands(true);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        if (tracker_.Channel(channel).Graph == &window) {
            tracker_.SelectChannel(channel);
            RefreshReadout();
            break;
        }
    }
    btnText->setVisible(true);
    btnPrint->setVisible(true);
    mexport->setEnabled(true);
    mprint->setEnabled(true);
    if (!tracker_.RunEnabled()) {
        top_->SetCellBarType(window.BatteryType());
    }
}

void Tmf::GraphWindowCloseRequested(TTMDIForm& window) {
    if (tracker_.RecordsInto(&window)) {
        QMessageBox::information(this, windowTitle(), Cp1252ToQString(kIsRuningMessage));
        return;
    }
    if (tracker_.ScheduleRelease(&window)) {
        StartKillTimer();
    }
}

void Tmf::DetachGraphWindow(const TTMDIForm& window) {
    tracker_.ForgetGraph(&window);
}

bool Tmf::IsLiveWindow(const TTMDIForm& window) const {
    return tracker_.RecordsInto(&window);
}

}  // namespace volt
