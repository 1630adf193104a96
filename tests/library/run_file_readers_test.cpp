// Every reader of run files applies the same rule to the same bytes: the file opened into a
// window, the library's summary and the comparison refuse a damaged run file, read no more than
// a run's 28800 samples, and read a sound one alike.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "compare/compare_run.h"
#include "files/run_file.h"
#include "files/run_file_check.h"
#include "graph/graph_document.h"
#include "library/run_summary.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// A charge of three samples on a LiPo, as a recording saves it.
std::vector<std::uint8_t> RecordedRun() {
    GraphDocument document;
    document.Header.Mode = 2;
    document.Header.BatteryType = 1;
    SetTitle(document, "Charge[Ch1,LiPo]");
    for (int k = 1; k <= 3; ++k) {
        SampleValues v;
        v.Voltage = 1100 + k;
        v.Capacity = 10 * k;
        EXPECT_NE(AppendSampleNode(document, v), nullptr);
        ++document.Header.SampleCount;
    }
    return BuildRunFileImage(document);
}

std::vector<std::uint8_t> With(std::vector<std::uint8_t> bytes,
                               const std::function<void(std::vector<std::uint8_t>&)>& change) {
    change(bytes);
    return bytes;
}

// A megabyte of noise behind the magic, the same at every run of the test.
std::vector<std::uint8_t> NoiseBehindTheMagic() {
    std::vector<std::uint8_t> bytes = RecordedRun();
    bytes.resize(1U << 20U);
    std::mt19937 noise(23);
    for (std::size_t at = 16; at < bytes.size(); ++at) {
        bytes[at] = static_cast<std::uint8_t>(noise());
    }
    return bytes;
}

enum class Verdict { Sound, Damaged, NotRunFile };

TEST(RunFileReaders, EveryReaderRefusesTheSameDamageAndReadsTheSameSamples) {
    const std::vector<std::uint8_t> recorded = RecordedRun();
    const auto count = [](std::int32_t n) {
        return [n](std::vector<std::uint8_t>& b) { WriteLe32(b, cgm_offset::kSampleCount, n); };
    };
    struct Case {
        const char* Name;
        std::vector<std::uint8_t> Bytes;
        Verdict Expected;
        std::int32_t Samples;  // read by every reader when sound
        const char* Damage;    // a part of the text when damaged
        std::int32_t Whole;    // the summary's: only whole records count, fewer mark it cut short
    };
    const Case cases[] = {
        {"a recorded run", recorded, Verdict::Sound, 3, "", 3},
        {"mode 226", With(recorded, [](auto& b) { b[cgm_offset::kMode] = 226; }), Verdict::Damaged,
         0, "mode 226", 0},
        {"battery type 7", With(recorded, [](auto& b) { b[cgm_offset::kBatteryType] = 7; }),
         Verdict::Damaged, 0, "battery type 7", 0},
        {"one sample more than a run", With(recorded, count(28801)), Verdict::Damaged, 0,
         "sample count 28801", 0},
        {"the largest count", With(recorded, count(INT32_MAX)), Verdict::Damaged, 0,
         "sample count 2147483647", 0},
        {"a megabyte of noise", NoiseBehindTheMagic(), Verdict::Damaged, 0, "The graph is damaged",
         0},
        // What the damage rules let through: a short file reads its missing records as zeros,
        // up to a full run and no further; a negative count reads no samples.
        // The summary counts a sample only with its value and its cell record where the count
        // puts them: here the value block itself is cut.
        {"a full run's count in three samples", With(recorded, count(28800)), Verdict::Sound, 28800,
         "", 0},
        {"a negative count", With(recorded, count(-5)), Verdict::Sound, 0, "", 0},
        {"no magic", With(recorded, [](auto& b) { b[1] = 'X'; }), Verdict::NotRunFile, 0, "", 0},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const fs::path file = dir.File("run.CGM");
        test::WriteFile(file, std::string(c.Bytes.begin(), c.Bytes.end()));

        const RunFileCheck check = CheckRunFile(c.Bytes);
        EXPECT_EQ(check.IsRunFile, c.Expected != Verdict::NotRunFile);
        EXPECT_EQ(check.Damaged(), c.Expected == Verdict::Damaged);
        const std::string damage = RunFileDamageText(check);
        EXPECT_NE(damage.find(c.Damage), std::string::npos) << damage;

        // The window's reader, from memory as Open reads and from the file as volttool does.
        for (const RunFileRead& read :
             {ReadRunFile(std::span<const std::uint8_t>(c.Bytes)), ReadRunFile(file)}) {
            const RunFileReadStatus status =
                c.Expected == Verdict::Sound     ? RunFileReadStatus::Loaded
                : c.Expected == Verdict::Damaged ? RunFileReadStatus::Damaged
                                                 : RunFileReadStatus::NotRunFile;
            EXPECT_EQ(read.Report.Status, status);
            EXPECT_EQ(read.Document->Header.SampleCount, c.Samples);
            if (c.Expected != Verdict::Sound) {
                EXPECT_EQ(read.Report.Message(), "File Error");
                EXPECT_EQ(FirstSample(*read.Document), nullptr);
            }
        }

        const RunFileSummary summary = SummariseRunFile(file);
        EXPECT_EQ(summary.IsRunFile, c.Expected == Verdict::Sound);
        EXPECT_EQ(summary.Summary.samples, c.Whole);
        EXPECT_EQ(summary.Summary.complete, c.Whole == c.Samples);

        const CompareRunLoad compared = LoadCompareRun(file);
        ASSERT_EQ(compared.Run.has_value(), c.Expected == Verdict::Sound) << compared.Error;
        if (compared.Run) {
            EXPECT_EQ(compared.Run->Samples(), static_cast<std::size_t>(c.Samples));
        } else if (c.Expected == Verdict::Damaged) {
            EXPECT_EQ(compared.Error, damage);
        }
    }
}

}  // namespace
}  // namespace volt
