/*
 * Builds one graph window and ties its widgets to a GraphModel. The constructor lays out the value
 * bar above the chart ct, places the title editor on the chart, and gives the model a notifier
 * that queues RefillsInstalled onto the GUI thread. Recording and run calls go to core functions
 * acting on the model, after which the chart is asked for a coalesced repaint. Each of the three
 * limit buttons flips a shown flag in the run's header through kLimitButtons, switches its series,
 * starts that series' refill and swaps its icon. A close is handed to the host instead of closing
 * the window.
 */
#include "ui/graph/graph_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "appearance/cell_view.h"
#include "appearance/color_scheme.h"
#include "appearance/graph_colors.h"
#include "appearance/text_backdrops.h"
#include "graph/graph_window_layout.h"
#include "graph/opened_run.h"
#include "graph/scale_mapping.h"
#include "graph/series_kind.h"
#include "graph/title_editor_note.h"
#include "ui/appearance/color_application.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/common/widget_colors.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window_host.h"
#include "ui/graph/limit_icons.h"

namespace volt {
namespace {

constexpr int kValueFontPixels = 13;
constexpr int kCaptionFontPixels = 11;
// The bars run from 0 to 500, so a value of 250 (2.50 V) fills half a bar.
constexpr int kCellBarRange = 500;  // 1/100 V: 5.00 V fills a bar
constexpr QColor kSilver{192, 192, 192};
constexpr QColor kNavy{0, 0, 128};
constexpr QColor kYellow{255, 255, 0};
constexpr QColor kMaroon{128, 0, 0};  // 5.9:1 on the editor's silver
constexpr int kTitleNotePixels = 11;

// Core rectangles hold left, top, width and height, the order QRect's four-int constructor takes,
// so no edge arithmetic is needed.
[[nodiscard]] QRect ToQRect(const Rect& r) {
    return {r.Left, r.Top, r.Width, r.Height};
}

// Ties one limit button to its series, the header flag that records whether the line is shown (a
// pointer to member), and the icons for either state.
struct LimitButtonParts {
    SeriesKind Kind;
    std::int32_t CgmHeader::*Shown;
    LimitPicture Off;
    LimitPicture On;
};

// Indexed by LimitButton's value: entry i serves the button made at index i in CreateValueBar
// (rlb, glb, plb), and UpdateLimitIcons walks the buttons in the same order.
constexpr std::array<LimitButtonParts, kLimitButtonCount> kLimitButtons = {{
    {SeriesKind::MaxLineVoltage, &CgmHeader::VoltageLimitShown, LimitPicture::VoltageOff,
     LimitPicture::VoltageOn},
    {SeriesKind::MaxLineCapacity, &CgmHeader::CapacityLimitShown, LimitPicture::CapacityOff,
     LimitPicture::CapacityOn},
    {SeriesKind::MaxLineTemp, &CgmHeader::TemperatureLimitShown, LimitPicture::TemperatureOff,
     LimitPicture::TemperatureOn},
}};

}  // namespace

TTMDIForm::TTMDIForm(GraphWindowHost& host, const ColorScheme& colors, const LimitSettings& limits,
                     QWidget* parent)
    : QWidget(parent), host_(host), colors_(colors), model_(colors, limits, [this] {
          // On the refill thread: only queue the repaint to the GUI thread.
          QMetaObject::invokeMethod(this, &TTMDIForm::RefillsInstalled, Qt::QueuedConnection);
      }) {
    setObjectName(QStringLiteral("TTMDIForm"));
    resize(kGraphWindowSize.Width, kGraphWindowSize.Height);
    SetBackgroundColor(*this, Qt::white);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The order matters: ct must exist before CreateTitleEditor parents the editor on it and
    // before ConnectChart installs the chart's layers and connections.
    CreateValueBar();
    layout->addWidget(ValueP);
    ct = new ChartWidget(model_, this);
    ct->setObjectName(QStringLiteral("ct"));
    // Stretch factor 1 gives ct all the height the fixed-height value bar leaves.
    layout->addWidget(ct, 1);
    CreateTitleEditor();
    ConnectChart();

    SetChartTitle(TitleText(model_.Document().Header));
    ApplyGraphColors();
    for (QProgressBar* bar : cellBars_) {
        bar->hide();
    }
    for (QLabel* label : {ccTime, ccVoltage, ccCurrent, ccCapacity, ccTemperature}) {
        label->clear();
    }
    // Button visibility and hints come from the model's limit state, so they are set only once the
    // model exists.
    UpdateLimitButtons();
}

TTMDIForm::~TTMDIForm() {
    // No refill may queue a repaint to a window that is going; the model frees its nodes after.
    model_.CancelRefills();
}

// Each alert is appended, then the whole tooltip is rebuilt from the list, one alert per line
// under a heading; until the first alert, no tooltip is set.
void TTMDIForm::AddAlert(const QString& line) {
    alerts_.push_back(line);
    ValueP->setToolTip(QStringLiteral("Alerts of this run:\n") + alerts_.join(QLatin1Char('\n')));
}

void TTMDIForm::CreateValueBar() {
    ValueP = new QFrame(this);
    ValueP->setObjectName(QStringLiteral("ValueP"));
    ValueP->setFixedHeight(kValueBarHeight);
    QFont valueFont = font();
    valueFont.setPixelSize(kValueFontPixels);
    // A narrow face, so that the captions fit the room the value labels leave them.
    QFont captionFont = font();
    // setFamilies tries the faces in order, so a system without the first face falls back to the
    // next.
    captionFont.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                             QStringLiteral("DejaVu Sans")});
    captionFont.setPixelSize(kCaptionFontPixels);
    captionFont.setBold(true);

    const auto& fields = ValueBarFields();
    // The loop stores each new label through these pointers into its named field, in the order
    // ValueBarFields() supplies the captions and rectangles.
    std::array<QLabel**, 5> labels = {&ccTime, &ccVoltage, &ccCurrent, &ccCapacity, &ccTemperature};
    const std::array<const char*, 5> names = {"ccTime", "ccVoltage", "ccCurrent", "ccCapacity",
                                              "ccTemperature"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto* caption =
            new QLabel(QString::fromLatin1(fields[i].Caption.data(),
                                           static_cast<qsizetype>(fields[i].Caption.size())),
                       ValueP);
        caption->setGeometry(ToQRect(fields[i].CaptionRect));
        caption->setFont(captionFont);
        captions_[i] = caption;
        auto* label = new QLabel(ValueP);
        label->setObjectName(QString::fromLatin1(names[i]));
        label->setGeometry(ToQRect(fields[i].LabelRect));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(valueFont);
        *labels[i] = label;
    }

    // Each bar is named c1 to c12 from i + 1, drawn vertically without text, and placed by its
    // index through ValueBarCellBar.
    for (std::size_t i = 0; i < cellBars_.size(); ++i) {
        auto* bar = new QProgressBar(ValueP);
        bar->setObjectName(QStringLiteral("c%1").arg(i + 1));
        bar->setOrientation(Qt::Vertical);
        bar->setRange(0, kCellBarRange);
        bar->setTextVisible(false);
        bar->setGeometry(ToQRect(ValueBarCellBar(static_cast<int>(i))));
        cellBars_[i] = bar;
    }

    const std::array<QToolButton**, 3> buttons = {&rlb, &glb, &plb};
    const std::array<const char*, 3> buttonNames = {"rlb", "glb", "plb"};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QToolButton(ValueP);
        button->setObjectName(QString::fromLatin1(buttonNames[i]));
        button->setGeometry(ToQRect(LimitButtonRect(static_cast<int>(i))));
        button->setAutoRaise(true);
        // The icon takes the button's whole size, which is only known after the setGeometry above.
        button->setIconSize(button->size());
        const auto which = static_cast<LimitButton>(i);
        // which is captured by value, so each button's lambda calls LimitButtonClick with its own
        // index.
        connect(button, &QToolButton::clicked, this, [this, which] { LimitButtonClick(which); });
        *buttons[i] = button;
    }

    smailp = new QFrame(ValueP);
    smailp->setObjectName(QStringLiteral("smailp"));
    smailp->hide();
}

