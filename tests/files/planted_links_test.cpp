// The data files the program writes under fixed names, in a folder that another user may share:
// a link planted at such a name is replaced by the new file, and the file it names, whether
// there or not yet, is left alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "appearance/color_scheme.h"
#include "files/limits_file.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

TEST(PlantedLinks, FixedNameFilesReplaceTheLinkAndLeaveItsTargetAlone) {
    const std::string secret = "another user's file";
    struct Case {
        const char* Name;
        bool TargetExists;
        std::function<void(const fs::path& folder)> Write;
    };
    const Case cases[] = {
        {"UserColor.dat", true,
         [](const fs::path& folder) {
             ASSERT_FALSE(SaveUserColors(ColorScheme{}, folder / kColorFileName).has_value());
         }},
        // A link to a missing file reads as no file: the defaults are written in its place.
        {"Values.ini", false,
         [](const fs::path& folder) {
             EXPECT_FALSE(LoadLimitSettings(folder).WriteError.has_value());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::TempDir dir;
        const fs::path folder = dir.File("shared");
        fs::create_directory(folder);
        const fs::path victim = dir.File("victim");
        if (c.TargetExists) {
            test::WriteFile(victim, secret);
        }
        fs::create_symlink(victim, folder / c.Name);

        c.Write(folder);

        EXPECT_FALSE(fs::is_symlink(folder / c.Name));
        EXPECT_TRUE(fs::is_regular_file(folder / c.Name));
        EXPECT_FALSE(test::ReadBytes(folder / c.Name).empty());
        if (c.TargetExists) {
            EXPECT_EQ(test::ReadBytes(victim),
                      std::vector<std::uint8_t>(secret.begin(), secret.end()));
        } else {
            EXPECT_FALSE(fs::exists(fs::symlink_status(victim)));
        }
    }
}

}  // namespace
}  // namespace volt
