/*
 * Reads run files into graph documents and writes documents back as run files. LoadRunFile first
 * lets CheckRunFile judge the header, then copies the header bytes, walks the records with
 * WalkRunFileRecords to append one node per sample, and finally sets SampleCount to the nodes
 * actually appended. The path overload of ReadRunFile tests the magic on a header-sized prefix,
 * then reads up to kMaxRunFileBytes and hands the bytes to the span overload. BuildRunFileImage
 * lays out the header, then every value record, then every cell record. WriteRunFile stores the
 * magic, builds that image in memory and replaces the file with it.
 */
#include "files/run_file.h"

#include <algorithm>
#include <new>

#include "common/battery_type_names.h"
#include "common/byte_order.h"
#include "common/file_replace.h"
#include "common/local_clock.h"
#include "common/regular_file.h"
#include "files/run_file_magic.h"
#include "files/run_identity.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

// Value record: Voltage, Current, Capacity, Temperature.
constexpr std::size_t kVoltageAt = 0;
constexpr std::size_t kCurrentAt = 4;
constexpr std::size_t kCapacityAt = 8;
constexpr std::size_t kTemperatureAt = 12;
// Each cell takes two bytes, so cell c sits at 2*c inside its 24-byte cell record.
constexpr std::size_t kCellBytes = 2;

// Samples to write: the first SampleCount nodes of the list, never more than it holds.
std::size_t SamplesToWrite(const GraphDocument& document) noexcept {
    // A zero or negative declared count stops the loop at once, so nothing is written; the int64
    // cast keeps the comparison signed. E.g. SampleCount 5 with 3 nodes gives 3, and with 8 nodes
    // gives 5.
    const std::int32_t declared = document.Header.SampleCount;
    std::size_t count = 0;
    for (const SampleRecord* node = FirstSample(document);
         node != nullptr && static_cast<std::int64_t>(count) < declared; node = NextSample(*node)) {
        ++count;
    }
    return count;
}

// The length byte and the 15 characters; the rest of FileMagic stays as it stands.
void StoreRunFileMagic(CgmHeader& header) noexcept {
    // Byte 0 holds the magic's length, which IsRunFile compares before the characters; the
    // characters follow from byte 1.
    header.FileMagic[0] = static_cast<std::uint8_t>(kRunFileMagic.size());
    std::copy(kRunFileMagic.begin(), kRunFileMagic.end(), header.FileMagic.begin() + 1);
}

char ReplacedInFileName(char c) noexcept {
    switch (c) {
        case '/':
        case ':':
        case ';':
        case '+':
        case '-':
        case '*':
        case '%':
        case '=':
        case '\\':
            return '_';
        default:
            return c;
    }
}

}  // namespace

// NotRunFile and Damaged show the same file-error text; Loaded and Missing return nothing, so no
// message is shown for them.
std::optional<std::string_view> RunFileReadReport::Message() const noexcept {
    switch (Status) {
        case RunFileReadStatus::NotRunFile:
        case RunFileReadStatus::Damaged:
            return kFileErrorText;
        case RunFileReadStatus::OutOfMemory:
            return kOutOfMemoryMessage;
        case RunFileReadStatus::Loaded:
        case RunFileReadStatus::Missing:
            break;
    }
    return std::nullopt;
}

RunFileReadReport LoadRunFile(GraphDocument& fresh, std::span<const std::uint8_t> bytes) noexcept {
    RunFileReadReport report;
    report.Check = CheckRunFile(bytes);
    // Returning here, before ApplyCgmHeaderBytes, is what leaves the document untouched for a file
    // that cannot be read.
    if (!report.Check.Readable()) {
        report.Status =
            report.Check.IsRunFile ? RunFileReadStatus::Damaged : RunFileReadStatus::NotRunFile;
        return report;
    }
    ApplyCgmHeaderBytes(fresh.Header, bytes);
    const std::int32_t declared = fresh.Header.SampleCount;
    report.DeclaredSampleCount = declared;

    // Check.Samples is already clamped to 0..kMaxRunFileSamples. The walk stops at the first
    // sample whose node cannot be allocated, and Visited counts only the samples appended before
    // it.
    const RunFileRecordWalk walk =
        WalkRunFileRecords(bytes, report.Check.Samples, [&](const SampleValues& values) {
            if (AppendSampleNode(fresh, values) == nullptr) {
                report.Status = RunFileReadStatus::OutOfMemory;
                return false;
            }
            return true;
        });
    report.ZeroFilled = walk.ZeroFilled;
    const std::int64_t loaded = walk.Visited;
    // The list now decides the count. E.g. a header count of -4 loads 0 samples and stores 0; a
    // count of 100 with an allocation failure at the 41st sample stores 40.
    fresh.Header.SampleCount = static_cast<std::int32_t>(loaded);
    report.SamplesLoaded = fresh.Header.SampleCount;
    // True whenever the two differ, which covers a negative header count and a walk cut short by
    // an allocation failure.
    report.SampleCountCorrected = loaded != declared;
    fresh.Modified = kFlagOff;
    return report;
}

RunFileRead ReadRunFile(std::span<const std::uint8_t> bytes) {
    // The document is allocated before loading, so even a refused file yields a non-null, empty
    // document.
    RunFileRead read{std::make_unique<GraphDocument>(), {}};
    read.Report = LoadRunFile(*read.Document, bytes);
    return read;
}

std::optional<std::string> ReadRunFileBytes(const std::filesystem::path& path) {
    return ReadRegularFile(path, kMaxRunFileBytes);
}

