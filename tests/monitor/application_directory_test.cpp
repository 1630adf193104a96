/*
 * Tests the choice of folders for the program's data files. The user folder comes from the data
 * home or the home, and the shared copy sits beside the bin folder. Seeding copies the shared
 * files a user folder lacks. Settling and choosing decide between the program's own folder and the
 * user's, and the lookups say where a data file or the guide is found. Each case builds its tree
 * in a temporary folder, so the derived paths land inside it.
 */
#include "monitor/application_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;
using Paths = std::vector<fs::path>;

// Reads a whole file as a string so its content can be compared.
std::string Text(const fs::path& path) {
    const std::vector<std::uint8_t> bytes = test::ReadBytes(path);
    return {bytes.begin(), bytes.end()};
}

// An absolute data home gets Voltaris/ appended, with no doubled slash. An unset, empty or
// relative data home falls back to the home plus .local/share/Voltaris/. An unset, empty or
// relative home gives no folder at all.
TEST(UserDataFolder, FollowsTheDataHomeThenTheHomeAndTakesOnlyAbsolutePaths) {
    const std::optional<std::string_view> unset;
    const struct {
        const char* name;
        std::optional<std::string_view> xdgDataHome;
        std::optional<std::string_view> home;
        std::optional<fs::path> folder;
    } cases[] = {
        {"data home", "/x/data", "/home/ann", "/x/data/Voltaris/"},
        {"data home with a slash", "/x/data/", "/home/ann", "/x/data/Voltaris/"},
        {"no data home", unset, "/home/ann", "/home/ann/.local/share/Voltaris/"},
        {"empty data home", "", "/home/ann", "/home/ann/.local/share/Voltaris/"},
        {"relative data home", "data", "/home/ann", "/home/ann/.local/share/Voltaris/"},
        {"nothing", unset, unset, std::nullopt},
        {"relative home", unset, "ann", std::nullopt},
        {"empty home", "", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UserDataFolder(c.xdgDataHome, c.home), c.folder) << c.name;
    }
}

// The bin folder's parent plus share/voltaris/, with or without a trailing slash on the input.
// Unlike the user folder, the name is lowercase.
TEST(SharedDataFolder, IsShareVoltarisBesideTheProgramsBinFolder) {
    EXPECT_EQ(SharedDataFolder("/usr/bin/"), fs::path("/usr/share/voltaris/"));
    EXPECT_EQ(SharedDataFolder("/usr/bin"), fs::path("/usr/share/voltaris/"));
    EXPECT_EQ(SharedDataFolder("/tmp/root/opt/v/bin/"),
              fs::path("/tmp/root/opt/v/share/voltaris/"));
}

// The shared copy a package installs: the colour file, a file in a folder of its own and the
// guide.
struct SharedCopy {
    // The shared tree holds a top-level file, a file in a subfolder and the guide folder that
    // seeding must leave out.
    SharedCopy() {
        fs::create_directories(shared / "UserGuide");
        fs::create_directories(shared / "Logos");
        test::WriteFile(shared / "UserColor.dat", "shipped colours");
        test::WriteFile(shared / "Logos" / "logo.bmp", "picture");
        test::WriteFile(shared / "UserGuide" / "UserGuide.htm", "guide");
        test::WriteFile(shared / "UserGuide" / "link.png", "picture");
    }
    test::TempDir dir;
    // Laid out so that a bin of usr/bin resolves to this shared copy and a home of home resolves
    // to this user folder. The user folder itself is not created here.
    fs::path shared = dir.File("usr/share/voltaris");
    fs::path folder = dir.File("home/.local/share/Voltaris");
};

