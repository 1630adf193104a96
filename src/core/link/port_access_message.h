#pragma once
// The words for a serial port that this user may not open, with the remedy.

#include <string>
#include <string_view>

namespace volt {

// The group that owns serial devices on Debian and Ubuntu.
inline constexpr std::string_view kSerialPortGroup = "dialout";

// "No access to PORT: add your user to the group GROUP and log in again". An empty group (the
// device's own gives no access, or has no name) names kSerialPortGroup.
[[nodiscard]] std::string NoAccessMessage(std::string_view port, std::string_view group);

}  // namespace volt