void TTMDIForm::CreateTitleEditor() {
    // As a child of the chart, the editor is positioned in the chart's coordinates by
    // btnTitleEditClick.
    TitleEditP = new QFrame(ct);
    TitleEditP->setObjectName(QStringLiteral("TitleEditP"));
    TitleEditP->setFixedSize(kTitleEditorSize.Width, kTitleEditorSize.Height);
    TitleEditP->setFrameStyle(QFrame::Panel | QFrame::Raised);
    SetBackgroundColor(*TitleEditP, kSilver);

    auto* header = new QLabel(QStringLiteral("Title Edit"), TitleEditP);
    header->setGeometry(2, 2, kTitleEditorSize.Width - 4, 22);
    header->setAlignment(Qt::AlignCenter);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    SetBackgroundColor(*header, kNavy);
    SetTextColor(*header, kYellow);

    TitleEdit = new QLineEdit(TitleEditP);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    // Centres the 225-pixel field horizontally in the editor.
    TitleEdit->setGeometry((kTitleEditorSize.Width - 225) / 2, 40, 225, 24);
    TitleEdit->setMaxLength(kTitleMaxTyped);
    // The validator calls back with each character it refuses; the core's note about it is shown
    // in TitleNote, converted from UTF-8.
    TitleEdit->setValidator(new Cp1252Validator(TitleEdit, [this](char32_t refused) {
        const std::string note = RefusedTitleCharacterNote(refused);
        TitleNote->setText(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
    }));
    // Lets eventFilter turn Enter and Escape in the field into OK and Cancel.
    TitleEdit->installEventFilter(this);
    // Under the field: why a typed or pasted character did not appear, until the next edit.
    TitleNote = new QLabel(TitleEditP);
    TitleNote->setObjectName(QStringLiteral("TitleNote"));
    TitleNote->setGeometry(4, 65, kTitleEditorSize.Width - 8, 16);
    TitleNote->setAlignment(Qt::AlignCenter);
    QFont small = TitleNote->font();
    small.setPixelSize(kTitleNotePixels);
    TitleNote->setFont(small);
    SetTextColor(*TitleNote, kMaroon);
    // textEdited fires only for user edits, not for setText, so btnTitleEditClick clears the note
    // itself when the editor opens.
    connect(TitleEdit, &QLineEdit::textEdited, TitleNote, &QLabel::clear);

    btnTitleCancel = new QPushButton(QStringLiteral("Cancel"), TitleEditP);
    btnTitleCancel->setObjectName(QStringLiteral("btnTitleCancel"));
    btnTitleCancel->setGeometry(50, 82, 75, 25);
    btnTitleEditOK = new QPushButton(QStringLiteral("OK"), TitleEditP);
    btnTitleEditOK->setObjectName(QStringLiteral("btnTitleEditOK"));
    btnTitleEditOK->setGeometry(148, 82, 75, 25);
    connect(btnTitleCancel, &QPushButton::clicked, this, &TTMDIForm::btnTitleCancelClick);
    connect(btnTitleEditOK, &QPushButton::clicked, this, &TTMDIForm::btnTitleEditOKClick);
    TitleEditP->hide();
}

void TTMDIForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // FormShow runs only on the first show, not again when a hidden window is shown.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TTMDIForm::FormShow() {
    // The title and icons are taken from the header as it stands at first display.
    ct->SetTitle(Cp1252ToQString(TitleText(model_.Document().Header)));
    UpdateLimitIcons();
}

