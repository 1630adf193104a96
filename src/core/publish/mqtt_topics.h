#pragma once
// Where Voltdesk publishes on the user's broker. The names are an interface other people's
// automations subscribe to; the README lists them, and a change needs a new version there.
//   voltaris/<device id>/status      "online" / "offline", retained (the last will says offline)
//   voltaris/<device id>/link        "up" / "down": the charger's link, retained
//   voltaris/<device id>/ch1/state   the live readout of channel 1, once a second, QoS 0
//   voltaris/<device id>/ch1/run     a run's start and end, QoS 1
//   voltaris/<device id>/alert       the alerts, QoS 1

#include <string>
#include <string_view>

namespace volt {

inline constexpr std::string_view kTopicPrefix = "voltaris";
inline constexpr std::string_view kOnlinePayload = "online";
inline constexpr std::string_view kOfflinePayload = "offline";
inline constexpr std::string_view kLinkUpPayload = "up";
inline constexpr std::string_view kLinkDownPayload = "down";
inline constexpr std::size_t kMaxDeviceIdLength = 64;
inline constexpr std::string_view kFallbackDeviceId = "voltdesk";

// A device id that is one topic level and one Home Assistant id: lower case letters, digits, '_'
// and '-' only. Upper case is lowered, every run of other bytes becomes one '-' (none beside a
// dash), no dash leads or trails, at most kMaxDeviceIdLength; nothing left gives kFallbackDeviceId.
[[nodiscard]] std::string SanitiseDeviceId(std::string_view wanted);

// The topics of one device id (already sanitised). Channels count from 0.
[[nodiscard]] std::string StatusTopic(std::string_view deviceId);
[[nodiscard]] std::string LinkTopic(std::string_view deviceId);
[[nodiscard]] std::string StateTopic(std::string_view deviceId, int channel);
[[nodiscard]] std::string RunTopic(std::string_view deviceId, int channel);
[[nodiscard]] std::string AlertTopic(std::string_view deviceId);

}  // namespace volt
