#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_replace.h"
#include "support/faulty_disk.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

TEST(ReplaceFileContents, ReplacesWholeAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto target = dir.File("UserColor.dat");
    test::WriteFile(target, "old contents that are longer");
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(ReplaceFileContents(target, bytes).has_value());
    EXPECT_EQ(test::ReadBytes(target), bytes);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ReplaceFileContents, FailureKeepsOldFileAndReportsIt) {
    test::TempDir dir;
    const auto target = dir.File("run.CGM");
    test::WriteFile(target, "old");
    // A directory where the temporary file should go makes the write fail.
    std::filesystem::create_directory(dir.File("run.CGM.tmp~"));
    std::filesystem::create_directory(dir.File("run.CGM.tmp~") / "x");
    const std::vector<std::uint8_t> bytes = {9};
    const auto error = ReplaceFileContents(target, bytes);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("run.CGM"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

TEST(ReplaceFileContents, SyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt) {
    test::TempDir dir;
    const auto target = dir.File("run.CGM");
    test::WriteFile(target, "old");
    test::FaultyDisk disk;
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4};
    ASSERT_FALSE(ReplaceFileContents(target, bytes, disk).has_value());
    const std::string folder = dir.Path().filename().string();
    EXPECT_EQ(disk.Calls(),
              (std::vector<std::string>{"CreateFile(run.CGM.tmp~)", "SyncAll(run.CGM.tmp~)",
                                        "Close(run.CGM.tmp~)", "Rename(run.CGM.tmp~,run.CGM)",
                                        "OpenFolder(" + folder + ")", "SyncAll(" + folder + ")",
                                        "Close(" + folder + ")"}));
    EXPECT_EQ(test::ReadBytes(target), bytes);
}

TEST(ReplaceFileContents, AFullDiskKeepsTheOldFileAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto target = dir.File("UserColor.dat");
    test::WriteFile(target, "old");
    test::FaultyDisk disk;
    disk.Full = true;
    const std::vector<std::uint8_t> bytes(100, 7);
    const auto error = ReplaceFileContents(target, bytes, disk);
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("No space left on device"), std::string::npos) << *error;
    EXPECT_EQ(test::ReadBytes(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ReplaceFileContents, KeepsThePermissionBitsOfTheOldFile) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    for (const fs::perms bits : {fs::perms::owner_read | fs::perms::owner_write,
                                 fs::perms::owner_all | fs::perms::group_read,
                                 fs::perms::owner_read | fs::perms::owner_write |
                                     fs::perms::group_write | fs::perms::others_write}) {
        const auto target = dir.File("kept.dat");
        test::WriteFile(target, "old");
        fs::permissions(target, bits, fs::perm_options::replace);
        ASSERT_FALSE(ReplaceFileContents(target, std::vector<std::uint8_t>{1}).has_value());
        EXPECT_EQ(fs::status(target).permissions(), bits);
    }
    // A new file gets what the umask leaves of rw-rw-rw-.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto fresh = dir.File("fresh.dat");
    ASSERT_FALSE(ReplaceFileContents(fresh, std::vector<std::uint8_t>{1}).has_value());
    EXPECT_EQ(static_cast<unsigned>(fs::status(fresh).permissions()), 0666U & ~mask);
}

TEST(ReplaceFileContents, WritesThroughSymbolicLinksToTheFileTheyName) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    fs::create_directory(dir.File("real"));
    test::WriteFile(dir.File("real") / "run.CGM", "old");
    // A relative link, a link to that link, and a link to a file not made yet.
    fs::create_symlink(fs::path("real") / "run.CGM", dir.File("near.CGM"));
    fs::create_symlink(dir.File("near.CGM"), dir.File("far.CGM"));
    fs::create_symlink(fs::path("real") / "new.CGM", dir.File("dangling.CGM"));
    struct Case {
        const char* Link;
        const char* Real;
    };
    for (const Case c : {Case{"near.CGM", "run.CGM"}, Case{"far.CGM", "run.CGM"},
                         Case{"dangling.CGM", "new.CGM"}}) {
        const std::vector<std::uint8_t> bytes(c.Link, c.Link + 4);
        ASSERT_FALSE(ReplaceFileContents(dir.File(c.Link), bytes).has_value()) << c.Link;
        EXPECT_TRUE(fs::is_symlink(dir.File(c.Link))) << c.Link;
        EXPECT_EQ(test::ReadBytes(dir.File("real") / c.Real), bytes) << c.Link;
    }
    // Links that name each other end nowhere: refused, nothing written.
    fs::create_symlink(dir.File("loop-b"), dir.File("loop-a"));
    fs::create_symlink(dir.File("loop-a"), dir.File("loop-b"));
    EXPECT_TRUE(ReplaceFileContents(dir.File("loop-a"), std::vector<std::uint8_t>{1}).has_value());
    EXPECT_TRUE(fs::is_symlink(dir.File("loop-a")));
}

TEST(ReadFileBytes, WholeFileOrNothing) {
    test::TempDir dir;
    test::WriteFile(dir.File("a.bin"), std::string("x\0y", 3));
    EXPECT_EQ(ReadFileBytes(dir.File("a.bin")), std::string("x\0y", 3));
    EXPECT_EQ(ReadFileBytes(dir.File("missing")), std::nullopt);
    EXPECT_EQ(ReadFileBytes(dir.Path()), std::nullopt);  // a folder
}

}  // namespace
}  // namespace volt
