/*
 * Tests ReplaceFileContents, which writes the new bytes to a temporary beside the target and
 * renames it over the target, along with its helpers for temporary names and leftover cleanup. The
 * DiskOps interface lets a test replace the real disk with FaultyDisk, which records calls or
 * reports a full disk, or with GuessingNeighbour, which plants symbolic links at the temporary
 * names the write tries to create. The checks cover the order of syncs and the rename, what is
 * left after a failure, the permission bits kept, links at the target or temporary names, and the
 * name shape the cleanup recognises.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <regex>
#include <string>
#include <vector>

#include "common/file_replace.h"
#include "support/faulty_disk.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

// The real disk, but a hostile neighbour plants a link at the very name the next create asks
// for, as one who guessed the random name right would: once, or at every name.
class GuessingNeighbour final : public DiskOps {
  public:
    // victim is the file every planted link points at; with everyName false, only the first
    // temporary name asked for gets a link.
    GuessingNeighbour(std::filesystem::path victim, bool everyName)
        : victim_(std::move(victim)), everyName_(everyName) {}
    // Every path a link was planted at, in the order the creates asked for them.
    std::vector<std::filesystem::path> Planted;

    int CreateFile(const std::filesystem::path& path, unsigned mode) override {
        // Every call except CreateNewFile goes straight to the real POSIX operations.
        return PosixDiskOps().CreateFile(path, mode);
    }
    int CreateNewFile(const std::filesystem::path& path, unsigned mode) override {
        // The link is planted before delegating, so the real exclusive create finds the name
        // already taken.
        if (Planted.empty() || everyName_) {
            std::filesystem::create_symlink(victim_, path);
            Planted.push_back(path);
        }
        return PosixDiskOps().CreateNewFile(path, mode);
    }
    int OpenFolder(const std::filesystem::path& path) override {
        return PosixDiskOps().OpenFolder(path);
    }
    std::int64_t WriteAt(int fd, std::span<const std::uint8_t> bytes,
                         std::uint64_t offset) override {
        return PosixDiskOps().WriteAt(fd, bytes, offset);
    }
    int SyncData(int fd) override { return PosixDiskOps().SyncData(fd); }
    int SyncAll(int fd) override { return PosixDiskOps().SyncAll(fd); }
    int Close(int fd) override { return PosixDiskOps().Close(fd); }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return PosixDiskOps().Rename(from, to);
    }
    int Remove(const std::filesystem::path& path) override { return PosixDiskOps().Remove(path); }

  private:
    std::filesystem::path victim_;
    bool everyName_;
};

TEST(ReplaceFileContents, ReplacesWholeAndLeavesNoTemporary) {
    test::TempDir dir;
    const auto target = dir.File("UserColor.dat");
    test::WriteFile(target, "old contents that are longer");
    const std::vector<std::uint8_t> bytes = {1, 2, 3};
    // No value means success; a value is an error message.
    EXPECT_FALSE(ReplaceFileContents(target, bytes).has_value());
    EXPECT_EQ(test::ReadBytes(target), bytes);
    // Only the target remains, so no temporary was left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ReplaceFileContents, FailureKeepsOldFileAndReportsIt) {
    test::TempDir dir;
    const auto target = dir.File("run.CGM");
    test::WriteFile(target, "old");
    // Every temporary name taken: the write gives up after a bounded number of tries.
    test::WriteFile(dir.File("victim"), "v");
    // With everyName true, every temporary name the write tries is already taken.
    GuessingNeighbour neighbour(dir.File("victim"), true);
    const std::vector<std::uint8_t> bytes = {9};
    const auto error = ReplaceFileContents(target, bytes, neighbour);
    ASSERT_TRUE(error.has_value());
    // The error message names the target file.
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
    std::vector<std::string> calls = disk.Calls();
    // The temporary's random part, made readable.
    for (std::string& call : calls) {
        // Replaces the eight random letters and digits so the call list can be compared literally.
        call = std::regex_replace(call, std::regex(R"(run\.CGM\.[A-Za-z0-9]{8}\.tmp~)"), "TEMP");
    }
    // The new file is synced and closed before it is renamed over the target, and then the folder
    // is opened and synced so the rename itself reaches the disk; a missing step or a different
    // order breaks this equality.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"CreateNewFile(TEMP)", "SyncAll(TEMP)", "Close(TEMP)",
                                        "Rename(TEMP,run.CGM)", "OpenFolder(" + folder + ")",
                                        "SyncAll(" + folder + ")", "Close(" + folder + ")"}));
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
    // The reported error carries the system's full-disk text.
    EXPECT_NE(error->find("No space left on device"), std::string::npos) << *error;
    EXPECT_EQ(test::ReadBytes(target), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // The partly written temporary was removed after the failure.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ReplaceFileContents, KeepsThePermissionBitsOfTheOldFile) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    // These are three modes, one with group and others write bits; each must survive the
    // replacement unchanged.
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
    // For example, with the common mask 022 this is 0666 & ~022 = 0644.
    EXPECT_EQ(static_cast<unsigned>(fs::status(fresh).permissions()), 0666U & ~mask);
}

// Another user of a shared folder plants links at the names the program writes: the write
// replaces the link itself and never touches, or makes, the file it names.
TEST(ReplaceFileContents, ALinkAtTheNameIsReplacedAndWhatItNamesIsLeftAlone) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    fs::create_directory(dir.File("real"));
    const std::string secret = "the file a link points at";
    test::WriteFile(dir.File("real") / "run.CGM", secret);
    // A relative link, a link to that link, a link to a file not made yet, links that name each
    // other, and a link to a folder.
    fs::create_symlink(fs::path("real") / "run.CGM", dir.File("near.CGM"));
    fs::create_symlink(dir.File("near.CGM"), dir.File("far.CGM"));
    fs::create_symlink(fs::path("real") / "new.CGM", dir.File("dangling.CGM"));
    fs::create_symlink(dir.File("loop-b"), dir.File("loop-a"));
    fs::create_symlink(dir.File("loop-a"), dir.File("loop-b"));
    fs::create_directory_symlink(dir.File("real"), dir.File("folder.CGM"));
    // loop-a stands for both looping links; loop-b is checked after the loop.
    for (const char* link : {"near.CGM", "far.CGM", "dangling.CGM", "loop-a", "folder.CGM"}) {
        // The first four characters of the link's name become its new contents, so each replaced
        // file can be told apart.
        const std::vector<std::uint8_t> bytes(link, link + 4);
        ASSERT_FALSE(ReplaceFileContents(dir.File(link), bytes).has_value()) << link;
        // The link itself has become a regular file.
        EXPECT_FALSE(fs::is_symlink(dir.File(link))) << link;
        EXPECT_EQ(test::ReadBytes(dir.File(link)), bytes) << link;
        EXPECT_EQ(test::ReadBytes(dir.File("real") / "run.CGM"),
                  std::vector<std::uint8_t>(secret.begin(), secret.end()))
            << link;
        // The dangling link's target was never created.
        EXPECT_FALSE(fs::exists(dir.File("real") / "new.CGM")) << link;
    }
    // Replacing loop-a left its partner link as it was.
    EXPECT_TRUE(fs::is_symlink(dir.File("loop-b")));
    // Only the original file remains inside real.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("real")), {}), 1);
}

TEST(ReplaceFileContents, ALinkPlantedAtATemporaryNameRedirectsNothing) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const auto victim = dir.File("victim.txt");
    const std::string secret = "the file a link points at";
    // With false, a link sits at the fixed out.csv.tmp~ name and the real disk is used. With true,
    // the neighbour plants a link at the first random name asked for guessed.csv.
    for (const bool guessed : {false, true}) {
        SCOPED_TRACE(guessed ? "a link at the guessed random name" : "a link at NAME.tmp~");
        test::WriteFile(victim, secret);
        const auto target = dir.File(guessed ? "guessed.csv" : "out.csv");
        // Clears the previous round's link so it can be planted again.
        fs::remove(dir.File("out.csv.tmp~"));
        fs::create_symlink(victim, dir.File("out.csv.tmp~"));
        GuessingNeighbour neighbour(victim, false);
        const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
        ASSERT_FALSE(guessed ? ReplaceFileContents(target, bytes, neighbour).has_value()
                             : ReplaceFileContents(target, bytes).has_value());
        EXPECT_EQ(test::ReadBytes(victim), std::vector<std::uint8_t>(secret.begin(), secret.end()));
        EXPECT_FALSE(fs::is_symlink(target));
        EXPECT_EQ(test::ReadBytes(target), bytes);
        if (guessed) {
            // Only one name was taken, because this neighbour plants a link only at the first
            // create.
            ASSERT_EQ(neighbour.Planted.size(), 1U);
            // The planted link is left as it was: the write went to another name.
            EXPECT_TRUE(fs::is_symlink(neighbour.Planted.front()));
        }
    }
}

TEST(ReplaceFileContents, TemporariesHaveARandomNameOfTheirOwnShape) {
    // Two calls for the same path give different names, both in the target's folder and both
    // prefixed by the target's full file name.
    const std::filesystem::path first = TemporaryNameFor("/data/Values.ini");
    const std::filesystem::path second = TemporaryNameFor("/data/Values.ini");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.parent_path(), std::filesystem::path("/data"));
    EXPECT_TRUE(first.filename().string().starts_with("Values.ini."));
    EXPECT_TRUE(IsReplacementTemporary(first.filename().string())) << first;
    struct Case {
        const char* Name;
        bool Ours;
    };
    // Only NAME.XXXXXXXX.tmp~ counts, with a non-empty name and exactly eight letters or digits.
    // An empty name, seven characters, a dash, a missing dot or a missing final ~ each fail.
    for (const Case c : {Case{"run.CGM.aZ09bY18.tmp~", true}, Case{".aZ09bY18.tmp~", false},
                         Case{"run.CGM.tmp~", false}, Case{"run.CGM.aZ09bY1.tmp~", false},
                         Case{"run.CGM.aZ09-Y18.tmp~", false}, Case{"run.CGMaZ09bY18x.tmp~", false},
                         Case{"run.CGM.aZ09bY18.tmp", false}, Case{"notes.txt", false}}) {
        EXPECT_EQ(IsReplacementTemporary(c.Name), c.Ours) << c.Name;
    }
}

TEST(RemoveLeftoverTemporaries, RemovesOnlyOurOwnRegularTemporaries) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    test::WriteFile(dir.File("Values.ini.Ab12Cd34.tmp~"), "killed write");
    test::WriteFile(dir.File("Values.ini"), "kept");
    test::WriteFile(dir.File("notes.tmp~"), "the user's");
    test::WriteFile(dir.File("elsewhere.txt"), "a link's target");
    fs::create_symlink(dir.File("elsewhere.txt"), dir.File("link.Ab12Cd34.tmp~"));
    fs::create_directory(dir.File("folder.Ab12Cd34.tmp~"));
    // Only the regular file of the right shape is removed, so the count is 1. The link and the
    // folder with matching names stay, and so does the user's plain .tmp~ file.
    EXPECT_EQ(RemoveLeftoverTemporaries(dir.Path()), 1);
    EXPECT_FALSE(fs::exists(dir.File("Values.ini.Ab12Cd34.tmp~")));
    for (const char* kept : {"Values.ini", "notes.tmp~", "elsewhere.txt", "link.Ab12Cd34.tmp~",
                             "folder.Ab12Cd34.tmp~"}) {
        // symlink_status makes the link count as existing on its own, whatever it points at.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir.File(kept)))) << kept;
    }
}

}  // namespace
}  // namespace volt
