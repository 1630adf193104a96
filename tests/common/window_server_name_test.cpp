#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "common/window_server_name.h"

namespace volt {
namespace {

TEST(WindowServerName, KeepsTitlesOfDifferentUsersAndSpellingsApartWithinTheSocketLimit) {
    const std::string launcher = WindowServerName("Voltaris Install", 1000);
    EXPECT_EQ(launcher.rfind("volt-window-voltaris_install-", 0), 0U) << launcher;
    EXPECT_EQ(launcher.substr(launcher.size() - 5), "-1000");
    EXPECT_NE(launcher, WindowServerName("Voltaris Install", 1001));
    EXPECT_NE(launcher, WindowServerName("Voltaris_Install", 1000));
    EXPECT_EQ(WindowServerName("Voltaris", 0), "volt-window-voltaris-0");
    // Titles meet without regard to letter case: the monitor's "VOLTARIS" is found as "Voltaris".
    EXPECT_EQ(WindowServerName("VOLTARIS", 0), WindowServerName("Voltaris", 0));

    const std::string longA(255, 'a');
    std::string longB = longA;
    longB.back() = 'b';
    const std::string nameA = WindowServerName(longA, 4294967295U);
    EXPECT_NE(nameA, WindowServerName(longB, 4294967295U));
    EXPECT_LE(nameA.size(), 90U);  // a Unix socket path holds 107 bytes with its folder
    for (const char c : nameA + launcher) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') << c;
    }
}

}  // namespace
}  // namespace volt
