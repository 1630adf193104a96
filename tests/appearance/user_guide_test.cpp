// Where the user guide is found: a file beside the program, or nowhere.

#include <gtest/gtest.h>

#include <filesystem>

#include "appearance/user_guide.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

TEST(UserGuide, OnlyAFileAtItsPlaceCounts) {
    const struct {
        const char* Name;
        void (*Make)(const std::filesystem::path& dir);
        bool Found;
    } cases[] = {
        {"no folder", [](const std::filesystem::path&) {}, false},
        {"empty folder",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directories(dir / "UserGuide");
         },
         false},
        {"a folder named like the page",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directories(dir / "UserGuide" / "UserGuide.htm");
         },
         false},
        {"the page",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directories(dir / "UserGuide");
             test::WriteFile(dir / "UserGuide" / "UserGuide.htm", "<html></html>");
         },
         true},
    };
    for (const auto& c : cases) {
        test::TempDir dir;
        c.Make(dir.Path());
        const auto guide = InstalledUserGuide(dir.Path() / "");
        EXPECT_EQ(guide.has_value(), c.Found) << c.Name;
        if (guide) {
            EXPECT_TRUE(std::filesystem::equivalent(*guide, dir.File("UserGuide/UserGuide.htm")));
        }
    }
}

}  // namespace
}  // namespace volt
