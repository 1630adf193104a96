#include "support/denied_access.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace volt::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

}  // namespace

DeniedAccess::DeniedAccess(const std::filesystem::path& device,
                           const std::vector<std::filesystem::path>& stillOpen)
    : device_(device) {
    struct stat info {};
    EXPECT_EQ(::stat(device.c_str(), &info), 0) << device;
    mode_ = info.st_mode & 07777;
    if (::geteuid() != 0) {
        EXPECT_EQ(::chmod(device.c_str(), 0), 0) << device;
        return;
    }
    for (const std::filesystem::path& path : stillOpen) {
        struct stat other {};
        EXPECT_EQ(::stat(path.c_str(), &other), 0) << path;
        given_.push_back({path, other.st_uid});
        EXPECT_EQ(::chown(path.c_str(), kNobody, static_cast<gid_t>(-1)), 0) << path;
    }
    // The group first: once the user id is not root's, the group cannot be changed.
    EXPECT_EQ(::setegid(kNoGroup), 0);
    EXPECT_EQ(::seteuid(kNobody), 0);
    asNobody_ = true;
}

DeniedAccess::~DeniedAccess() {
    if (!asNobody_) {
        EXPECT_EQ(::chmod(device_.c_str(), mode_), 0) << device_;
        return;
    }
    EXPECT_EQ(::seteuid(0), 0);
    EXPECT_EQ(::setegid(0), 0);
    for (const Owner& owner : given_) {
        // The device may be gone with the program that made it.
        static_cast<void>(::chown(owner.path.c_str(), owner.uid, static_cast<gid_t>(-1)));
    }
}

}  // namespace volt::test
