// The journal of a live run read back after every kind of damage a crash, a power cut or a bad
// disk leaves: cut at any byte, garbage behind it, a flipped byte, an empty file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

SampleValues Values(std::int32_t k) {
    SampleValues v;
    v.Voltage = 1200 + k;
    v.Current = -(3000 + 7 * k);
    v.Capacity = 10 * k;
    v.Temperature = 25 + k % 3;
    for (std::size_t c = 0; c < v.Cells.size(); ++c) {
        v.Cells[c] = static_cast<std::int16_t>(400 + k + static_cast<std::int32_t>(c));
    }
    return v;
}

bool Same(const SampleValues& a, const SampleValues& b) {
    return a.Voltage == b.Voltage && a.Current == b.Current && a.Capacity == b.Capacity &&
           a.Temperature == b.Temperature && a.Cells == b.Cells;
}

// A journal as the recording writes it: the preamble and the start header, three samples, a
// widened range, two more samples. Ends[i] is where record i ends; Samples[i] is how many
// samples lie before that end.
struct SmallJournal {
    std::vector<std::uint8_t> Bytes;
    std::vector<std::size_t> Ends;
    std::vector<std::size_t> SampleCounts;
    CgmHeader First;
    CgmHeader Last;
    GraphDocument Document;

    SmallJournal() {
        SetTitle(Document, "Charge[Ch1,LiPo]  09/Dec 14:05");
        Document.Header.Mode = 2;
        Document.Header.BatteryType = 1;
        First = Document.Header;
        AppendJournalPreamble(Bytes);
        Mark(0);
        AppendJournalHeader(Bytes, First);
        Mark(0);
        for (std::int32_t k = 0; k < 5; ++k) {
            if (k == 3) {
                Document.Header.VoltageMax = 1700;
                AppendJournalHeader(Bytes, Document.Header);
                Mark(3);
            }
            const SampleRecord* node = AppendSampleNode(Document, Values(k));
            ++Document.Header.SampleCount;
            AppendJournalSample(Bytes, static_cast<std::uint32_t>(k), *node);
            Mark(static_cast<std::size_t>(k) + 1);
        }
        Last = Document.Header;
    }

    void Mark(std::size_t samples) {
        Ends.push_back(Bytes.size());
        SampleCounts.push_back(samples);
    }
};

TEST(RunJournal, EveryCutKeepsEachWholeRecordAndNothingElse) {
    const SmallJournal journal;
    for (std::size_t cut = 0; cut <= journal.Bytes.size(); ++cut) {
        const JournalRead read = ReadRunJournal(std::span(journal.Bytes).first(cut));
        // The last record that ends at or before the cut.
        std::size_t whole = 0;
        std::size_t samples = 0;
        bool haveFirstHeader = false;
        bool haveSecondHeader = false;
        for (std::size_t r = 0; r < journal.Ends.size(); ++r) {
            if (journal.Ends[r] <= cut) {
                whole = journal.Ends[r];
                samples = journal.SampleCounts[r];
                haveFirstHeader = r >= 1;
                haveSecondHeader = r >= 5;
            }
        }
        ASSERT_EQ(read.HasMagic, cut >= kJournalMagic.size()) << cut;
        ASSERT_EQ(read.WholeBytes, whole) << cut;
        ASSERT_EQ(read.Samples.size(), samples) << cut;
        ASSERT_EQ(read.Dropped(cut), whole < cut) << cut;
        for (std::size_t k = 0; k < samples; ++k) {
            ASSERT_TRUE(Same(read.Samples[k], Values(static_cast<std::int32_t>(k)))) << cut;
        }
        ASSERT_EQ(read.Header.has_value(), haveFirstHeader) << cut;
        if (read.Header) {
            ASSERT_EQ(read.Header->VoltageMax,
                      haveSecondHeader ? journal.Last.VoltageMax : journal.First.VoltageMax)
                << cut;
        }
    }
}

TEST(RunJournal, GarbageBehindOrInsideEndsTheReadAtTheLastWholeRecord) {
    const SmallJournal journal;
    std::mt19937 random(12);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::uint8_t> bytes = journal.Bytes;
        const int extra = 1 + round % 97;
        for (int i = 0; i < extra; ++i) {
            bytes.push_back(static_cast<std::uint8_t>(byte(random)));
        }
        const JournalRead read = ReadRunJournal(bytes);
        ASSERT_EQ(read.Samples.size(), 5U) << round;
        ASSERT_EQ(read.WholeBytes, journal.Bytes.size()) << round;
        ASSERT_TRUE(read.Dropped(bytes.size()));
    }

    struct Case {
        const char* What;
        std::size_t At;  // byte changed
        std::size_t Samples;
        bool HasMagic;
    };
    // Record i starts at Ends[i - 1]; the third sample record is record 4.
    const std::vector<Case> cases = {
        {"magic", 3, 0, false},
        {"first header's payload", journal.Ends[0] + 100, 0, true},
        {"third sample's kind", journal.Ends[3], 2, true},
        {"third sample's length", journal.Ends[3] + 1, 2, true},
        {"third sample's number", journal.Ends[3] + 3, 2, true},
        {"third sample's cells", journal.Ends[3] + 40, 2, true},
        {"third sample's crc", journal.Ends[4] - 1, 2, true},
        {"second header's title", journal.Ends[4] + 3 + 150, 3, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = journal.Bytes;
        bytes[c.At] ^= 0x5A;
        const JournalRead read = ReadRunJournal(bytes);
        EXPECT_EQ(read.HasMagic, c.HasMagic) << c.What;
        EXPECT_EQ(read.Samples.size(), c.Samples) << c.What;
    }

    EXPECT_FALSE(ReadRunJournal({}).HasMagic);
    EXPECT_TRUE(ReadRunJournal({}).Samples.empty());
}

TEST(RunJournal, ASampleOutOfTurnEndsTheRead) {
    // A record written twice or one skipped would shift every later sample in time.
    GraphDocument document;
    const SampleRecord* node = AppendSampleNode(document, Values(0));
    std::vector<std::uint8_t> bytes;
    AppendJournalPreamble(bytes);
    AppendJournalSample(bytes, 0, *node);
    AppendJournalSample(bytes, 2, *node);
    AppendJournalSample(bytes, 1, *node);
    EXPECT_EQ(ReadRunJournal(bytes).Samples.size(), 1U);
}

TEST(RunJournal, TheRecoveredDocumentSavesAsTheJournaledWindowWould) {
    const SmallJournal journal;
    const std::unique_ptr<GraphDocument> recovered =
        RecoveredDocument(ReadRunJournal(journal.Bytes));
    EXPECT_EQ(BuildRunFileImage(*recovered), BuildRunFileImage(journal.Document));

    // Without a whole header the run keeps its samples under a new window's header.
    std::vector<std::uint8_t> headless;
    AppendJournalPreamble(headless);
    AppendJournalSample(headless, 0, *FirstSample(journal.Document));
    const std::unique_ptr<GraphDocument> bare = RecoveredDocument(ReadRunJournal(headless));
    EXPECT_EQ(bare->Header.SampleCount, 1);
    EXPECT_EQ(TitleText(bare->Header), "New Graph");
    EXPECT_TRUE(
        Same(Values(0), SampleValues{FirstSample(*bare)->Voltage, FirstSample(*bare)->Current,
                                     FirstSample(*bare)->Capacity, FirstSample(*bare)->Temperature,
                                     FirstSample(*bare)->Cells}));
}

}  // namespace
}  // namespace volt