// The ops interface deals in CP1252 while Qt holds a QString, so the caption is converted both
// ways.
std::string TTMDIForm::Caption() const {
    return QStringToCp1252(windowTitle());
}

void TTMDIForm::SetCaption(std::string_view cp1252Caption) {
    setWindowTitle(Cp1252ToQString(cp1252Caption));
}

void TTMDIForm::SetChartTitle(std::string_view cp1252Title) {
    ct->SetTitle(Cp1252ToQString(cp1252Title));
}

// Changes the run document's title only; the chart's painted title is set separately through
// SetChartTitle.
void TTMDIForm::SetTitle(std::string_view cp1252Title) {
    volt::SetTitle(model_.Document(), cp1252Title);
}

// The repaint is requested whether or not the sample was taken; requests within one display frame
// give one painting, so a burst of samples paints once.
bool TTMDIForm::AppendSample(std::uint8_t mode, const SampleReading& reading) {
    const bool taken = volt::AppendSample(model_, *this, mode, reading);
    ct->RequestUpdate();
    return taken;
}

void TTMDIForm::SetRunInfo(int channel, std::uint8_t mode, std::uint8_t batteryType) {
    volt::SetRunInfo(model_.Document(), channel, mode, batteryType);
}

void TTMDIForm::SetLimits(std::int32_t voltageLimit, std::int32_t capacityLimit,
                          std::int32_t temperatureLimit, std::int32_t fourth) {
    volt::SetLimits(model_, voltageLimit, capacityLimit, temperatureLimit, fourth);
    // New limits can change which limit buttons show and their hints, so the buttons are refreshed
    // from the model.
    UpdateLimitButtons();
}

