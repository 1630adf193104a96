#include "link/port_access_message.h"

namespace volt {

std::string NoAccessMessage(std::string_view port, std::string_view group) {
    std::string text = "No access to ";
    text += port;
    text += ": add your user to the group ";
    text += group.empty() ? kSerialPortGroup : group;
    // A new group membership reaches only the programs of a new login.
    text += " and log in again";
    return text;
}

}  // namespace volt
