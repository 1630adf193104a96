/*
 * Builds a channel's status box from its status byte, battery type and graph window: the texts,
 * plus a background colour that flags a channel that is not being recorded.
 */
#include "monitor/status_box.h"

#include "common/status_names.h"

namespace volt {

StatusBoxLook StatusTexts(std::uint8_t status, std::uint8_t batteryType,
                          const BatteryTypeNames& names) {
    StatusBoxLook look;
    if (status == 0) {
        return look;
    }
    // A status past the end of StatusNames keeps the empty text instead of indexing outside the
    // table.
    if (status < StatusNames.size()) {
        look.Status = StatusNames[status];
    }
    look.BatteryType = names[batteryType];
    return look;
}

StatusBoxLook ChannelStatusBox(const ChannelState& channel, const BatteryTypeNames& names) {
    StatusBoxLook look = StatusTexts(channel.Status, channel.BatteryType, names);
    // Status 0 stays silver even without a window, so an idle channel is never flagged red.
    const bool notRecorded = channel.Status != 0 && channel.Graph == nullptr;
    look.StatusBackground = notRecorded ? kStatusNotRecorded : kStatusSilver;
    return look;
}

}  // namespace volt
