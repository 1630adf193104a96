#pragma once
// Which serial ports the search may open, from "Ports.ini" among the data files, for a machine
// where other devices (a flight controller, a printer, a board that resets when its port opens)
// share the serial ports with the charger:
//   [Ports]
//   Only=/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2C3-if00-port0
//   Skip=/dev/ttyACM0;/dev/ttyUSB1
// Entries are device paths or any other path that leads to the device, such as its stable name
// under /dev/serial/by-id/, separated by ';'. A port is left out when Only names ports and not
// this one, or when Skip names it. A missing file or empty keys leave every port in, as without
// the file.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace volt {

inline constexpr std::string_view kPortsFileName = "Ports.ini";

struct PortChoice {
    std::vector<std::string> Only;
    std::vector<std::string> Skip;
};

// The choice in the text of a "Ports.ini"; entries are trimmed of spaces, empty ones dropped.
[[nodiscard]] PortChoice ParsePortChoice(std::string_view iniText);

// directory / "Ports.ini"; a file that is missing or cannot be read chooses every port.
[[nodiscard]] PortChoice LoadPortChoice(const std::filesystem::path& directory);

// The device a path leads to, through any links; the path itself when it leads nowhere.
using DeviceOfPath = std::function<std::string(const std::string&)>;

// Removes from list, keeping its order, every port the choice leaves out. Two paths name the
// same port when they are equal or lead to the same device, so a by-id name in the file matches
// the device path in the list (and a link in the list matches the device in the file).
void ApplyPortChoice(std::vector<std::string>& list, const PortChoice& choice,
                     const DeviceOfPath& deviceOf);

}  // namespace volt