void TTMDIForm::BringToFront() {
    // Only a window inside a QMdiSubWindow is activated and raised; in every case it takes focus.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        if (QMdiArea* area = frame->mdiArea()) {
            area->setActiveSubWindow(frame);
        }
        frame->raise();
    }
    setFocus();
}

void TTMDIForm::FormActivate() {
    host_.GraphWindowActivated(*this);
}

std::uint8_t TTMDIForm::BatteryType() const {
    return model_.Document().Header.BatteryType;
}

void TTMDIForm::DetachFromChannels() {
    host_.DetachGraphWindow(*this);
}

void TTMDIForm::ShowMessage(std::string_view text) {
    QMessageBox::information(this, QString(), Cp1252ToQString(text));
}

void TTMDIForm::ShowValueLabels(const ValueLabelValues& values) {
    // The core formats with the locale's decimal separator; fromStdString reads the results as
    // UTF-8.
    const ValueLabelTexts texts = FormatValueLabels(values, LocaleDecimalSeparator());
    ccVoltage->setText(QString::fromStdString(texts.Voltage));
    ccCurrent->setText(QString::fromStdString(texts.Current));
    ccCapacity->setText(QString::fromStdString(texts.Capacity));
    ccTemperature->setText(QString::fromStdString(texts.Temperature));
    ccTime->setText(QString::fromStdString(texts.Time));
}

void TTMDIForm::btnTitleEditClick() {
    TitleEdit->setText(ct->Title());
    TitleNote->clear();
    // The place is derived from the chart's width and the plot's top edge, in chart coordinates
    // because the editor is a child of ct.
    const Point place = TitleEditorPlace(ct->width(), ct->PlotRect().top());
    TitleEditP->move(place.X, place.Y);
    TitleEditP->show();
    TitleEditP->raise();
    // raise keeps the editor above the chart's other children; focus goes to the field so Enter
    // and Escape reach the event filter.
    TitleEdit->setFocus();
}

void TTMDIForm::btnTitleEditOKClick() {
    // The chart gets the text as typed, the document its UTF-8 form through SetTitleUtf8, and the
    // document is then marked modified.
    ct->SetTitle(TitleEdit->text());
    SetTitleUtf8(model_.Document(), TitleEdit->text().toStdString());
    TitleEditP->hide();
    model_.Document().Modified = kFlagOn;
}

void TTMDIForm::btnTitleCancelClick() {
    TitleEditP->hide();
}

