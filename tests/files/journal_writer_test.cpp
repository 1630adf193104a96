// The journal's writer thread on a disk that fills up and frees again: recording never waits,
// the failure is reported, and the backlog lands behind the last good write once the disk takes
// it again, with no torn bytes left between.

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "files/journal_writer.h"
#include "support/faulty_disk.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first) {
    std::vector<std::uint8_t> bytes(count);
    std::iota(bytes.begin(), bytes.end(), first);
    return bytes;
}

template <typename Pred>
bool Eventually(Pred pred) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

TEST(JournalWriter, WritesAndSyncsEachAppendBehindTheLast) {
    test::TempDir dir;
    test::FaultyDisk disk;
    JournalWriter writer(dir.File("a.journal"), disk);
    std::vector<std::uint8_t> all;
    for (std::uint8_t tick = 0; tick < 5; ++tick) {
        const std::vector<std::uint8_t> bytes = Bytes(51, static_cast<std::uint8_t>(tick * 51));
        writer.Append(bytes);
        all.insert(all.end(), bytes.begin(), bytes.end());
        ASSERT_TRUE(writer.WaitSynced(5s));
        EXPECT_EQ(test::ReadBytes(dir.File("a.journal")), all);
    }
    EXPECT_EQ(writer.Synced(), all.size());
    EXPECT_EQ(disk.SyncCount(), 5);
    EXPECT_FALSE(writer.Failure().has_value());
}

TEST(JournalWriter, AFullDiskIsReportedAndTheBacklogCatchesUpOnceItTakesWritesAgain) {
    test::TempDir dir;
    test::FaultyDisk disk;
    JournalWriter writer(dir.File("b.journal"), disk, 30ms);
    std::vector<std::uint8_t> all = Bytes(100, 0);
    writer.Append(all);
    ASSERT_TRUE(writer.WaitSynced(5s));

    disk.Full = true;
    for (std::uint8_t tick = 1; tick <= 3; ++tick) {
        const std::vector<std::uint8_t> bytes = Bytes(51, static_cast<std::uint8_t>(100 + tick));
        writer.Append(bytes);  // never waits for the disk
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    ASSERT_TRUE(Eventually([&] { return writer.Failure().has_value(); }));
    EXPECT_NE(writer.Failure()->find("No space left on device"), std::string::npos);
    EXPECT_NE(writer.Failure()->find("b.journal"), std::string::npos);
    // The failed write left part of the batch behind the good bytes.
    EXPECT_GT(test::ReadBytes(dir.File("b.journal")).size(), 100U);
    EXPECT_EQ(writer.Synced(), 100U);

    disk.Full = false;
    const std::vector<std::uint8_t> later = Bytes(51, 200);
    writer.Append(later);
    all.insert(all.end(), later.begin(), later.end());
    ASSERT_TRUE(Eventually([&] { return writer.Synced() == all.size(); }));
    EXPECT_FALSE(writer.Failure().has_value());
    EXPECT_EQ(test::ReadBytes(dir.File("b.journal")), all);
}

TEST(JournalWriter, AJournalThatCannotBeCreatedIsCreatedOnALaterTry) {
    test::TempDir dir;
    test::FaultyDisk disk;
    disk.Full = true;
    JournalWriter writer(dir.File("c.journal"), disk, 30ms);
    const std::vector<std::uint8_t> bytes = Bytes(60, 1);
    writer.Append(bytes);
    ASSERT_TRUE(Eventually([&] { return writer.Failure().has_value(); }));
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.journal")));
    disk.Full = false;
    ASSERT_TRUE(Eventually([&] { return writer.Synced() == bytes.size(); }));
    EXPECT_EQ(test::ReadBytes(dir.File("c.journal")), bytes);

    writer.Remove();
    EXPECT_FALSE(std::filesystem::exists(dir.File("c.journal")));
}

// A shared folder where another user planted links at the journal's names: the journal is made
// as a new file at the first name nothing holds, and no link is ever opened, truncated or
// written; when every name is held the failure says so and nothing is written anywhere.
TEST(JournalWriter, LinksPlantedAtItsNamesAreNeitherFollowedNorReused) {
    namespace fs = std::filesystem;
    const std::string secret = "another user's file";
    const auto name = [](int number) {
        return "CH1_261209_140533_1" + (number == 0 ? std::string() : std::to_string(number)) +
               ".journal";
    };
    struct Case {
        const char* What;
        int Planted;  // links at the first name and the numbered ones after it
    };
    for (const Case c :
         {Case{"the first name", 1}, Case{"the first three names", 3}, Case{"every name", 1001}}) {
        SCOPED_TRACE(c.What);
        test::TempDir dir;
        test::WriteFile(dir.File("victim"), secret);
        for (int number = 0; number < c.Planted; ++number) {
            fs::create_symlink(dir.File("victim"), dir.File(name(number)));
        }
        test::FaultyDisk disk;
        JournalWriter writer(dir.File(name(0)), disk, 30ms);
        const std::vector<std::uint8_t> bytes = Bytes(60, 1);
        writer.Append(bytes);
        const bool allTaken = c.Planted > 1000;
        if (allTaken) {
            ASSERT_TRUE(Eventually([&] { return writer.Failure().has_value(); }));
            EXPECT_NE(writer.Failure()->find("all taken"), std::string::npos) << *writer.Failure();
            EXPECT_NE(writer.Failure()->find(dir.Path().string()), std::string::npos);
        } else {
            ASSERT_TRUE(writer.WaitSynced(5s));
            EXPECT_EQ(writer.Path(), dir.File(name(c.Planted)));
            EXPECT_FALSE(fs::is_symlink(writer.Path()));
            EXPECT_EQ(test::ReadBytes(writer.Path()), bytes);
        }
        EXPECT_EQ(test::ReadBytes(dir.File("victim")),
                  std::vector<std::uint8_t>(secret.begin(), secret.end()));
        writer.Remove();
        // The links are the other user's: removing the journal leaves every one of them.
        for (int number = 0; number < c.Planted; ++number) {
            ASSERT_TRUE(fs::is_symlink(dir.File(name(number)))) << number;
        }
    }
}

}  // namespace
}  // namespace volt
