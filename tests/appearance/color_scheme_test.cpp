/*
 * Tests loading and saving the colour table against files in a temporary folder. Each test fills a
 * ColorScheme with known words, writes or reads a UserColor.dat file, then compares the table byte
 * by byte through ToBytes. Loading replaces only as many leading bytes as the file holds, at most
 * 160, and keeps the rest. A missing file or a folder leaves the table as it was and makes
 * LoadUserColors return false. Saving writes four bytes per entry, a refused write returns an
 * error and the old file is left in place, and the last test checks the colour file shipped beside
 * the built program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "appearance/color_scheme.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

// Entry k holds 0x00AAAAAA + k: every byte differs from the bytes of the test files.
void FillScheme(ColorScheme& scheme) {
    // Entry k gets 0x00AAAAAA + k, so entry 1 is 0x00AAAAAB and entry 40 is 0x00AAAAD2. Every
    // entry therefore has its own word with a zero top byte, and the forty-byte test checks
    // entries 11 to 40 against exactly this word.
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        scheme.Set(entry, Color::FromBgrWord(0x00AAAAAAu + static_cast<std::uint32_t>(entry)));
    }
}

// Byte i of the file is 0x10 + i mod 0x40, so the bytes run 0x10 to 0x4F and then repeat; byte 65,
// for example, is 0x11.
std::string FileOf(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(0x10 + i % 0x40);
    }
    return bytes;
}

// ColorLabel takes a 1-based entry. Entry 30 reads "Time Text", entries 31 to 40 run from t2 to
// t11, and entry 41, one past the table, gives an empty label.
TEST(ColorScheme, LabelsOfTheDialog) {
    EXPECT_EQ(ColorLabel(1), "IndividualVoltage");
    EXPECT_EQ(ColorLabel(kGuageArea), "GuageArea");
    EXPECT_EQ(ColorLabel(kLinkOn), "LinkOn");
    EXPECT_EQ(ColorLabel(kUnSelectedChannel), "UnSelectedChannel");
    EXPECT_EQ(ColorLabel(kCellIdFont), "CELLIDFont");
    EXPECT_EQ(ColorLabel(30), "Time Text");
    EXPECT_EQ(ColorLabel(31), "t2");
    EXPECT_EQ(ColorLabel(40), "t11");
    EXPECT_EQ(ColorLabel(41), "");
}

// A short file replaces its prefix even in the middle of an entry: 41 bytes change entries 1 to 10
// and only the first byte of entry 11. A 200-byte file is read for 160 bytes only. An empty file
// replaces nothing, yet LoadUserColors still returns true.
TEST(ColorScheme, FileLengthDecidesWhatIsReplaced) {
    const struct {
        std::size_t Length;
        std::size_t BytesReplaced;
    } cases[] = {{40, 40}, {41, 41}, {160, 160}, {200, 160}, {0, 0}};
    for (const auto& c : cases) {
        test::TempDir dir;
        const auto path = dir.File("UserColor.dat");
        const std::string file = FileOf(c.Length);
        test::WriteFile(path, file);
        ColorScheme scheme;
        FillScheme(scheme);
        const ColorFileImage before = scheme.ToBytes();
        EXPECT_TRUE(LoadUserColors(scheme, path));
        const ColorFileImage after = scheme.ToBytes();
        for (std::size_t i = 0; i < kColorFileBytes; ++i) {
            const std::uint8_t expected =
                i < c.BytesReplaced ? static_cast<std::uint8_t>(file[i]) : before[i];
            // ASSERT_EQ leaves the whole test at the first wrong byte, so one bad case does not
            // report up to 160 failures.
            ASSERT_EQ(after[i], expected) << "length " << c.Length << " byte " << i;
        }
    }
}

// Forty bytes of 0x01 cover exactly ten four-byte entries. Entries 1 to 10 become 0x01010101, top
// byte included, and entries 11 to 40 keep their fill words.
TEST(ColorScheme, FortyBytesChangeEntriesOneToTenOnly) {
    test::TempDir dir;
    test::WriteFile(dir.File("c.dat"), std::string(40, '\x01'));
    ColorScheme scheme;
    FillScheme(scheme);
    ASSERT_TRUE(LoadUserColors(scheme, dir.File("c.dat")));
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        EXPECT_EQ(scheme.Word(entry), entry <= 10 ? 0x01010101u : 0x00AAAAAAu + entry) << entry;
    }
}

// A new table reads black, and a failed load must leave it black. After the refill, loading a
// directory must leave the fill word in place rather than zeroing the table.
TEST(ColorScheme, MissingOrUnreadableFileLeavesTheTable) {
    test::TempDir dir;
    ColorScheme scheme;
    EXPECT_FALSE(LoadUserColors(scheme, dir.File("UserColor.dat")));
    EXPECT_EQ(scheme.Get(kLinkOn), kBlack);
    // A folder of the name is no colour file: missing, as above.
    std::filesystem::create_directory(dir.File("folder.dat"));
    FillScheme(scheme);
    EXPECT_FALSE(LoadUserColors(scheme, dir.File("folder.dat")));
    EXPECT_EQ(scheme.Word(kLinkOn), 0x00AAAAAAu + kLinkOn);
}

// Entries 1 and 40 get set colours so that the first and last four bytes of the file can be
// checked. Color{0x11, 0x22, 0x33} must be written as 11 22 33 00: the components in the order
// they were built, then a zero top byte.
TEST(ColorScheme, SaveWritesLittleEndianAndLoadsBack) {
    test::TempDir dir;
    const auto path = dir.File("UserColor.dat");
    ColorScheme scheme;
    FillScheme(scheme);
    scheme.Set(1, Color{0x11, 0x22, 0x33});
    scheme.Set(40, Color{0xAA, 0xBB, 0xCC});
    ASSERT_FALSE(SaveUserColors(scheme, path).has_value());
    const auto bytes = test::ReadBytes(path);
    ASSERT_EQ(bytes.size(), kColorFileBytes);
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4)),
              (std::vector<std::uint8_t>{0x11, 0x22, 0x33, 0x00}));
    EXPECT_EQ((std::vector<std::uint8_t>(bytes.end() - 4, bytes.end())),
              (std::vector<std::uint8_t>{0xAA, 0xBB, 0xCC, 0x00}));
    ColorScheme loaded;
    ASSERT_TRUE(LoadUserColors(loaded, path));
    EXPECT_EQ(loaded.ToBytes(), scheme.ToBytes());
}

// RefusedWrites lives only inside the lambda, so the save fails while the later file read
// succeeds. The error text must name the file, and all 160 old bytes must still be on disk
// afterwards, not a partial write.
TEST(ColorScheme, FailedSaveKeepsTheOldFileWhole) {
    test::TempDir dir;
    const auto path = dir.File("UserColor.dat");
    const std::string old = FileOf(160);
    test::WriteFile(path, old);
    ColorScheme scheme;
    const auto error = [&] {
        const test::RefusedWrites refused;
        return SaveUserColors(scheme, path);
    }();
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("UserColor.dat"), std::string::npos) << *error;
    EXPECT_EQ(test::ReadBytes(path), std::vector<std::uint8_t>(old.begin(), old.end()));
}

// The shipped table: complete, plain colours, one distinct hue per measured quantity, and
// value texts that differ from the panels behind them.
TEST(ColorScheme, ShippedColourFile) {
    // VOLT_BIN_DIR names the folder of the built program; when it is unset, the test fails instead
    // of being skipped.
    const char* bin = std::getenv("VOLT_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const auto path = std::filesystem::path(bin) / kColorFileName;
    // The shipped file must hold exactly one full table, so no entry keeps the value it had before
    // the load.
    ASSERT_EQ(test::ReadBytes(path).size(), kColorFileBytes);
    ColorScheme scheme;
    ASSERT_TRUE(LoadUserColors(scheme, path));
    // A nonzero top byte would still load, but the shipped table must hold plain colours only.
    for (int entry = 1; entry <= kColorEntryCount; ++entry) {
        EXPECT_EQ(scheme.Word(entry) >> 24, 0u) << entry;
    }
    // The set drops duplicates, so a size of 4 means the four value colours all differ. Neither
    // background word may equal any of them.
    const std::set<std::uint32_t> texts = {scheme.Word(kVoltageColor), scheme.Word(kCurrentColor),
                                           scheme.Word(kCapacityColor),
                                           scheme.Word(kTemperatureColor)};
    EXPECT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts.count(scheme.Word(kGuageValueBackground)), 0u);
    EXPECT_EQ(texts.count(scheme.Word(kGraphBackground)), 0u);
    EXPECT_NE(scheme.Get(kLinkOn), scheme.Get(kLinkOff));
    EXPECT_NE(scheme.Get(kRunOn), scheme.Get(kRunOff));
    EXPECT_NE(scheme.Get(kCellLastValueFont), scheme.Get(kCellLastValue));
    EXPECT_NE(scheme.Get(kCellCursorFont), scheme.Get(kCellCursor));
}

}  // namespace
}  // namespace volt
