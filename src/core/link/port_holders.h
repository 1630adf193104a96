#pragma once
// Whether another program has a serial port open. Most programs that read a port (a
// configurator, a serial monitor) neither lock it nor make it exclusive, so only the system's
// table of open files tells: on Linux every process's open files are links in /proc/PID/fd/.
// Processes of other users cannot be looked into and are not seen.

#include <filesystem>
#include <string>

namespace volt {

inline constexpr const char* kProcessTable = "/proc";

// True when a process other than ownPid has device (a path with no links left in it) open, as
// the links under procRoot/PID/fd/ show.
[[nodiscard]] bool HeldOpenElsewhere(const std::string& device,
                                     const std::filesystem::path& procRoot, long ownPid);

}  // namespace volt
