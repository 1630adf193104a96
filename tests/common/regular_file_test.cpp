// Data files are read only when they are regular files, without ever blocking, and never beyond
// the bound the caller gives.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "common/regular_file.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// A listening socket bound at the path, closed with the object.
class BoundSocket {
  public:
    explicit BoundSocket(const fs::path& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than sun_path holds, so the name stays null-terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    }
    ~BoundSocket() { ::close(fd_); }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;

  private:
    int fd_;
};

TEST(ReadRegularFile, ReadsOnlyRegularFilesAndNeverBlocks) {
    test::TempDir dir;
    // The embedded zero byte checks that the read returns binary content whole.
    test::WriteFile(dir.File("regular"), std::string("x\0y", 3));
    fs::create_symlink(dir.File("regular"), dir.File("link-to-regular"));
    ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);  // no writer: an open would wait
    fs::create_directory(dir.File("folder"));
    const BoundSocket socket(dir.File("socket"));
    fs::create_symlink("/dev/zero", dir.File("link-to-device"));  // never ends
    struct Case {
        const char* Name;
        std::optional<std::string> Expected;
    };
    for (const Case& c :
         {Case{"regular", std::string("x\0y", 3)}, Case{"link-to-regular", std::string("x\0y", 3)},
          Case{"missing", std::nullopt}, Case{"fifo", std::nullopt}, Case{"folder", std::nullopt},
          Case{"socket", std::nullopt}, Case{"link-to-device", std::nullopt}}) {
        // Every kind of path that is not a regular file gives nullopt, including a link to a
        // device; a link to a regular file is read through.
        EXPECT_EQ(ReadRegularFile(dir.File(c.Name), 1000), c.Expected) << c.Name;
    }
}

TEST(ReadRegularFile, StopsAtTheBoundOfAHugeSparseFile) {
    test::TempDir dir;
    const fs::path huge = dir.File("huge");
    test::WriteFile(huge, "head");
    fs::resize_file(huge, 2ULL << 30U);  // 2 GiB, of which only the first bytes are on disk
    const std::optional<std::string> start = ReadRegularFile(huge, 100000);
    ASSERT_TRUE(start.has_value());
    // The read stops at exactly the bound, not at the file's 2 GiB size.
    EXPECT_EQ(start->size(), 100000U);
    EXPECT_EQ(start->substr(0, 4), "head");
    const std::optional<RegularFile> file = RegularFile::Open(huge);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Read(4), "head");
    // Each Read starts at the beginning of the file, so this one returns the head again plus two
    // zero bytes from the sparse hole.
    EXPECT_EQ(file->Read(6), std::string("head\0\0", 6));
}

TEST(RegularFile, AnExclusiveLockIsHeldUntilTheHolderCloses) {
    test::TempDir dir;
    test::WriteFile(dir.File("CH1.journal"), "VOLTJRN1");
    std::optional<RegularFile> holder = RegularFile::Open(dir.File("CH1.journal"));
    const std::optional<RegularFile> other = RegularFile::Open(dir.File("CH1.journal"));
    ASSERT_TRUE(holder && other);
    EXPECT_TRUE(holder->TryLock());
    // A second open of the same file cannot take the lock while the first one holds it.
    EXPECT_FALSE(other->TryLock());
    holder.reset();
    // Resetting the holder closes it, which frees the lock.
    EXPECT_TRUE(other->TryLock());
}

}  // namespace
}  // namespace volt
