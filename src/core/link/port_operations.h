#pragma once
// What the port search needs of the platform: the list of serial ports, an exclusive probe, and
// the one port the link listens on. The Qt serial port is one implementation, tests use a stub.

#include <string>
#include <vector>

namespace volt {

// What an exclusive probe found. Only Free lets the search open the port; Denied is told apart so
// that the user can be told why a port that is there is skipped.
enum class PortProbe {
    Free,         // opened and closed again
    Unavailable,  // missing, or held by another program
    Denied,       // there, but this user may not open it (permissions)
};

class PortOperations {
  public:
    virtual ~PortOperations() = default;

    // Clears list and fills it with the ports known to the system, in the order to probe them.
    virtual void ReadPortList(std::vector<std::string>& list) = 0;
    // Opens the port exclusively and closes it at once.
    [[nodiscard]] virtual PortProbe ProbePort(const std::string& port) = 0;
    // Closes the link port; closing a closed port does nothing.
    virtual void ClosePort() = 0;
    // The port the next OpenPort opens.
    virtual void SetPortName(const std::string& port) = 0;
    // Opens the named port for receiving; false leaves it closed.
    [[nodiscard]] virtual bool OpenPort() = 0;
};

}  // namespace volt
