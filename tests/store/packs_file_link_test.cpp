// "packs.json" lies in a data folder that another user may share: a link planted at its name is
// replaced by the new file, and the file it names is left alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/packs_file.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

TEST(PacksFileLink, AWriteReplacesALinkAtTheNameAndLeavesItsTargetAlone) {
    test::TempDir dir;
    const std::string secret = "another user's file";
    test::WriteFile(dir.File("victim"), secret);
    const fs::path packsPath = dir.File(kPacksFileName);
    fs::create_symlink(dir.File("victim"), packsPath);
    PacksFile packs;
    packs.Notes["Runs/a.CGM"] = {"Blue 3S", "kept"};

    ASSERT_FALSE(WritePacksFile(packsPath, packs).has_value());

    EXPECT_FALSE(fs::is_symlink(packsPath));
    const PacksFileRead read = ReadPacksFile(packsPath);
    EXPECT_EQ(read.Is, PacksFileRead::State::Read);
    EXPECT_EQ(read.Packs, packs);
    EXPECT_EQ(test::ReadBytes(dir.File("victim")),
              std::vector<std::uint8_t>(secret.begin(), secret.end()));
}

}  // namespace
}  // namespace volt
