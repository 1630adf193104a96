/*
 * Tests the run file format and its reader and writer: a 277-byte header, then all value records,
 * then all cell records. Documents are built with AppendSamples or as raw bytes by UnusualRunFile,
 * written with WriteRunFile or BuildRunFileImage, and read back with ReadRunFile from a path or a
 * byte span. The read report gives a status, the declared and loaded sample counts, and whether
 * records were zero-filled or the count corrected. Further tests cover refused writes and the
 * default file name built from channel, mode, battery type and a clock.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "common/battery_type_names.h"
#include "common/byte_order.h"
#include "common/local_clock.h"
#include "files/run_file.h"
#include "files/run_file_magic.h"
#include "graph/graph_document.h"
#include "support/refused_writes.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

// Bytes each sample takes in a file, one value record plus one cell record; the offsets used below
// imply 16 and 24 bytes, so 40 per sample.
constexpr std::size_t kRecordBytes = kValueRecordBytes + kCellRecordBytes;

// A clock that always reports the moment given at construction, so the expected default file names
// do not depend on when the tests run.
class FixedClock final : public LocalClock {
  public:
    explicit FixedClock(LocalDateTime moment) : moment_(moment) {}
    [[nodiscard]] LocalDateTime Now() const override { return moment_; }

  private:
    LocalDateTime moment_;
};

// Values differ for every k and every cell, and the current is negative, so any field read from a
// wrong offset or sample shows. Sample(2) has voltage 1102, current -1502, capacity 20,
// temperature 22 and cells from 420 upward.
SampleValues Sample(int k) {
    SampleValues v;
    v.Voltage = 1100 + k;
    v.Current = -1500 - k;
    v.Capacity = 10 * k;
    v.Temperature = 20 + k;
    for (std::size_t c = 0; c < kCellCount; ++c) {
        v.Cells[c] = static_cast<std::int16_t>(400 + 10 * k + static_cast<int>(c));
    }
    return v;
}

// Appends as the recording does: the node, then the count.
void AppendSamples(GraphDocument& document, int count) {
    for (int k = 1; k <= count; ++k) {
        ASSERT_NE(AppendSampleNode(document, Sample(k)), nullptr);
        ++document.Header.SampleCount;
    }
}

// Collects the document's samples in list order, checking along the way that their time indexes
// run 1, 2, 3 without a gap.
std::vector<SampleValues> Samples(const GraphDocument& document) {
    std::vector<SampleValues> out;
    std::int32_t expectedTime = 1;
    ForEachSample(document, [&](const SampleRecord& s) {
        EXPECT_EQ(s.TimeIndex, expectedTime++);
        out.push_back({s.Voltage, s.Current, s.Capacity, s.Temperature, s.Cells});
    });
    return out;
}

// Compares the measured fields only; Samples checks the time index.
bool SameValues(const SampleValues& a, const SampleValues& b) {
    return a.Voltage == b.Voltage && a.Current == b.Current && a.Capacity == b.Capacity &&
           a.Temperature == b.Temperature && a.Cells == b.Cells;
}

// Copies the bytes one for one into a string, for comparing with text or writing through
// test::WriteFile.
std::string AsText(std::span<const std::uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// A run file as another copy of the program might have left it: reserved and not-significant
// bytes that are not what a fresh window holds, a title with high bytes and junk behind its zero.
std::vector<std::uint8_t> UnusualRunFile(int samples) {
    // Builds the header field by field and serializes it, then sizes the file for the declared
    // count. It writes every value record first and then every cell record, at offsets computed
    // from the count.
    CgmHeader h;
    // Every FileMagic byte gets a distinct value first; the magic is then written over the first
    // bytes, so any bytes behind it keep values a fresh header does not hold.
    for (std::size_t i = 0; i < h.FileMagic.size(); ++i) {
        h.FileMagic[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    h.FileMagic[0] = 15;
    std::copy(kRunFileMagic.begin(), kRunFileMagic.end(), h.FileMagic.begin() + 1);
    h.Mode = 1;
    h.BatteryType = 4;
    h.Channel = 1;
    h.Reserved67 = {1, 2, 3, INT32_MIN};
    h.CurrentVisible = 7;  // any non-zero value is on
    h.Reserved107 = {-5, 6, 7, 8};
    h.Reserved131 = 131;
    h.Reserved143 = 143;
    const std::string title = "R\xE9sum\xE9 \x81\xFF";
    // The title buffer is filled with 0x7F before the title and its terminating zero go in,
    // leaving junk behind the zero that a round trip must keep.
    std::fill(h.Title.begin(), h.Title.end(), '\x7F');
    std::copy(title.begin(), title.end(), h.Title.begin());
    h.Title[title.size()] = '\0';
    h.Reserved211 = 211;
    h.Reserved223 = -223;
    h.Reserved235 = 235;
    h.Reserved247 = 247;
    h.Reserved267 = 0xEE;
    h.SampleCount = samples;
    h.Reserved272 = {0xDE, 0xAD, 0xBE, 0xEF};
    h.Fahrenheit = 1;
    const CgmHeaderImage header = SerializeCgmHeader(h);
    std::vector<std::uint8_t> file(header.begin(), header.end());
    // The record area starts as zeros and is then overwritten record by record.
    file.resize(kCgmHeaderBytes + kRecordBytes * static_cast<std::size_t>(samples));
    const std::span<std::uint8_t> out(file);
    for (int k = 0; k < samples; ++k) {
        // Value records sit back to back after the header: sample k's record starts at 277 plus 16
        // times k.
        const std::size_t v = kCgmHeaderBytes + kValueRecordBytes * static_cast<std::size_t>(k);
        // Extremes of the 32-bit range go into the first voltage and into every capacity, so no
        // field may be clamped or have its sign changed on the way through.
        WriteLe32(out, v, k == 0 ? INT32_MIN : 1000 + k);
        WriteLe32(out, v + 4, -k);
        WriteLe32(out, v + 8, INT32_MAX - k);
        WriteLe32(out, v + 12, 212 - k);
        // Cell records start only after all value records: with 5 samples the first is at 277 plus
        // 80, and each next one 24 bytes further on.
        const std::size_t c = kCgmHeaderBytes +
                              kValueRecordBytes * static_cast<std::size_t>(samples) +
                              kCellRecordBytes * static_cast<std::size_t>(k);
        for (std::size_t i = 0; i < kCellCount; ++i) {
            // Odd samples hold the most negative 16-bit value in every cell, and even samples hold
            // 300 plus the cell index.
            WriteLe16(out, c + 2 * i, static_cast<std::int16_t>(k % 2 ? -32768 : 300 + i));
        }
    }
    return file;
}

// Saving turns Modified off; a window with no samples gives a file of the header alone, whose
// header, title included, reads back equal.
TEST(RunFile, EmptyWindowSavesAs277BytesAndOpensAgain) {
    test::TempDir dir;
    GraphDocument document;
    SetTitle(document, "Bench test");
    document.Header.CurrentVisible = kFlagOff;
    document.Header.CursorOn = kFlagOn;
    document.Header.VoltageMax = 1700;
    document.Modified = kFlagOn;
    // WriteRunFile returns no message on success.
    ASSERT_EQ(WriteRunFile(document, dir.File("empty.CGM")), std::nullopt);
    EXPECT_EQ(document.Modified, kFlagOff);

    const auto bytes = test::ReadBytes(dir.File("empty.CGM"));
    ASSERT_EQ(bytes.size(), kCgmHeaderBytes);
    EXPECT_EQ(AsText(std::span(bytes).first(16)), "\x0FTARVEX_CGM_3_XP");

    const RunFileRead read = ReadRunFile(dir.File("empty.CGM"));
    EXPECT_EQ(read.Report.Status, RunFileReadStatus::Loaded);
    EXPECT_EQ(read.Report.Message(), std::nullopt);
    EXPECT_EQ(read.Document->Header, document.Header);
    EXPECT_EQ(TitleText(read.Document->Header), "Bench test");
    EXPECT_EQ(FirstSample(*read.Document), nullptr);
}

TEST(RunFile, ThreeSamplesLayOutHeaderValuesThenCells) {
    test::TempDir dir;
    GraphDocument document;
    AppendSamples(document, 3);
    document.Modified = kFlagOn;
    ASSERT_EQ(WriteRunFile(document, dir.File("three.CGM")), std::nullopt);
    EXPECT_EQ(document.Modified, kFlagOff);

    const auto bytes = test::ReadBytes(dir.File("three.CGM"));
    ASSERT_EQ(bytes.size(), kCgmHeaderBytes + 3 * kRecordBytes);
    const std::span<const std::uint8_t> in(bytes);
    EXPECT_EQ(ReadLe32(in, cgm_offset::kSampleCount), 3);
    for (int k = 0; k < 3; ++k) {
        const SampleValues expected = Sample(k + 1);
        // Value record k starts at 277 plus 16k, and cell record k at 277 plus 48 (the three value
        // records) plus 24k: for k = 2 that is 309 and 373.
        const std::size_t v = 277 + 16 * static_cast<std::size_t>(k);
        EXPECT_EQ(ReadLe32(in, v), expected.Voltage) << k;
        EXPECT_EQ(ReadLe32(in, v + 4), expected.Current) << k;
        EXPECT_EQ(ReadLe32(in, v + 8), expected.Capacity) << k;
        EXPECT_EQ(ReadLe32(in, v + 12), expected.Temperature) << k;
        const std::size_t c = 277 + 48 + 24 * static_cast<std::size_t>(k);
        for (std::size_t i = 0; i < kCellCount; ++i) {
            EXPECT_EQ(ReadLe16(in, c + 2 * i), expected.Cells[i]) << k << " cell " << i;
        }
    }

    const RunFileRead read = ReadRunFile(dir.File("three.CGM"));
    EXPECT_EQ(read.Document->Header, document.Header);
    const auto loaded = Samples(*read.Document);
    ASSERT_EQ(loaded.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(SameValues(loaded[static_cast<std::size_t>(k)], Sample(k + 1))) << k;
    }
    // The list's tail is the last sample, with time index 3.
    EXPECT_EQ(read.Document->ListTail->TimeIndex, 3);
}

// For 0 and 5 samples, a file full of unusual values reads without any correction and writes back
// unchanged. The reader therefore keeps every reserved byte, the Fahrenheit flag, the high-byte
// title and whatever lies behind its zero.
TEST(RunFile, OpeningAndSavingAgainIsByteIdentical) {
    test::TempDir dir;
    for (const int samples : {0, 5}) {
        const auto original = UnusualRunFile(samples);
        test::WriteFile(dir.File("in.CGM"), AsText(original));
        RunFileRead read = ReadRunFile(dir.File("in.CGM"));
        ASSERT_EQ(read.Report.Status, RunFileReadStatus::Loaded);
        EXPECT_FALSE(read.Report.SampleCountCorrected);
        EXPECT_FALSE(read.Report.ZeroFilled);
        EXPECT_EQ(read.Document->Header.Fahrenheit, 1);
        EXPECT_EQ(TitleText(read.Document->Header), "R\xE9sum\xE9 \x81\xFF");
        ASSERT_EQ(WriteRunFile(*read.Document, dir.File("out.CGM")), std::nullopt);
        EXPECT_EQ(test::ReadBytes(dir.File("out.CGM")), original) << samples << " samples";
    }
}

TEST(RunFile, FilesThatFailTheMagicTestAreNotLoaded) {
    test::TempDir dir;
    const auto good = UnusualRunFile(2);
    // Every case but the last two keeps the good file's bytes after the 16-byte magic, so only the
    // magic decides the refusal.
    const std::string tail = AsText(std::span(good).subspan(16));
    const struct {
        const char* Name;
        std::string Bytes;
    } cases[] = {
        {"first byte 14", "\x0ETARVEX_CGM_3_XP" + tail},
        {"first byte 16", "\x10TARVEX_CGM_3_XP" + tail},
        {"one character differs", "\x0FTARVEX_CGM_3_XQ" + tail},
        {"lower case", "\x0Ftarvex_cgm_3_xp" + tail},
        {"cut inside the magic", "\x0FTARVEX_CGM"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        test::WriteFile(dir.File("bad.CGM"), c.Bytes);
        const RunFileRead read = ReadRunFile(dir.File("bad.CGM"));
        EXPECT_EQ(read.Report.Status, RunFileReadStatus::NotRunFile) << c.Name;
        // A refused file still gives a document, with the default header and no samples, together
        // with the message File Error.
        EXPECT_EQ(read.Report.Message(), "File Error") << c.Name;
        EXPECT_EQ(read.Document->Header, CgmHeader{}) << c.Name;
        EXPECT_EQ(FirstSample(*read.Document), nullptr) << c.Name;
    }
    const RunFileRead missing = ReadRunFile(dir.File("none.CGM"));
    // A missing path, like a folder, is reported as Missing and carries no message for the user.
    EXPECT_EQ(missing.Report.Status, RunFileReadStatus::Missing);
    EXPECT_EQ(missing.Report.Message(), std::nullopt);
    // A folder is no file at all.
    EXPECT_EQ(ReadRunFile(dir.Path()).Report.Status, RunFileReadStatus::Missing);
}

TEST(RunFile, AHugeFileIsReadNoFurtherThanAFullRun) {
    test::TempDir dir;
    const auto huge = dir.File("huge.CGM");
    // A full run's count in a file of 2 GB, of which the rest is a hole: the last cell record
    // ends where a full run does, marked there, and a mark right behind it is never read.
    GraphDocument recorded;
    AppendSamples(recorded, 3);
    std::vector<std::uint8_t> bytes = BuildRunFileImage(recorded);
    // The header claims the largest count a run may hold while the record bytes hold only three
    // samples, so reading goes on to the end of a full run.
    WriteLe32(bytes, cgm_offset::kSampleCount, kMaxRunFileSamples);
    // Offset of the last cell record of a full run; a 777 there and an 888 just past the end show
    // whether reading stopped exactly at kMaxRunFileBytes.
    const std::size_t lastCellsAt = kMaxRunFileBytes - kCellRecordBytes;
    bytes.resize(kMaxRunFileBytes + 2);
    WriteLe16(bytes, lastCellsAt, 777);
    WriteLe16(bytes, kMaxRunFileBytes, 888);
    test::WriteFile(huge, AsText(bytes));
    // Enlarges the file to 2 GiB (2 shifted left by 30); the added bytes read as zeros.
    std::filesystem::resize_file(huge, 2ULL << 30U);

    // At most kMaxRunFileBytes are read, however large the file is.
    EXPECT_EQ(ReadRunFileBytes(huge)->size(), kMaxRunFileBytes);
    const RunFileRead read = ReadRunFile(huge);
    ASSERT_EQ(read.Report.Status, RunFileReadStatus::Loaded);
    EXPECT_EQ(read.Report.SamplesLoaded, kMaxRunFileSamples);
    // All the bytes up to a full run are present, the zeros of the added length included, so
    // nothing is zero-filled.
    EXPECT_FALSE(read.Report.ZeroFilled);
    const std::vector<SampleValues> samples = Samples(*read.Document);
    EXPECT_EQ(samples[0].Voltage, Sample(1).Voltage);
    EXPECT_EQ(samples.back().Cells[0], 777);
}

TEST(RunFile, ShortFilesReadMissingRecordsAsZeros) {
    GraphDocument recorded;
    AppendSamples(recorded, 3);
    SetTitle(recorded, "Cut");
    recorded.Header.VoltageLimit = 0x12345678;
    // Three samples give 277 + 3 × 40 = 397 bytes: value records at 277, 293 and 309, and cell
    // records at 325, 349 and 373.
    const std::vector<std::uint8_t> full = BuildRunFileImage(recorded);
    const SampleValues zero{};
    const struct {
        const char* Name;
        std::size_t Length;
        std::int32_t Samples;
        std::vector<bool> ValuesPresent;
        std::vector<bool> CellsPresent;
    } cases[] = {
        {"whole", full.size(), 3, {true, true, true}, {true, true, true}},
        {"cut in the second cell record",
         277 + 48 + 24 + 10,
         3,
         {true, true, true},
         {true, false, false}},
        {"cut in the second value record",
         277 + 16 + 9,
         3,
         {true, false, false},
         {false, false, false}},
        {"header only", 277, 3, {false, false, false}, {false, false, false}},
    };
    // A record that is only partly present reads as all zeros: cut at 302, the second value record
    // has 9 of its 16 bytes, yet its voltage comes back 0.
    for (const auto& c : cases) {
        const RunFileRead read = ReadRunFile(std::span(full).first(c.Length));
        ASSERT_EQ(read.Report.Status, RunFileReadStatus::Loaded) << c.Name;
        EXPECT_EQ(read.Report.SamplesLoaded, c.Samples) << c.Name;
        EXPECT_FALSE(read.Report.SampleCountCorrected) << c.Name;
        // ZeroFilled is set exactly when the cut left records missing, while the sample count from
        // the header is kept uncorrected.
        EXPECT_EQ(read.Report.ZeroFilled, c.Length != full.size()) << c.Name;
        const auto loaded = Samples(*read.Document);
        ASSERT_EQ(loaded.size(), 3u) << c.Name;
        for (std::size_t k = 0; k < 3; ++k) {
            const SampleValues expected = Sample(static_cast<int>(k) + 1);
            const SampleValues& got = loaded[k];
            EXPECT_EQ(got.Voltage, c.ValuesPresent[k] ? expected.Voltage : 0) << c.Name << k;
            EXPECT_EQ(got.Temperature, c.ValuesPresent[k] ? expected.Temperature : 0)
                << c.Name << k;
            EXPECT_EQ(got.Cells, c.CellsPresent[k] ? expected.Cells : zero.Cells) << c.Name << k;
        }
    }

    // Cut inside the header: the bytes present replace the defaults, the rest keep them.
    const RunFileRead cut = ReadRunFile(std::span(full).first(cgm_offset::kVoltageLimit + 2));
    ASSERT_EQ(cut.Report.Status, RunFileReadStatus::Loaded);
    const CgmHeader defaults;
    EXPECT_EQ(cut.Document->Header.VoltageLimit, 0x5678);  // two of its four bytes came
    // The title bytes lie beyond the cut, so the default title stays.
    EXPECT_EQ(TitleText(cut.Document->Header), "New Graph");
    EXPECT_EQ(cut.Document->Header.Reserved107, defaults.Reserved107);
    // The count also lies beyond the cut and keeps its default of 0, so no sample is read.
    EXPECT_EQ(cut.Document->Header.SampleCount, 0);
    EXPECT_EQ(FirstSample(*cut.Document), nullptr);
}

TEST(RunFile, ACountBeyondTheFileIsZeroFilledAndOneBeyondARunIsRefused) {
    GraphDocument recorded;
    AppendSamples(recorded, 3);
    const std::vector<std::uint8_t> full = BuildRunFileImage(recorded);
    // Returns the three-sample file with only its count field replaced.
    const auto withCount = [&](std::int32_t count) {
        std::vector<std::uint8_t> bytes = full;
        WriteLe32(bytes, cgm_offset::kSampleCount, count);
        return bytes;
    };
    const struct {
        const char* Name;
        std::int32_t Declared;
        std::int32_t Loaded;  // -1: refused as damaged
    } cases[] = {
        {"negative", -1, 0},
        {"most negative", INT32_MIN, 0},
        // The 120 record bytes hold 7 whole value records at the positions the count gives.
        {"a few more than the file holds", 10, 10},
        {"a full run", kMaxRunFileSamples, kMaxRunFileSamples},
        {"one beyond a full run", kMaxRunFileSamples + 1, -1},
        {"largest", INT32_MAX, -1},
    };
    for (const auto& c : cases) {
        // Counts below zero load nothing, and counts up to a full run load that many with the
        // missing records zero-filled. Larger counts mark the file Damaged and load no sample.
        const RunFileRead read = ReadRunFile(withCount(c.Declared));
        if (c.Loaded < 0) {
            EXPECT_EQ(read.Report.Status, RunFileReadStatus::Damaged) << c.Name;
            EXPECT_EQ(FirstSample(*read.Document), nullptr) << c.Name;
            continue;
        }
        ASSERT_EQ(read.Report.Status, RunFileReadStatus::Loaded) << c.Name;
        EXPECT_EQ(read.Report.DeclaredSampleCount, c.Declared) << c.Name;
        EXPECT_EQ(read.Report.SamplesLoaded, c.Loaded) << c.Name;
        EXPECT_EQ(read.Report.SampleCountCorrected, c.Declared != c.Loaded) << c.Name;
        EXPECT_EQ(read.Document->Header.SampleCount, c.Loaded) << c.Name;
        // The header count and the list tail's time index are both set to the loaded count, which
        // is 0 when nothing is loaded.
        EXPECT_EQ(read.Document->ListTail->TimeIndex, c.Loaded) << c.Name;
        // Header and list agree, so the corrected window saves a consistent file.
        const auto image = BuildRunFileImage(*read.Document);
        EXPECT_EQ(image.size(), kCgmHeaderBytes + kRecordBytes * static_cast<std::size_t>(c.Loaded))
            << c.Name;
        // Reading the rebuilt image needs no correction, so a corrected count does not carry over
        // into the next save.
        EXPECT_FALSE(ReadRunFile(image).Report.SampleCountCorrected) << c.Name;
    }
}

TEST(RunFile, WriterNeverWritesMoreRecordsThanTheListHolds) {
    GraphDocument document;
    AppendSamples(document, 2);
    document.Header.SampleCount = 5;  // ahead of the list
    // With a count of 5 over a 2-node list, the image holds 2 records and its count field says 2.
    auto image = BuildRunFileImage(document);
    EXPECT_EQ(image.size(), kCgmHeaderBytes + 2 * kRecordBytes);
    EXPECT_EQ(ReadLe32(image, cgm_offset::kSampleCount), 2);
    document.Header.SampleCount = 1;  // behind the list: the first sample only
    image = BuildRunFileImage(document);
    EXPECT_EQ(image.size(), kCgmHeaderBytes + kRecordBytes);
    // With a single record, its cell record follows its value record at once, at 277 + 16 = 293.
    EXPECT_EQ(ReadLe32(image, kCgmHeaderBytes), Sample(1).Voltage);
    EXPECT_EQ(ReadLe16(image, kCgmHeaderBytes + kValueRecordBytes), Sample(1).Cells[0]);
}

TEST(RunFile, FailedWriteKeepsTheOldFileAndModified) {
    test::TempDir dir;
    test::WriteFile(dir.File("plain"), "not a folder");
    const std::string old = "the previous run";
    test::WriteFile(dir.File("old.CGM"), old);
    // One target lies under a regular file and cannot be created; the other already holds a file
    // that must survive the failed write.
    const std::filesystem::path targets[] = {dir.File("plain") / "run.CGM", dir.File("old.CGM")};
    for (const auto& target : targets) {
        GraphDocument document;
        AppendSamples(document, 2);
        document.Modified = kFlagOn;
        // RefusedWrites lives only inside this lambda, so the checks after it read files normally.
        const auto error = [&] {
            const test::RefusedWrites refused;
            return WriteRunFile(document, target);
        }();
        ASSERT_TRUE(error.has_value()) << target;
        EXPECT_NE(error->find(target.string()), std::string::npos) << *error;
        // The returned message names the target path, and Modified stays on, so the window still
        // counts as unsaved.
        EXPECT_EQ(document.Modified, kFlagOn) << target;
    }
    EXPECT_EQ(AsText(test::ReadBytes(dir.File("old.CGM"))), old);
    EXPECT_EQ(AsText(test::ReadBytes(dir.File("plain"))), "not a folder");
}

TEST(DefaultRunFileName, StemDateAndReplacedCharacters) {
    BatteryTypeNames names;
    names.Set(5, "Li-Po");
    names.Set(6, "a/b:c;d+e*f%g=h\\i j.k");
    const LocalDateTime jan{2026, 1, 2, 3, 4, 5};
    const LocalDateTime dec{2026, 12, 9, 13, 5, 7};
    const struct {
        std::uint8_t Channel;
        std::uint8_t Mode;
        std::uint8_t BatteryType;
        LocalDateTime Moment;
        const char* Expected;
    } cases[] = {
        {0, 2, 2, jan, "CH1_Charge_LiFe(A123)_260102_030405_"},
        {1, 1, 4, dec, "CH2_Discharge_NiMh_261209_130507_"},
        {0, 2, 5, jan, "CH1_Charge_Li_Po_260102_030405_"},
        {0, 0, 2, jan, "CH1_LiFe(A123)_260102_030405_"},
        {0, 3, 1, jan, "CH1_LiPo_260102_030405_"},
        {1, 255, 0, {1999, 7, 8, 0, 0, 59}, "CH2__990708_000059_"},
        {0, 1, 6, jan, "CH1_Discharge_a_b_c_d_e_f_g_h_i j.k_260102_030405_"},
    };
    for (const auto& c : cases) {
        GraphDocument document;
        document.Header.Channel = c.Channel;
        document.Header.Mode = c.Mode;
        document.Header.BatteryType = c.BatteryType;
        // FixedClock supplies the moment, so the year 1999 shows only as 99.
        const RunFileName name = DefaultRunFileName(document, names, FixedClock(c.Moment));
        EXPECT_TRUE(name.Ok()) << c.Expected << ": " << name.Error;
        EXPECT_EQ(name.Name, c.Expected);
    }
}

TEST(DefaultRunFileName, BatteryTypeBeyondTheNamesFails) {
    for (const std::uint8_t type : {std::uint8_t{7}, std::uint8_t{255}}) {
        GraphDocument document;
        document.Header.BatteryType = type;
        const RunFileName name =
            DefaultRunFileName(document, BatteryTypeNames{}, FixedClock({2026, 1, 2, 3, 4, 5}));
        // With the default names, battery types 7 and 255 lie beyond the table: no name comes
        // back, and the error names the type.
        EXPECT_FALSE(name.Ok());
        EXPECT_EQ(name.Name, "");
        EXPECT_NE(name.Error.find("battery type " + std::to_string(type)), std::string::npos)
            << name.Error;
    }
}

}  // namespace
}  // namespace volt