TEST(SeedDataFolder, MakesTheFolderAndCopiesEveryFileItLacksNeverOneItHasNorTheGuide) {
    SharedCopy copy;
    // The first seed creates the folder and lists copies relative to the shared root, skipping
    // UserGuide entirely.
    SeedResult first = SeedDataFolder(copy.shared, copy.folder);
    EXPECT_FALSE(first.Error) << first.Error.message();
    EXPECT_EQ(first.Copied, (Paths{"Logos/logo.bmp", "UserColor.dat"}));
    EXPECT_EQ(Text(copy.folder / "Logos" / "logo.bmp"), "picture");
    EXPECT_FALSE(fs::exists(copy.folder / "UserGuide"));

    // The user changed the colours, dropped the picture and wrote files of his own.
    test::WriteFile(copy.folder / "UserColor.dat", "my colours");
    fs::remove(copy.folder / "Logos" / "logo.bmp");
    test::WriteFile(copy.folder / "Values.ini", "[Voltage]");
    // A dangling link under a name the shared copy later gains must stay a link. Only the removed
    // picture is copied back, and the user's own files are left as they are.
    fs::create_symlink(copy.dir.File("nowhere"), copy.folder / "Logos" / "logo.bmp.tmp");
    test::WriteFile(copy.shared / "Logos" / "logo.bmp.tmp", "shipped later");
    SeedResult again = SeedDataFolder(copy.shared, copy.folder);
    EXPECT_FALSE(again.Error) << again.Error.message();
    EXPECT_EQ(again.Copied, (Paths{"Logos/logo.bmp"}));
    EXPECT_EQ(Text(copy.folder / "UserColor.dat"), "my colours");
    EXPECT_EQ(Text(copy.folder / "Values.ini"), "[Voltage]");
    EXPECT_TRUE(fs::is_symlink(copy.folder / "Logos" / "logo.bmp.tmp"));

    // Once every file exists, a further seed copies nothing.
    EXPECT_TRUE(SeedDataFolder(copy.shared, copy.folder).Copied.empty());
}

TEST(SeedDataFolder, WithoutASharedCopyTheFolderIsStillMadeAndTheFailureSaid) {
    test::TempDir dir;
    // Even with the shared copy missing, the target folder is made while Error reports the
    // failure.
    const SeedResult result = SeedDataFolder(dir.File("absent"), dir.File("Voltaris"));
    EXPECT_TRUE(result.Error);
    EXPECT_TRUE(result.Copied.empty());
    EXPECT_TRUE(fs::is_directory(dir.File("Voltaris")));
}

// The program folder is kept only when the colour file sits beside the program and the folder is
// writable, or when there is no home. Every other case settles in the seeded user folder, which
// lacks the guide.
TEST(SettleApplicationDirectory, APortableFolderKeepsItsFilesAnInstalledOneGoesToTheUsersFolder) {
    enum class Where { Program, User };
    const struct {
        const char* name;
        bool colourFileBesideProgram;
        bool writable;
        bool home;
        Where where;
    } cases[] = {
        {"build tree or portable folder", true, true, true, Where::Program},
        {"data files in a folder the user may not write", true, false, true, Where::User},
        {"installed, bin writable (root)", false, true, true, Where::User},
        {"installed", false, false, true, Where::User},
        {"installed, no home at all", false, false, false, Where::Program},
    };
    for (const auto& c : cases) {
        SharedCopy copy;
        const fs::path bin = copy.dir.File("usr/bin");
        fs::create_directories(bin);
        if (c.colourFileBesideProgram) {
            test::WriteFile(bin / "UserColor.dat", "portable colours");
        }
        const std::string home = copy.dir.File("home").string();
        const fs::path settled = SettleApplicationDirectory(
            bin, c.writable, std::nullopt,
            c.home ? std::optional<std::string_view>(home) : std::nullopt);
        if (c.where == Where::Program) {
            // Appending an empty path adds the trailing separator the result is compared with.
            EXPECT_EQ(settled, bin / "") << c.name;
            EXPECT_FALSE(fs::exists(copy.folder)) << c.name;
        } else {
            EXPECT_EQ(settled, copy.folder / "") << c.name;
            EXPECT_EQ(Text(settled / "UserColor.dat"), "shipped colours") << c.name;
            EXPECT_FALSE(fs::exists(settled / "UserGuide")) << c.name;
        }
    }
}

