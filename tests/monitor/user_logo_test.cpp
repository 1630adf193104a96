/*
 * TakeUserLogo reads the logo from a directory. When Tarvex.ini exists, a Tarvex.bmp beside it is
 * returned once and deleted, and later calls return Tarvex.ini's contents, which stay on disk.
 * Without Tarvex.ini the result is empty and a Tarvex.bmp is left untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "monitor/user_logo.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

// Turns text into bytes so results compare with EXPECT_EQ.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(UserLogo, StaleCopyIsShownOnceThenTheStoredPicture) {
    test::TempDir dir;
    test::WriteFile(dir.File("Tarvex.ini"), "stored");
    test::WriteFile(dir.File("Tarvex.bmp"), "stale");
    EXPECT_EQ(TakeUserLogo(dir.Path()), Bytes("stale"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Tarvex.bmp")));
    EXPECT_EQ(TakeUserLogo(dir.Path()), Bytes("stored"));
    EXPECT_FALSE(std::filesystem::exists(dir.File("Tarvex.bmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("Tarvex.ini")));
}

TEST(UserLogo, WithoutTheStoredPictureTheLogoStaysEmpty) {
    test::TempDir dir;
    EXPECT_TRUE(TakeUserLogo(dir.Path()).empty());
    // A copy alone is not used.
    test::WriteFile(dir.File("Tarvex.bmp"), "stale");
    EXPECT_TRUE(TakeUserLogo(dir.Path()).empty());
    EXPECT_TRUE(std::filesystem::exists(dir.File("Tarvex.bmp")));
}

}  // namespace
}  // namespace volt
