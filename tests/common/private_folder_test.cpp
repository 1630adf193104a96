/*
 * Tests choosing a folder for the program's local socket. The runtime folder is used when it is
 * private; otherwise a voltaris-UID folder under the temp folder is used, made when missing and
 * refused when it exists but is not private. A folder counts only when it is a real folder, owned
 * by the given user, that nobody else may write. The table test gives folders to another user with
 * chown, so it must run as root. PeerUserId is checked on a connected socket pair.
 */
#include "common/private_folder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// The owner for folders of another user; it differs from the root user that the table test runs
// as.
constexpr std::uint32_t kNobody = 65534;

// What the folders look like before the call.
enum class Found { Missing, Private, Open, Foreign, Link };

// Builds path in the given state; Link makes a symbolic link to linkTarget instead of a folder.
void Make(const fs::path& path, Found found, const fs::path& linkTarget) {
    switch (found) {
        case Found::Missing:
            return;
        case Found::Link:
            fs::create_symlink(linkTarget, path);
            return;
        default:
            break;
    }
    fs::create_directory(path);
    // Open grants every permission bit, including write for others.
    fs::permissions(path, found == Found::Open ? fs::perms::all : fs::perms::owner_all);
    if (found == Found::Foreign) {
        // A failed ASSERT here returns only from Make, not from the test.
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
}

TEST(PrivateFolder, OnlyAFolderOfTheUsersOwnThatNobodyElseMayWriteIsUsed) {
    // Under root, uid is 0, so kNobody is always another user.
    ASSERT_EQ(::geteuid(), 0U) << "a folder of another user's needs root to make";
    const std::uint32_t uid = ::getuid();
    const struct {
        const char* what;
        bool runtimeSet;
        Found runtime;
        Found ownTemp;         // TMP/voltaris-UID
        const char* expected;  // "run", "own", or "" for none
    } cases[] = {
        {"the runtime folder", true, Found::Private, Found::Missing, "run"},
        {"no runtime folder: the own one is made", false, Found::Missing, Found::Missing, "own"},
        {"the runtime folder missing", true, Found::Missing, Found::Missing, "own"},
        {"the runtime folder open to others", true, Found::Open, Found::Missing, "own"},
        {"the runtime folder another user's", true, Found::Foreign, Found::Missing, "own"},
        {"the runtime folder a link to a private one", true, Found::Link, Found::Missing, "own"},
        {"the own one made before", false, Found::Missing, Found::Private, "own"},
        {"the own one made by another user first", false, Found::Missing, Found::Foreign, ""},
        {"the own one open to others: refused, not repaired", false, Found::Missing, Found::Open,
         ""},
        {"the own one a link to a private folder", false, Found::Missing, Found::Link, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const fs::path tmp = dir.File("tmp");
        const fs::path run = dir.File("run");
        const fs::path target = dir.File("target");
        fs::create_directory(tmp);
        Make(target, Found::Private, {});
        // Every link case points at target, which is a private folder, so a refusal there comes
        // from the link itself.
        Make(run, c.runtime, target);
        const fs::path own = tmp / ("voltaris-" + std::to_string(uid));
        Make(own, c.ownTemp, target);
        // A trailing slash on the temp path gives the same folder name.
        EXPECT_EQ(OwnTempFolder(tmp.string() + "/", uid), own.string());

        const std::optional<std::string> folder =
            PrivateSocketFolder(c.runtimeSet ? run.string() : "", tmp.string(), uid);
        const std::string expected = std::string(c.expected) == "run"   ? run.string()
                                     : std::string(c.expected) == "own" ? own.string()
                                                                        : "";
        EXPECT_EQ(folder.value_or(""), expected);
        if (folder) {
            EXPECT_TRUE(IsPrivateFolder(*folder, uid));
            // The chosen folder is not private for any other uid.
            EXPECT_FALSE(IsPrivateFolder(*folder, uid + 1));
        }
    }
}

TEST(PrivateFolder, TheOwnFolderIsPrivateWhateverTheUmaskAndTheDefaultTempIsTmp) {
    test::TempDir dir;
    // A umask of 0277 would leave only owner read on a new folder; the folder must still come out
    // as rwx for the owner alone.
    const mode_t before = ::umask(0277);
    const std::optional<std::string> folder =
        PrivateSocketFolder("", dir.Path().string(), ::getuid());
    ::umask(before);
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(fs::status(*folder).permissions(), fs::perms::owner_all);
    // An empty temp path falls back to /tmp.
    EXPECT_EQ(OwnTempFolder("", 1000), "/tmp/voltaris-1000");
}

TEST(PrivateFolder, ThePeerOfALocalSocketIsTold) {
    int pair[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    EXPECT_EQ(PeerUserId(pair[0]), ::getuid());
    ::close(pair[0]);
    ::close(pair[1]);
    // A descriptor that is not open gives nullopt.
    EXPECT_EQ(PeerUserId(-1), std::nullopt);
}

}  // namespace
}  // namespace volt