// Same decision as settling, but nothing is written. The shared copy is named whenever the
// portable case does not apply, even when no home leaves the program folder in use.
TEST(ChooseDataFolders, NamesTheSharedCopyBesideAnInstalledProgramAndWritesNothing) {
    const struct {
        const char* name;
        bool colourFileBesideProgram;
        bool writable;
        bool home;
        bool userFolder;  // else the program's
        bool shared;
    } cases[] = {
        {"build tree or portable folder", true, true, true, false, false},
        {"data files in a folder the user may not write", true, false, true, true, true},
        {"installed", false, false, true, true, true},
        {"installed, no home at all", false, false, false, false, true},
    };
    for (const auto& c : cases) {
        SharedCopy copy;
        const fs::path bin = copy.dir.File("usr/bin");
        fs::create_directories(bin);
        if (c.colourFileBesideProgram) {
            test::WriteFile(bin / "UserColor.dat", "portable colours");
        }
        const std::string home = copy.dir.File("home").string();
        const DataFolders folders =
            ChooseDataFolders(bin, c.writable, std::nullopt,
                              c.home ? std::optional<std::string_view>(home) : std::nullopt);
        EXPECT_EQ(folders.Application, c.userFolder ? copy.folder / "" : bin / "") << c.name;
        EXPECT_EQ(folders.Shared,
                  c.shared ? std::optional<fs::path>(copy.shared / "") : std::nullopt)
            << c.name;
        EXPECT_FALSE(fs::exists(copy.dir.File("home"))) << c.name;
    }
}

// A program that only reads a data file (volttool) takes the user's own, else the shipped one.
TEST(FindDataFile, TheUsersFolderFirstThenTheSharedCopy) {
    SharedCopy copy;
    const DataFolders installed{copy.folder / "", copy.shared / ""};
    // The user folder does not exist yet, so the shipped file is found. Once the user writes their
    // own, it wins.
    EXPECT_EQ(FindDataFile(installed, "UserColor.dat"), copy.shared / "UserColor.dat");

    fs::create_directories(copy.folder);
    test::WriteFile(copy.folder / "UserColor.dat", "my colours");
    EXPECT_EQ(FindDataFile(installed, "UserColor.dat"), copy.folder / "UserColor.dat");

    // A name in neither place gives nothing. A folder under the name is passed over for the shared
    // file, and without a shared copy there is nothing to fall back on.
    EXPECT_EQ(FindDataFile(installed, "Values.ini"), std::nullopt);
    // A folder of the name is no file; a portable folder has no shared copy to fall back on.
    fs::create_directories(copy.folder / "Values.ini");
    test::WriteFile(copy.shared / "Values.ini", "[Voltage]");
    EXPECT_EQ(FindDataFile(installed, "Values.ini"), copy.shared / "Values.ini");
    EXPECT_EQ(FindDataFile(DataFolders{copy.folder / "", std::nullopt}, "Values.ini"),
              std::nullopt);
}

// The shared guide wins over one in the user folder. Only when the shared copy has no guide, or
// there is no shared copy, is the folder's own used. With neither, nothing is found.
TEST(FindUserGuide, TheSharedCopysGuideComesBeforeAnOlderCopyInTheUsersFolder) {
    SharedCopy copy;
    // A guide seeded by an earlier version of the package.
    fs::create_directories(copy.folder / "UserGuide");
    test::WriteFile(copy.folder / "UserGuide" / "UserGuide.htm", "old guide");
    const DataFolders installed{copy.folder / "", copy.shared / ""};
    ASSERT_TRUE(FindUserGuide(installed));
    EXPECT_EQ(Text(*FindUserGuide(installed)), "guide");

    // A shared copy without a guide, and a portable folder: the folder's own.
    fs::remove_all(copy.shared / "UserGuide");
    ASSERT_TRUE(FindUserGuide(installed));
    EXPECT_EQ(Text(*FindUserGuide(installed)), "old guide");
    const DataFolders portable{copy.folder / "", std::nullopt};
    ASSERT_TRUE(FindUserGuide(portable));
    EXPECT_EQ(Text(*FindUserGuide(portable)), "old guide");

    fs::remove_all(copy.folder / "UserGuide");
    EXPECT_EQ(FindUserGuide(installed), std::nullopt);
}

}  // namespace
}  // namespace volt
