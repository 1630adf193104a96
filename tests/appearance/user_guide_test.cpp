// Where the user guide is found: a file beside the program, or nowhere.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "appearance/user_guide.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

// Each case builds a layout in a fresh temp folder. InstalledUserGuide must find only a regular
// page at UserGuide/UserGuide.htm; a folder with that name does not count.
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
        // Joining an empty component gives the folder path a trailing separator.
        const auto guide = InstalledUserGuide(dir.Path() / "");
        EXPECT_EQ(guide.has_value(), c.Found) << c.Name;
        if (guide) {
            // equivalent compares the files themselves, so a returned path spelled differently
            // still passes.
            EXPECT_TRUE(std::filesystem::equivalent(*guide, dir.File("UserGuide/UserGuide.htm")));
        }
    }
}

// The guide the build puts beside the programs: found where the program looks, with every
// picture it shows and every place its links lead to.
TEST(UserGuide, ShippedGuideHasItsPicturesAndItsLinksLeadSomewhere) {
    const char* bin = std::getenv("VOLT_BIN_DIR");
    // The build's output folder must be named in the environment, or the test stops here.
    ASSERT_NE(bin, nullptr);
    const auto guide = InstalledUserGuide(std::filesystem::path(bin) / "");
    ASSERT_TRUE(guide.has_value());
    std::ifstream in(*guide);
    std::stringstream text;
    text << in.rdbuf();
    const std::string page = text.str();

    // Named anchors are collected first so that every in-page link can be checked against them
    // afterwards.
    std::set<std::string> anchors;
    const std::regex anchor(R"re(<a name="([^"]+)")re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), anchor);
         it != std::sregex_iterator(); ++it) {
        anchors.insert((*it)[1]);
    }
    std::size_t pictures = 0;
    const std::regex picture(R"re(<img src="([^"]+)")re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), picture);
         it != std::sregex_iterator(); ++it) {
        // Each picture path is taken relative to the page's own folder.
        EXPECT_TRUE(std::filesystem::is_regular_file(guide->parent_path() / (*it)[1].str()))
            << (*it)[1];
        ++pictures;
    }
    EXPECT_GT(pictures, 0U) << "the guide shows no picture";
    const std::regex link(R"re(<a href="#([^"]+)")re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), link);
         it != std::sregex_iterator(); ++it) {
        // A set holds each name at most once, so the count is 0 or 1, and this fails only when a
        // link's target anchor is missing.
        EXPECT_EQ(anchors.count((*it)[1]), 1U) << "#" << (*it)[1];
    }
}

}  // namespace
}  // namespace volt
