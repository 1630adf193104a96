#pragma once
// What run tracking needs of the main window: its graph windows and its readout. The window
// implements it; the refresh operations read the tracker's state (channels, selection, input
// voltages) themselves.

#include <cstdint>
#include <string_view>

#include "appearance/color_scheme.h"
#include "common/color.h"

namespace volt {

class GraphWindowOps;

// A channel button (ch0bp "1", ch1bp "2"): colour entry and bevel.
struct ChannelButtonLook {
    std::string_view Caption;
    int ColorEntry = kUnSelectedChannel;
    bool Lowered = false;

    friend bool operator==(const ChannelButtonLook&, const ChannelButtonLook&) = default;
};

// The channel buttons' captions "1" and "2", on the selected and the other channel's colour.
inline constexpr Color kChannelCaptionColor{0xFF, 0xFF, 0x00};  // yellow

// The RUN button RunBtn.
inline constexpr Color kRunOnFont{0, 0, 255};       // blue
inline constexpr Color kRunOffFont{128, 128, 128};  // grey
inline constexpr int kLiveOnPanelLeft = 128;        // px, when RUN is switched off
inline constexpr int kLiveOnPanelTop = 8;

struct RunButtonLook {
    int ColorEntry = kRunOn;
    bool Lowered = true;
    std::string_view Caption = "On";
    Color Font = kRunOnFont;
    bool HideLiveOnPanel = true;  // on: LiveOnPanel hidden; off: left as it is

    friend bool operator==(const RunButtonLook&, const RunButtonLook&) = default;
};

class MonitorView {
  public:
    virtual ~MonitorView() = default;

    // A new, empty graph window (as the toolbar's "New" makes it); owned by the main window.
    [[nodiscard]] virtual GraphWindowOps* CreateGraphWindow() = 0;
    // Destroys a window handed to the release queue.
    virtual void DestroyGraphWindow(GraphWindowOps* window) = 0;
    // The tracker has put a window into the release queue by itself: the 10-ms tick must run.
    virtual void ReleaseWaiting() = 0;
    // The active graph window, or nullptr when none is open.
    [[nodiscard]] virtual GraphWindowOps* ActiveGraphWindow() = 0;

    // Readout refreshes (live readout panel).
    virtual void ShowInputVoltage() = 0;
    virtual void ShowElapsedTime() = 0;
    virtual void ShowCells() = 0;
    virtual void ShowChannelValues() = 0;
    virtual void SetCellBarType(std::uint8_t batteryType) = 0;
    virtual void PaintChannelOutline() = 0;

    virtual void ShowChannelButtons(const ChannelButtonLook& channel1,
                                    const ChannelButtonLook& channel2) = 0;
    virtual void ShowRunButton(const RunButtonLook& look) = 0;
    // Moves LiveOnPanel to (left, top), shows it and empties its boxes lbStatus and lbBatType.
    virtual void ShowLiveOnPanel(int left, int top) = 0;
    // The channel-2 selector and status box (fm4, fm6) follow the charger's layout: hidden for a
    // single-channel charger, shown for a two-channel one.
    virtual void ShowChannel2(bool visible) = 0;
};

}  // namespace volt
