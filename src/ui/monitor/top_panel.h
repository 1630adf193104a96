#pragma once
// The top panel of the main window (gbk): logo, LINK lamp, RUN switch, channel buttons, status
// boxes, the needle gauges with their values, the time gauge, the twelve cell bars and the
// input voltage, on the paint box that draws the channel outline. LiveReadout decides every
// value, text and colour; the panel hands the looks to its widgets and reports clicks.

#include <QPixmap>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "common/battery_type_names.h"
#include "common/color.h"
#include "monitor/live_readout.h"
#include "monitor/monitor_view.h"
#include "monitor/top_panel_layout.h"

class QFrame;
class QLabel;

namespace volt {

class ColorScheme;
class Lamp;
class LevelBar;
class NeedleGauge;
class OutlineCanvas;
class RunTracker;

class TopPanel final : public QWidget {
    Q_OBJECT
  public:
    // The scheme must outlive the panel; its colours are read when something is painted or
    // applied. Value labels take the decimal separator of the user's locale.
    explicit TopPanel(const ColorScheme& colors, QWidget* parent = nullptr);

    // Channel 1's input voltage in 1/100 V.
    void ShowInputVoltage(std::int16_t inputVoltage);
    // Both status boxes and the selected channel's gauges, then SetCellBarType with its type.
    void ShowChannelValues(const RunTracker& tracker, const BatteryTypeNames& names);
    void ShowCells(const CellVoltages& cells);
    void ShowElapsedTime(std::int32_t seconds);
    void SetCellBarType(std::uint8_t batteryType);

    // A recorded sample under a graph cursor (RUN off): status and type go to LiveOnPanel.
    void ShowCursorValues(std::uint8_t status, std::uint8_t batteryType, std::int32_t voltage,
                          std::int32_t currentMilliamps, std::int32_t capacity,
                          std::int32_t temperature, const BatteryTypeNames& names);
    void ShowCursorCellBars(const CellVoltages& cells);
    void ShowCursorTime(std::int32_t seconds);

    void ShowChannelButtons(const ChannelButtonLook& channel1, const ChannelButtonLook& channel2);
    void ShowRunButton(const RunButtonLook& look);
    // Moves LiveOnPanel, shows it and empties lbStatus and lbBatType.
    void ShowLiveOnPanel(int left, int top);
    // The single-channel charger has no channel 2: fm4 and fm6 are hidden.
    void ShowChannel2(bool visible);
    // Remembers the state and has SCanvas repaint the outline.
    void PaintChannelOutline(bool runEnabled, int selectedChannel);
    // The RUN switch and the selected channel as they are, read at every drawing of the outline.
    void FollowOutlineState(std::function<std::pair<bool, int>()> state);
    // kLinkOn or kLinkOff.
    void SetLinkLamp(int colorEntry);
    void SetRxLed(Color color);
    void SetLogo(const QPixmap& logo);
    // Paints the panel's elements from the colour table, in the table's order of steps. The
    // owner calls it before the panel is first shown (the main window's FormShow), once the
    // user's colours are loaded.
    void ApplyMainColors();

    [[nodiscard]] const LiveReadout& Readout() const noexcept { return readout_; }

  Q_SIGNALS:
    void ChannelClicked(int channel);  // ch0bp -> 0, ch1bp -> 1, cLink -> 0
    void RunButtonPressed(Qt::MouseButton button, bool ctrlHeld);
    void RunButtonReleased(Qt::MouseButton button);
    void ColorDialogRequested();  // double click on SCanvas or UserLogo

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildChannelArea();
    void BuildLiveOnPanel();
    void BuildGauges();
    void BuildCells();
    void ShowGauge(std::size_t group, const GaugeReadout& readout);
    void ShowChannelGauges(const ChannelGauges& gauges);
    void ShowBars(const std::array<CellBarLook, kCellCount>& looks);
    [[nodiscard]] QColor SchemeColor(int entry) const;

    const ColorScheme& colors_;
    LiveReadout readout_;
    OutlineCanvas* canvas_ = nullptr;
    QLabel* userLogo_ = nullptr;
    Lamp* link_ = nullptr;
    QLabel* runBtn_ = nullptr;
    QLabel* ch0bp_ = nullptr;
    QLabel* ch1bp_ = nullptr;
    QFrame* fm4_ = nullptr;
    QFrame* fm6_ = nullptr;
    std::array<QLabel*, kChannelCount> statusBoxes_{};   // lbStatus0, lbStatus1
    std::array<QLabel*, kChannelCount> batteryBoxes_{};  // lbBatType0, lbBatType1
    QFrame* liveOnPanel_ = nullptr;
    QLabel* lbStatus_ = nullptr;
    QLabel* lbBatType_ = nullptr;
    std::array<NeedleGauge*, kGaugeGroups.size()> gauges_{};  // in kGaugeGroups order
    std::array<QLabel*, kGaugeGroups.size()> valueLabels_{};
    std::array<LevelBar*, kCellCount> cellBars_{};
    std::vector<QLabel*> cellGroupTexts_;  // cell numbers and scale marks, inked by the face
};

}  // namespace volt
