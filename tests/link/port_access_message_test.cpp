/*
 * Checks that NoAccessMessage names the port and the group to join, using the port text exactly as
 * given, spaces included. An empty group name falls back to dialout.
 */
#include "link/port_access_message.h"

#include <gtest/gtest.h>

#include <string>

namespace volt {
namespace {

TEST(NoAccessMessage, NamesThePortAndTheGroupToJoinDialoutWhenTheDeviceNamesNone) {
    const struct {
        std::string port;
        std::string group;
        std::string text;
    } cases[] = {
        {"/dev/ttyUSB0", "",
         "No access to /dev/ttyUSB0: add your user to the group dialout and log in again"},
        {"/dev/ttyACM0", "uucp",
         "No access to /dev/ttyACM0: add your user to the group uucp and log in again"},
        {"/tmp/my charger", "dialout",
         "No access to /tmp/my charger: add your user to the group dialout and log in again"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoAccessMessage(c.port, c.group), c.text);
    }
}

}  // namespace
}  // namespace volt