RunFileRead ReadRunFile(const std::filesystem::path& path) {
    const std::optional<RegularFile> file = RegularFile::Open(path);
    std::error_code ec;
    RunFileRead failed{std::make_unique<GraphDocument>(), {}};
    // Missing needs both: the open failed and the path is no regular file. A regular file that
    // cannot be opened falls through and ends as NotRunFile.
    if (!file && !std::filesystem::is_regular_file(path, ec)) {
        failed.Report.Status = RunFileReadStatus::Missing;
        return failed;
    }
    // The magic is tested on the first bytes before the rest is read.
    std::optional<std::string> contents;
    if (file) {
        contents = file->Read(kCgmHeaderBytes);
        if (contents &&
            IsRunFile(std::span<const std::uint8_t>(
                reinterpret_cast<const std::uint8_t*>(contents->data()), contents->size()))) {
            // Only an allocation failure of this full read becomes OutOfMemory; the returned
            // document stays empty.
            try {
                contents = file->Read(kMaxRunFileBytes);
            } catch (const std::bad_alloc&) {
                failed.Report.Status = RunFileReadStatus::OutOfMemory;
                return failed;
            }
        } else {
            // A failed header read and a wrong magic both clear the contents, so the test below
            // reports NotRunFile.
            contents.reset();
        }
    }
    if (!contents) {
        // Exists but fails the magic test or cannot be read: "File Error".
        failed.Report.Status = RunFileReadStatus::NotRunFile;
        return failed;
    }
    // The span overload still runs CheckRunFile, so a file with the right magic can end as Damaged
    // here.
    return ReadRunFile(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(contents->data()), contents->size()));
}

std::vector<std::uint8_t> BuildRunFileImage(const GraphDocument& document) {
    // Header plus 40 bytes per sample, e.g. 3 samples give 277 + 3 × (16 + 24) = 397 bytes.
    const std::size_t count = SamplesToWrite(document);
    std::vector<std::uint8_t> image(kCgmHeaderBytes +
                                    count * (kValueRecordBytes + kCellRecordBytes));
    const std::span<std::uint8_t> out(image);

    // A copy, so setting the magic and the count here leaves the document's own header as it is.
    CgmHeader header = document.Header;
    StoreRunFileMagic(header);
    header.SampleCount = static_cast<std::int32_t>(count);
    const CgmHeaderImage headerImage = SerializeCgmHeader(header);
    std::copy(headerImage.begin(), headerImage.end(), image.begin());

    // After this loop `at` stands at kCgmHeaderBytes + count × 16, exactly where the cell block
    // starts, and the second loop goes on from there.
    std::size_t at = kCgmHeaderBytes;
    std::size_t written = 0;
    for (const SampleRecord* node = FirstSample(document); node != nullptr && written < count;
         node = NextSample(*node), ++written, at += kValueRecordBytes) {
        WriteLe32(out, at + kVoltageAt, node->Voltage);
        WriteLe32(out, at + kCurrentAt, node->Current);
        WriteLe32(out, at + kCapacityAt, node->Capacity);
        WriteLe32(out, at + kTemperatureAt, node->Temperature);
    }
    // Both loops walk the same first `count` nodes, so cell record k belongs to value record k.
    written = 0;
    for (const SampleRecord* node = FirstSample(document); node != nullptr && written < count;
         node = NextSample(*node), ++written, at += kCellRecordBytes) {
        for (std::size_t c = 0; c < kCellCount; ++c) {
            WriteLe16(out, at + kCellBytes * c, node->Cells[c]);
        }
    }
    return image;
}

std::optional<std::string> WriteRunFile(GraphDocument& document,
                                        const std::filesystem::path& path) {
    // The magic goes into the document's own header, not only into the image, and stays there even
    // when the write below fails.
    StoreRunFileMagic(document.Header);

    std::vector<std::uint8_t> image;
    try {
        image = BuildRunFileImage(document);
    } catch (const std::bad_alloc&) {
        return std::string(kOutOfMemoryMessage);
    }
    // An error text comes back on failure; Modified is cleared only when nothing came back.
    std::optional<std::string> error = ReplaceFileContents(path, image);
    if (!error) {
        document.Modified = kFlagOff;
    }
    return error;
}

RunFileName DefaultRunFileName(const GraphDocument& document, const BatteryTypeNames& names,
                               const LocalClock& clock) {
    const CgmHeader& h = document.Header;
    RunFileName result;
    // Checked before names[h.BatteryType], so a damaged BatteryType never indexes past the names.
    if (std::optional<std::string> error = BatteryTypeError(h)) {
        result.Error = std::move(*error);
        return result;
    }
    // Channel is shown one-based: a stored 1 gives "CH2".
    const std::string channel = std::to_string(int{h.Channel} + 1);
    const std::string battery(names[h.BatteryType]);
    std::string name = "CH" + channel;
    // Modes 2 and 1 add their word; any other mode adds only the separator, giving "CH1_" followed
    // by the battery name.
    switch (h.Mode) {
        case 2:
            name += "_Charge_";
            break;
        case 1:
            name += "_Discharge_";
            break;
        default:
            name += '_';
            break;
    }
    name += battery;
    const LocalDateTime now = clock.Now();
    name += '_' + TwoDigitText(now.Year) + TwoDigitText(now.Month) + TwoDigitText(now.Day) + '_' +
            TwoDigitText(now.Hour) + TwoDigitText(now.Minute) + TwoDigitText(now.Second) + '_';
    // Applied after assembly, so characters coming from the battery name are replaced too; the '_'
    // separators stay as they are.
    std::transform(name.begin(), name.end(), name.begin(), ReplacedInFileName);
    result.Name = std::move(name);
    return result;
}

}  // namespace volt
