/*
 * Builds the main window's top strip of gauges, buttons, status boxes and cell bars, and shows
 * whatever looks its LiveReadout member works out for them. The constructor builds every widget
 * first, then calls the Show methods once to give them a starting look. Live values and cursor
 * values both pass through readout_, which turns raw numbers into looks, and then into the same
 * gauge and bar widgets. colors_ is read each time a colour entry is turned into a QColor. Mouse
 * events on the lamp, RUN label, channel labels, canvas and logo reach eventFilter, which turns
 * them into signals.
 */
#include "ui/monitor/top_panel.h"

#include <QBitmap>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>

#include "appearance/color_scheme.h"
#include "appearance/contrast.h"
#include "appearance/main_colors.h"
#include "monitor/channel_outline.h"
#include "monitor/run_tracker.h"
#include "ui/appearance/color_application.h"
#include "ui/common/qt_color.h"
#include "ui/common/qt_text.h"
#include "ui/monitor/lamp.h"
#include "ui/monitor/level_bar.h"
#include "ui/monitor/needle_gauge.h"
#include "ui/monitor/outline_canvas.h"
#include "ui/monitor/panel_parts.h"
#include "ui/monitor/readout_accessibility.h"

namespace volt {

namespace {

// Colours of the elements the scheme does not paint.
const QColor kSilver = ToQColor(kStatusSilver);

// Font sizes in pixels, given to MakeTextBox or QFont::setPixelSize for each kind of text.
constexpr int kStatusPixels = 12;
constexpr int kBatteryPixels = 11;
constexpr int kValuePixels = 13;
constexpr int kChannelPixels = 26;
constexpr int kRunPixels = 14;
constexpr int kCellNumberPixels = 8;
constexpr int kScaleMarkPixels = 8;

// Both texts are decoded from Cp1252. The status background is changed only when the look carries
// one; otherwise it keeps its last colour. The battery box's background is never touched here.
void ShowStatusBox(QLabel& status, QLabel& battery, const StatusBoxLook& look) {
    ShowReadoutText(status, Cp1252ToQString(look.Status));
    ShowReadoutText(battery, Cp1252ToQString(look.BatteryType));
    if (look.StatusBackground) {
        SetBackgroundColor(status, ToQColor(*look.StatusBackground));
    }
}

// A lowered label gets a sunken panel frame; a raised one gets no frame. The line width is set
// either way, so switching back and forth keeps the same frame thickness.
void SetBevel(QLabel& label, bool lowered) {
    label.setFrameStyle(lowered ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
    label.setLineWidth(2);
}

// The channel "buttons" are labels, so they have no clicked signal; the constructor routes their
// clicks through eventFilter. The hand cursor marks them as clickable.
QLabel* MakeChannelButton(QWidget& parent, std::string_view name, const PanelGroup& group) {
    QLabel* button = MakeTextBox(parent, name, ContentRect(group), kChannelPixels);
    SetTextColor(*button, ToQColor(kChannelCaptionColor));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// readout_ takes the default locale's decimal point when it is built. All Build calls must come
// before the Show calls at the end, because those dereference link_, runBtn_, ch0bp_, ch1bp_ and
// canvas_.
TopPanel::TopPanel(const ColorScheme& colors, QWidget* parent)
    : QWidget(parent), colors_(colors), readout_(QLocale().decimalPoint().toStdString()) {
    InstallReadoutAccessibility();
    setObjectName(NameOf(kTopStripName));
    setFixedHeight(kTopPanelHeight);
    // The panel is never narrower than the far edge of the canvas group, so the outline is not cut
    // off.
    setMinimumWidth(kCanvasGroup.Bounds.Right() + 1);

    canvas_ = new OutlineCanvas(colors_, this);
    canvas_->setObjectName(NameOf(kCanvasGroup.Name));
    PlaceAt(*canvas_, kCanvasGroup.Bounds);
    // The canvas and the logo are filtered only for double clicks, which eventFilter turns into
    // ColorDialogRequested.
    canvas_->installEventFilter(this);

    userLogo_ = new QLabel(this);
    userLogo_->setObjectName(NameOf(kLogoGroup.Name));
    // The logo is stretched to fill its bounds, whatever size the picture has.
    userLogo_->setScaledContents(true);
    PlaceAt(*userLogo_, kLogoGroup.Bounds);
    userLogo_->installEventFilter(this);

    BuildChannelArea();
    BuildGauges();
    BuildCells();
    BuildLiveOnPanel();

    SetLinkLamp(kLinkOff);
    ShowRunButton(RunButtonLook{});
    // Starting state: channel 1 is selected and lowered, channel 2 is raised, and the outline is
    // drawn with RUN enabled on channel 0.
    ShowChannelButtons({"1", kSelectChannel, true}, {"2", kUnSelectedChannel, false});
    PaintChannelOutline(true, 0);
}

// The lamp and the RUN label each sit on a silver group frame. The frames for channel 2's button
// (fm4_) and its status boxes (fm6_) are kept so that ShowChannel2 can hide them.
void TopPanel::BuildChannelArea() {
    QFrame* link = MakeGroupFrame(*this, kLinkGroup);
    SetBackgroundColor(*link, kSilver);
    link_ = new Lamp(link);
    link_->setObjectName(QStringLiteral("cLink"));
    PlaceAt(*link_, ContentRect(kLinkGroup));
    link_->installEventFilter(this);

    QFrame* run = MakeGroupFrame(*this, kRunGroup);
    SetBackgroundColor(*run, kSilver);
    runBtn_ = MakeTextBox(*run, "RunBtn", ContentRect(kRunGroup), kRunPixels);
    runBtn_->installEventFilter(this);

    // Channel 1's frame is not stored, because it is never hidden.
    ch0bp_ = MakeChannelButton(*MakeGroupFrame(*this, kChannel1Group), "ch0bp", kChannel1Group);
    fm4_ = MakeGroupFrame(*this, kChannel2Group);
    ch1bp_ = MakeChannelButton(*fm4_, "ch1bp", kChannel2Group);
    ch0bp_->installEventFilter(this);
    ch1bp_->installEventFilter(this);

    QFrame* fm5 = MakeGroupFrame(*this, kStatus1Group);
    fm6_ = MakeGroupFrame(*this, kStatus2Group);
    // Each frame is paired with its layout group, so the loop places channel n's boxes by index.
    // Object names count from 0 and accessible names count from 1: channel index 1 gives
    // "lbStatus1" and "Status 2".
    const std::array<std::pair<QFrame*, const PanelGroup*>, kChannelCount> boxes = {
        {{fm5, &kStatus1Group}, {fm6_, &kStatus2Group}}};
    for (std::size_t channel = 0; channel < boxes.size(); ++channel) {
        auto [frame, group] = boxes[channel];
        const std::string n = std::to_string(channel);
        statusBoxes_[channel] =
            MakeTextBox(*frame, "lbStatus" + n, StatusTextRect(*group), kStatusPixels);
        batteryBoxes_[channel] =
            MakeTextBox(*frame, "lbBatType" + n, BatteryTypeRect(*group), kBatteryPixels);
        statusBoxes_[channel]->setAccessibleName(QStringLiteral("Status %1").arg(channel + 1));
        batteryBoxes_[channel]->setAccessibleName(
            QStringLiteral("Battery Type %1").arg(channel + 1));
        SetBackgroundColor(*statusBoxes_[channel], kSilver);
        SetBackgroundColor(*batteryBoxes_[channel], kSilver);
    }
}

// A floating panel for cursor values. It stays hidden until ShowLiveOnPanel places it, and
// ShowCursorValues fills its two boxes.
void TopPanel::BuildLiveOnPanel() {
    liveOnPanel_ = MakeGroupFrame(*this, kLiveOnGroup);
    SetBackgroundColor(*liveOnPanel_, kSilver);
    MakeTitle(*liveOnPanel_, kLiveOnBatteryTitleIndex, kLiveOnBatteryTitle,
              kLiveOnBatteryTitleRect);
    lbStatus_ = MakeTextBox(*liveOnPanel_, "lbStatus", kLiveOnStatusRect, kStatusPixels);
    lbBatType_ = MakeTextBox(*liveOnPanel_, "lbBatType", kLiveOnBatteryRect, kBatteryPixels);
    lbStatus_->setAccessibleName(NameOf(kLiveOnGroup.Title));
    lbBatType_->setAccessibleName(NameOf(kLiveOnBatteryTitle));
    liveOnPanel_->hide();
}

// Group i uses index i in gauges_ and valueLabels_. Every group except kTimeGaugeGroup casts i to
// ValueGauge, so the order of kGaugeGroups decides which look each group starts with.
void TopPanel::BuildGauges() {
    for (std::size_t i = 0; i < kGaugeGroups.size(); ++i) {
        const GaugeGroup& g = kGaugeGroups[i];
        QFrame* frame = MakeGroupFrame(*this, g.Group);
        const Size size = g.Group.Bounds.Extent();
        gauges_[i] = new NeedleGauge(frame);
        gauges_[i]->setObjectName(NameOf(g.Gauge));
        PlaceAt(*gauges_[i], GaugeRect(size));
        gauges_[i]->SetLook(i == kTimeGaugeGroup ? readout_.TimeLook()
                                                 : readout_.Look(static_cast<ValueGauge>(i)));

        auto* panel = new QFrame(frame);
        panel->setObjectName(NameOf(g.ValuePanel));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        const Rect panelRect = ValuePanelRect(size);
        PlaceAt(*panel, panelRect);
        // Inside the panel's sunken frame, so that all six boxes show the same frame whether
        // their label fills its background (five) or lets the panel show through (the time).
        const int edge = panel->frameWidth();
        // The label is the panel shrunk by the frame width on every side, in the panel's own
        // coordinates. For example, a 60x20 panel with a 2-pixel frame gets its label at (2,2)
        // with size 56x16.
        valueLabels_[i] = MakeTextBox(
            *panel, g.Label, {edge, edge, panelRect.Width - 2 * edge, panelRect.Height - 2 * edge},
            kValuePixels);
        // The gauge and its value label share the group title, so a screen reader announces both
        // under the same name.
        gauges_[i]->setAccessibleName(NameOf(g.Group.Title));
        valueLabels_[i]->setAccessibleName(NameOf(g.Group.Title));
    }
}

// Cell numbers count from 1 and use a small condensed font. Numbers and scale marks are collected
// in cellGroupTexts_ so that ApplyMainColors can ink them all together. The last step gives the
// bars readout_'s current looks before any sample arrives.
void TopPanel::BuildCells() {
    QFrame* frame = MakeGroupFrame(*this, kCellGroup);
    QFont small = font();
    small.setPixelSize(kCellNumberPixels);
    small.setStretch(QFont::Condensed);
    for (std::size_t i = 0; i < kCellCount; ++i) {
        cellBars_[i] = new LevelBar(frame);
        cellBars_[i]->setObjectName(QStringLiteral("ggCell%1").arg(i + 1));
        PlaceAt(*cellBars_[i], CellBarRect(i));
        cellBars_[i]->setAccessibleName(QStringLiteral("Cell %1").arg(i + 1));
        auto* number = new QLabel(QString::number(i + 1), frame);
        number->setFont(small);
        number->setAlignment(Qt::AlignCenter);
        PlaceAt(*number, CellNumberRect(i));
        cellGroupTexts_.push_back(number);
    }
    QFont marks = font();
    marks.setPixelSize(kScaleMarkPixels);
    for (const ScaleMark& mark : kCellScaleMarks) {
        auto* text = new QLabel(NameOf(mark.Text), frame);
        text->setFont(marks);
        text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PlaceAt(*text, mark.Bounds);
        cellGroupTexts_.push_back(text);
    }
    ShowBars(readout_.CellLooks());
}

// The scheme is read on every call, so a changed entry shows up the next time a look is applied.
QColor TopPanel::SchemeColor(int entry) const {
    return ToQColor(colors_.Get(entry));
}

// The label's text also becomes the gauge's accessible value, so what is seen and what is read
// aloud match.
void TopPanel::ShowGauge(std::size_t group, const GaugeReadout& readout) {
    gauges_[group]->SetLook(readout.Gauge);
    const QString text = QString::fromStdString(readout.Label);
    ShowReadoutText(*valueLabels_[group], text);
    SetReadoutValue(*gauges_[group], text);
}

// Looks go to gauge groups by position, starting at group 0.
void TopPanel::ShowChannelGauges(const ChannelGauges& gauges) {
    for (std::size_t i = 0; i < gauges.size(); ++i) {
        ShowGauge(i, gauges[i]);
    }
}

// Each bar's tooltip value, with " V" appended, becomes its accessible value: a tooltip of "3.85"
// reads as "3.85 V".
void TopPanel::ShowBars(const std::array<CellBarLook, kCellCount>& looks) {
    for (std::size_t i = 0; i < kCellCount; ++i) {
        cellBars_[i]->SetLook(looks[i]);
        SetReadoutValue(*cellBars_[i],
                        QString::fromStdString(looks[i].Tooltip) + QStringLiteral(" V"));
    }
}

// The input-voltage group is found by casting the ValueGauge value to an index, the same mapping
// BuildGauges uses.
void TopPanel::ShowInputVoltage(std::int16_t inputVoltage) {
    ShowGauge(static_cast<std::size_t>(ValueGauge::InputVoltage),
              readout_.InputVoltage(inputVoltage));
}

// Every channel's status box is updated, but only the selected channel's gauges are. The selected
// channel's battery type then goes through SetCellBarType.
void TopPanel::ShowChannelValues(const RunTracker& tracker, const BatteryTypeNames& names) {
    const ChannelValuesLook look = readout_.ChannelValues(tracker, names);
    for (std::size_t channel = 0; channel < look.StatusBoxes.size(); ++channel) {
        ShowStatusBox(*statusBoxes_[channel], *batteryBoxes_[channel], look.StatusBoxes[channel]);
    }
    ShowChannelGauges(look.Gauges);
    SetCellBarType(tracker.Channel(tracker.SelectedChannel()).BatteryType);
}

void TopPanel::ShowCells(const CellVoltages& cells) {
    ShowBars(readout_.Cells(cells));
}

void TopPanel::ShowElapsedTime(std::int32_t seconds) {
    ShowGauge(kTimeGaugeGroup, readout_.ElapsedTime(seconds));
}

// readout_ decides whether the new type changes the bar looks. The bars are repainted only when it
// returns true.
void TopPanel::SetCellBarType(std::uint8_t batteryType) {
    if (readout_.SetCellBarType(batteryType)) {
        ShowBars(readout_.CellLooks());
    }
}

// A recorded sample takes the same route through readout_ as live values. Its status goes to the
// LiveOnPanel boxes instead of the per-channel boxes, while the gauges and bars are the same ones
// the live values use.
void TopPanel::ShowCursorValues(std::uint8_t status, std::uint8_t batteryType, std::int32_t voltage,
                                std::int32_t currentMilliamps, std::int32_t capacity,
                                std::int32_t temperature, const BatteryTypeNames& names) {
    const CursorValuesLook look = readout_.CursorValues(
        status, batteryType, voltage, currentMilliamps, capacity, temperature, names);
    ShowStatusBox(*lbStatus_, *lbBatType_, look.Status);
    ShowChannelGauges(look.Gauges);
    SetCellBarType(batteryType);
}

// The cursor's cell voltages reuse the live path, so they land on the same bars.
void TopPanel::ShowCursorCellBars(const CellVoltages& cells) {
    ShowCells(cells);
}

// The cursor's time reuses the live time gauge.
void TopPanel::ShowCursorTime(std::int32_t seconds) {
    ShowElapsedTime(seconds);
}

// channel1 styles ch0bp_ and channel2 styles ch1bp_. Each gets its caption, a background from the
// scheme entry, and a bevel.
void TopPanel::ShowChannelButtons(const ChannelButtonLook& channel1,
                                  const ChannelButtonLook& channel2) {
    const std::array<std::pair<QLabel*, const ChannelButtonLook*>, 2> buttons = {
        {{ch0bp_, &channel1}, {ch1bp_, &channel2}}};
    for (auto [button, look] : buttons) {
        button->setText(NameOf(look->Caption));
        SetBackgroundColor(*button, SchemeColor(look->ColorEntry));
        SetBevel(*button, look->Lowered);
    }
}

// This can hide LiveOnPanel when the look asks for it, but it never shows it; only ShowLiveOnPanel
// does that.
void TopPanel::ShowRunButton(const RunButtonLook& look) {
    runBtn_->setText(NameOf(look.Caption));
    SetBackgroundColor(*runBtn_, SchemeColor(look.ColorEntry));
    SetTextColor(*runBtn_, ToQColor(look.Font));
    SetBevel(*runBtn_, look.Lowered);
    if (look.HideLiveOnPanel) {
        liveOnPanel_->hide();
    }
}

// raise() keeps the panel above the sibling frames it overlaps. Both boxes are emptied so old
// cursor values do not show before ShowCursorValues fills them.
void TopPanel::ShowLiveOnPanel(int left, int top) {
    liveOnPanel_->move(left, top);
    liveOnPanel_->raise();
    liveOnPanel_->show();
    lbStatus_->clear();
    lbBatType_->clear();
}

// Channel 2's button frame and status frame are always hidden or shown together.
void TopPanel::ShowChannel2(bool visible) {
    fm4_->setVisible(visible);
    fm6_->setVisible(visible);
}

// The lambda takes ownership of state. The canvas calls it at each drawing, so anything state
// captures must stay valid for as long as the canvas does.
void TopPanel::FollowOutlineState(std::function<std::pair<bool, int>()> state) {
    canvas_->SetSource([state = std::move(state)] {
        const auto [runEnabled, selectedChannel] = state();
        return ChannelOutline(runEnabled, selectedChannel);
    });
}

// A fixed outline, in contrast to FollowOutlineState's outline that is read on every draw.
void TopPanel::PaintChannelOutline(bool runEnabled, int selectedChannel) {
    canvas_->SetOutline(ChannelOutline(runEnabled, selectedChannel));
}

// colorEntry is an index into the scheme, looked up when the call is made.
void TopPanel::SetLinkLamp(int colorEntry) {
    link_->SetLampColor(SchemeColor(colorEntry));
}

void TopPanel::SetRxLed(Color color) {
    link_->SetRxColor(ToQColor(color));
}

// The mask is set on a copy, so the caller's pixmap stays as it was. A null pixmap is passed on as
// it is.
void TopPanel::SetLogo(const QPixmap& logo) {
    QPixmap picture = logo;
    // A bitmap has no alpha: the colour of its bottom-left pixel is the see-through one.
    if (!picture.isNull() && !picture.hasAlphaChannel()) {
        const QImage image = picture.toImage();
        // The bottom-left pixel is at column 0 and row height - 1.
        picture.setMask(picture.createMaskFromColor(image.pixelColor(0, image.height() - 1)));
    }
    userLogo_->setPixmap(picture);
}

// The callback handles two kinds of step itself and returns true for them; it returns false for
// every other step. A GaugeFace step returns true even when its element is not a NeedleGauge, so
// nothing is painted for it then.
void TopPanel::ApplyMainColors() {
    ApplyColorAssignments(*this, kMainColorAssignments, colors_,
                          [](const ColorAssignment& step, QWidget* element, Color color) {
                              if (auto* bar = qobject_cast<LevelBar*>(element);
                                  bar != nullptr && step.Property == ColorProperty::Background) {
                                  bar->SetBackgroundColor(ToQColor(color));
                                  return true;
                              }
                              if (step.Property == ColorProperty::GaugeFace) {
                                  if (auto* gauge = qobject_cast<NeedleGauge*>(element)) {
                                      gauge->SetFaceColor(ToQColor(color));
                                  }
                                  return true;
                              }
                              return false;
                          });
    // The cell group's numbers stand on its frame, whatever colour the user gave it.
    if (const auto face = BackgroundEntryOf(kMainColorAssignments, kCellGroup.Name)) {
        // One ink, chosen by ReadableInkOn from the frame's scheme colour, goes to every cell
        // number and scale mark. When the table has no background entry for the cell group, they
        // keep their current colour.
        const QColor ink = ToQColor(ReadableInkOn(colors_.Get(*face)));
        for (QLabel* text : cellGroupTexts_) {
            SetTextColor(*text, ink);
        }
    }
}

// Only press, release and double-click events are handled here; every other event goes to
// QWidget's filter.
bool TopPanel::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick) {
        return QWidget::eventFilter(watched, event);
    }
    // The cast holds because only the three mouse event types get this far.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (watched == runBtn_) {
        // A double click is a second press of the button, as far as the switch is concerned.
        if (type == QEvent::MouseButtonRelease) {
            Q_EMIT RunButtonReleased(mouse->button());
        } else {
            Q_EMIT RunButtonPressed(mouse->button(),
                                    mouse->modifiers().testFlag(Qt::ControlModifier));
        }
        return true;
    }
    if ((watched == canvas_ || watched == userLogo_) && type == QEvent::MouseButtonDblClick) {
        Q_EMIT ColorDialogRequested();
        return true;
    }
    // For a watched object that is not a widget, widget is null and click stays false.
    auto* widget = qobject_cast<QWidget*>(watched);
    // A click is a left-button release inside the widget, so pressing and then dragging off the
    // button does not count.
    const bool click = type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
                       widget != nullptr && widget->rect().contains(mouse->position().toPoint());
    // All three mouse event types are swallowed for these widgets. The link lamp reports channel
    // 0, the same as ch0bp.
    if (watched == ch0bp_ || watched == ch1bp_ || watched == link_) {
        if (click) {
            Q_EMIT ChannelClicked(watched == ch1bp_ ? 1 : 0);
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace volt
