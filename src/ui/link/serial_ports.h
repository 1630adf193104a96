#pragma once
// The serial ports of this machine as the port search sees them: the list to probe, and the
// exclusive probe itself.

#include <QString>
#include <string>
#include <vector>

#include "link/port_operations.h"

namespace volt {

// A device path as Qt takes file names.
[[nodiscard]] QString DevicePathText(const std::string& path);

// Clears list, then the system's serial ports sorted by name (as device paths).
void ReadMachineSerialPorts(std::vector<std::string>& list);

// Appends every path in VOLTARIS_PORTS.
void AppendExtraSerialPorts(std::vector<std::string>& list);

// The device a path names, through any symbolic links, so that locks and exclusive opens refer
// to the device itself; the path unchanged when it cannot be resolved.
[[nodiscard]] std::string SerialDevicePath(const std::string& path);

// Opens the device exclusively and closes it at once. Unavailable when it is missing, or held by
// another program: open in another process of the user's (not opened at all then), another
// serial port (its lock file), an exclusive terminal (TIOCEXCL), or an flock on the device;
// Denied when this user may not open it.
[[nodiscard]] PortProbe ProbeSerialDevice(const std::string& path);

// The name of the group that may read and write the device, the one a user joins to reach it;
// empty when the device's group may not, or has no name.
[[nodiscard]] std::string DeviceAccessGroup(const std::string& path);

}  // namespace volt
