#pragma once
// The status boxes: a channel's status text and battery type name (lbStatus0/lbBatType0,
// lbStatus1/lbBatType1), and the pair inside LiveOnPanel (lbStatus/lbBatType) that shows a
// recorded sample under a graph cursor.

#include <cstdint>
#include <optional>
#include <string>

#include "common/battery_type_names.h"
#include "common/color.h"
#include "monitor/channel_state.h"

namespace volt {

// A channel that reports a state but has no graph window is not being recorded: its status box
// turns red so the user sees it.
inline constexpr Color kStatusNotRecorded{0xFF, 0x00, 0x00};
inline constexpr Color kStatusSilver{0xC0, 0xC0, 0xC0};

struct StatusBoxLook {
    std::string Status;                     // Windows-1252, as the names are kept
    std::string BatteryType;                // Windows-1252
    std::optional<Color> StatusBackground;  // none: the box keeps its colour

    friend bool operator==(const StatusBoxLook&, const StatusBoxLook&) = default;
};

// Both texts empty for status 0, else StatusNames[status] and the battery type's name; a status
// without a name reads as the empty text.
[[nodiscard]] StatusBoxLook StatusTexts(std::uint8_t status, std::uint8_t batteryType,
                                        const BatteryTypeNames& names);

// A channel's box, red while it reports a status other than 0 without a graph window.
[[nodiscard]] StatusBoxLook ChannelStatusBox(const ChannelState& channel,
                                             const BatteryTypeNames& names);

}  // namespace volt