bool TTMDIForm::eventFilter(QObject* watched, QEvent* event) {
    // TitleEditKeyPress: Enter acts as OK, Escape as Cancel.
    if (watched == TitleEdit && event->type() == QEvent::KeyPress) {
        // Returning true consumes the key, so the line edit never sees Enter or Escape.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnTitleEditOKClick();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnTitleCancelClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TTMDIForm::LimitButtonClick(LimitButton button) {
    const LimitButtonParts& parts = kLimitButtons[static_cast<std::size_t>(button)];
    // Header.*parts.Shown selects this button's flag; it flips between kFlagOn and kFlagOff and
    // the series' visibility follows it.
    std::int32_t& shown = model_.Document().Header.*parts.Shown;
    shown = IsOn(shown) ? kFlagOff : kFlagOn;
    model_.Series(parts.Kind).SetVisible(IsOn(shown));
    // The refill runs on the refill thread and reaches the chart later through RefillsInstalled;
    // the request below repaints with what the model holds now.
    model_.StartSeriesRefill(parts.Kind);
    UpdateLimitIcons();
    ct->RequestUpdate();
}

void TTMDIForm::UpdateLimitButtons() {
    const std::array<QToolButton*, 3> buttons = {rlb, glb, plb};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        // Visibility and hint come from the model's state for button i, in the same rlb, glb, plb
        // order.
        const LimitButtonState& state = model_.Button(static_cast<LimitButton>(i));
        buttons[i]->setVisible(state.Visible);
        buttons[i]->setToolTip(QString::fromStdString(state.Hint));
    }
}

void TTMDIForm::UpdateLimitIcons() {
    const std::array<QToolButton*, 3> buttons = {rlb, glb, plb};
    const CgmHeader& h = model_.Document().Header;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const LimitButtonParts& parts = kLimitButtons[i];
        buttons[i]->setIcon(LimitIcon(IsOn(h.*parts.Shown) ? parts.On : parts.Off));
    }
}

void TTMDIForm::FinishOpenedRun() {
    volt::FinishOpenedRun(model_);
    // Opening a run can change both the limits and the shown flags, so buttons and icons are both
    // refreshed before the repaint.
    UpdateLimitButtons();
    UpdateLimitIcons();
    ct->RequestUpdate();
}

void TTMDIForm::RefreshChart() {
    ct->RequestUpdate();
}

void TTMDIForm::RefillsInstalled() {
    // TakeInstalledRefills is called for its effect on the model and its result discarded; the
    // chart then repaints with the new points.
    static_cast<void>(model_.TakeInstalledRefills());
    ct->RequestUpdate();
}

QSize TTMDIForm::sizeHint() const {
    return {kGraphWindowSize.Width, kGraphWindowSize.Height};
}

QSize TTMDIForm::minimumSizeHint() const {
    return {kGraphWindowMinimum.Width, kGraphWindowMinimum.Height};
}

void TTMDIForm::ApplyGraphColors() {
    // The callback takes over two kinds of step and returns true for them: the chart's background,
    // and series colours; any other step gets false.
    ApplyColorAssignments(*this, kGraphColorAssignments, colors_,
                          [this](const ColorAssignment& step, QWidget* element, Color color) {
                              if (element == ct && step.Property == ColorProperty::Background) {
                                  ct->SetBackground(color);
                                  return true;
                              }
                              // A series colour step whose element names no series kind is still
                              // answered true and changes nothing.
                              if (step.Property == ColorProperty::SeriesColor) {
                                  if (const auto kind = SeriesKindTitled(step.Element)) {
                                      // The curve drawn so far changes with its scale.
                                      ct->SetSeriesColor(*kind, color);
                                      model_.Series(*kind).Recolor(color);
                                  }
                                  return true;
                              }
                              return false;
                          });
    // The captions get the readout caption ink from the scheme, apart from the assignment table.
    for (QLabel* caption : captions_) {
        SetTextColor(*caption, ToQColor(colors_.Get(kReadoutCaptionText.Ink)));
    }
}

void TTMDIForm::closeEvent(QCloseEvent* event) {
    // A graph window is only ever destroyed through the release queue.
    event->ignore();
    host_.GraphWindowCloseRequested(*this);
}

}  // namespace volt
