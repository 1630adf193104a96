/*
 * Turns the run journals that a previous program left behind into run files at start-up, and
 * builds the texts the window shows about it. RecoverJournals takes the journals in name order,
 * opens and locks each one, parses it and builds a run file image from its samples. It skips the
 * image when it is unreadable or already filed, and otherwise names it from the start in the
 * journal's stem (JournalStart, KeptRunName, FreeFileName) and writes it. Each journal is then
 * removed, set aside under Damaged, or left in place when its run file could not be written.
 * RecoveredText and SetAsideText summarize the resulting JournalRecovery.
 */
#include "files/run_archive.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <system_error>

#include "common/cp1252.h"
#include "common/file_replace.h"
#include "common/local_clock.h"
#include "common/regular_file.h"
#include "files/run_file.h"
#include "files/run_file_check.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// Bounds the numbered names tried by FreeFileName and SetAside; once it runs out, the last
// candidate is used even if it is taken.
constexpr int kMaxNameTries = 1000;

// Lets DefaultRunFileName, which asks a LocalClock for the time, name a run by the moment it
// started rather than by the moment of recovery.
class FixedClock final : public LocalClock {
  public:
    explicit FixedClock(const LocalDateTime& moment) : moment_(moment) {}
    [[nodiscard]] LocalDateTime Now() const override { return moment_; }

  private:
    LocalDateTime moment_;
};

// The moment of the journal's last write, in local time; now when the file system cannot say.
LocalDateTime LastWriteMoment(const fs::path& file) {
    std::error_code ec;
    // The error_code overload does not throw, so a vanished or unreadable file only leads to the
    // fallback below.
    const fs::file_time_type written = fs::last_write_time(file, ec);
    if (!ec) {
        // file_clock is converted to system time and cut to whole seconds, so that to_time_t and
        // the local breakdown see a plain second count.
        const auto system = std::chrono::time_point_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written));
        if (const auto local = LocalDateTimeAt(std::chrono::system_clock::to_time_t(system))) {
            return *local;
        }
    }
    // Reached when the time cannot be read or cannot be turned into local time.
    return SystemLocalClock().Now();
}

std::span<const std::uint8_t> BytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The header image with its sample count cleared, for comparing two runs' headers.
CgmHeader HeaderWithoutCount(std::span<const std::uint8_t> image) {
    // first<kCgmHeaderBytes> needs at least that many bytes; each caller checks the size before
    // calling.
    CgmHeader header = ParseCgmHeader(image.first<kCgmHeaderBytes>());
    header.SampleCount = 0;
    return header;
}

// Whether the run file `candidate` holds the run of `image`, a run file image of N samples: the
// same header but for the count, at least N samples, and image's samples first.
bool HoldsRun(std::span<const std::uint8_t> candidate, std::span<const std::uint8_t> image) {
    // The layout is read as the header, then all value records, then all cell records. For
    // example, with n = 3 in the image and m = 5 in the candidate, the candidate's cells start at
    // header + 5 value records and the image's at header + 3.
    constexpr std::size_t kSampleBytes = kValueRecordBytes + kCellRecordBytes;
    if (candidate.size() < kCgmHeaderBytes || image.size() < kCgmHeaderBytes ||
        !(HeaderWithoutCount(candidate) == HeaderWithoutCount(image))) {
        return false;
    }
    const std::size_t n = (image.size() - kCgmHeaderBytes) / kSampleBytes;
    const std::int32_t declared = ParseCgmHeader(candidate.first<kCgmHeaderBytes>()).SampleCount;
    // The declared count must cover the image's samples and match the candidate's actual size
    // exactly, so a torn or padded candidate never matches.
    if (declared < 0 || static_cast<std::size_t>(declared) < n ||
        candidate.size() != kCgmHeaderBytes + static_cast<std::size_t>(declared) * kSampleBytes) {
        return false;
    }
    const auto m = static_cast<std::size_t>(declared);
    const auto same = [](std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    };
    return same(candidate.subspan(kCgmHeaderBytes, n * kValueRecordBytes),
                image.subspan(kCgmHeaderBytes, n * kValueRecordBytes)) &&
           same(candidate.subspan(kCgmHeaderBytes + m * kValueRecordBytes, n * kCellRecordBytes),
                image.subspan(kCgmHeaderBytes + n * kValueRecordBytes, n * kCellRecordBytes));
}

// A run file in the folder that already holds the run of `image`.
bool RunAlreadyFiled(const fs::path& runs, std::span<const std::uint8_t> image) {
    std::error_code ec;
    // An iteration error, a missing folder among them, ends the search with no match.
    for (fs::directory_iterator it(runs, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != kRunFileExtension) {
            continue;
        }
        const std::optional<RegularFile> file = RegularFile::Open(it->path());
        if (!file) {
            continue;
        }
        // The header alone rules out nearly every other run before a whole file is read.
        const std::optional<std::string> header = file->Read(kCgmHeaderBytes);
        if (!header || header->size() < kCgmHeaderBytes ||
            !(HeaderWithoutCount(BytesOf(*header)) == HeaderWithoutCount(image))) {
            continue;
        }
        // HoldsRun checks the size against the declared count, so a file the read cap cut short is
        // not taken as a match.
        const std::optional<std::string> whole = file->Read(kMaxRunFileBytes);
        if (whole && HoldsRun(BytesOf(*whole), image)) {
            return true;
        }
    }
    return false;
}

// Moves the journal into the folder of damaged ones; the new path, or nothing when it stays.
std::optional<fs::path> SetAside(const fs::path& journal, const fs::path& damaged, DiskOps& ops) {
    std::error_code ec;
    // A failure here is left for the Rename below to report.
    fs::create_directories(damaged, ec);
    const std::string stem = journal.stem().string();
    fs::path target = damaged / journal.filename();
    // symlink_status makes a dangling link count as taken too. Names go journal.journal, then
    // stem_1.journal, stem_2.journal and so on.
    for (int n = 1; n <= kMaxNameTries && fs::exists(fs::symlink_status(target, ec)); ++n) {
        target = damaged / (stem + '_' + std::to_string(n) + std::string(kJournalExtension));
    }
    // When the move fails the journal stays where it was and nothing is reported for it.
    if (ops.Rename(journal, target) != 0) {
        return std::nullopt;
    }
    return target;
}

std::vector<fs::path> JournalsIn(const fs::path& folder) {
    std::vector<fs::path> journals;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // Only regular files are taken; folders such as Damaged are passed by even when their name
        // ends in the extension.
        if (it->path().extension() == kJournalExtension && it->is_regular_file(kind)) {
            journals.push_back(it->path());
        }
    }
    // Sorting fixes the order in which journals are recovered and their runs reported.
    std::sort(journals.begin(), journals.end());
    return journals;
}

}  // namespace

RunArchive RunArchiveOf(const fs::path& applicationDirectory) {
    return {applicationDirectory / "Data" / "Journal", applicationDirectory / "Data" / "Runs"};
}

fs::path DamagedJournalsOf(const RunArchive& archive) {
    return archive.Journals / "Damaged";
}

fs::path FreeFileName(const fs::path& folder, std::string_view cp1252Name,
                      std::string_view extension) {
    // The name is converted to UTF-8 first. The number goes straight after the stem with no
    // separator, e.g. "X.CGM", then "X1.CGM", "X2.CGM".
    const std::string stem = Cp1252ToUtf8(cp1252Name);
    fs::path candidate = folder / (stem + std::string(extension));
    std::error_code ec;
    for (int n = 1; n <= kMaxNameTries && fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = folder / (stem + std::to_string(n) + std::string(extension));
    }
    return candidate;
}

std::string KeptRunName(const GraphDocument& document, const BatteryTypeNames& names,
                        const LocalDateTime& started) {
    RunFileName name = DefaultRunFileName(document, names, FixedClock(started));
    if (name.Ok()) {
        return std::move(name.Name);
    }
    // Fallback stem: a channel of 2 gives "CH3_" followed by the start's two-digit fields and a
    // trailing underscore.
    const LocalDateTime& now = started;
    return "CH" + std::to_string(int{document.Header.Channel} + 1) + '_' + TwoDigitText(now.Year) +
           TwoDigitText(now.Month) + TwoDigitText(now.Day) + '_' + TwoDigitText(now.Hour) +
           TwoDigitText(now.Minute) + TwoDigitText(now.Second) + '_';
}

std::optional<LocalDateTime> JournalStart(std::string_view stem) noexcept {
    // "CH<n>_yymmdd_hhmmss_..."
    constexpr std::size_t kStampAt = 4;
    constexpr std::size_t kStampChars = 14;
    // The fixed offsets need a one-digit channel, giving "CH<d>_yymmdd_hhmmss_": underscores at 3,
    // 10 and 17, so at least 18 characters. A stem with a longer channel number gives no start.
    if (stem.size() < kStampAt + kStampChars || !stem.starts_with("CH") || stem[3] != '_' ||
        stem[kStampAt + 6] != '_' || stem[kStampAt + 13] != '_') {
        return std::nullopt;
    }
    std::array<int, 6> fields{};
    for (std::size_t k = 0; k < fields.size(); ++k) {
        // Date pairs start at 4, 6 and 8; time pairs skip the underscore and start at 11, 13 and
        // 15.
        const std::size_t at = kStampAt + 2 * k + (k >= 3 ? 1 : 0);
        const char tens = stem[at];
        const char ones = stem[at + 1];
        if (tens < '0' || tens > '9' || ones < '0' || ones > '9') {
            return std::nullopt;
        }
        fields[k] = (tens - '0') * 10 + (ones - '0');
    }
    // Two-digit years are read as 2000 and later. year_month_day::ok rejects impossible dates such
    // as month 13 or day 31 of a 30-day month.
    const LocalDateTime t{2000 + fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]};
    const std::chrono::year_month_day date{std::chrono::year{t.Year},
                                           std::chrono::month{static_cast<unsigned>(t.Month)},
                                           std::chrono::day{static_cast<unsigned>(t.Day)}};
    if (!date.ok() || t.Hour > 23 || t.Minute > 59 || t.Second > 59) {
        return std::nullopt;
    }
    return t;
}

std::optional<std::string> RecoveredText(const RunArchive& archive,
                                         const JournalRecovery& recovery) {
    const std::size_t count = recovery.Runs.size();
    if (count == 0) {
        return std::nullopt;
    }
    const std::string from = " from the journals in \"" + archive.Journals.string() + "\".";
    // Only the count chooses the wording; with zero runs there is no text at all.
    return count == 1 ? "A run was recovered" + from
                      : std::to_string(count) + " runs were recovered" + from;
}

std::optional<std::string> SetAsideText(const RunArchive& archive,
                                        const JournalRecovery& recovery) {
    const std::size_t count = recovery.SetAside.size();
    if (count == 0) {
        return std::nullopt;
    }
    const std::string folder = "\"" + DamagedJournalsOf(archive).string() + "\".";
    return count == 1 ? "A damaged run journal was set aside in " + folder
                      : std::to_string(count) + " damaged run journals were set aside in " + folder;
}

JournalRecovery RecoverJournals(const RunArchive& archive, const BatteryTypeNames& names,
                                DiskOps& ops) {
    JournalRecovery recovery;
    for (const fs::path& journal : JournalsIn(archive.Journals)) {
        // Held open, and locked, until the journal is removed or moved.
        const std::optional<RegularFile> opened = RegularFile::Open(journal);
        // A failed TryLock means another program holds the journal, which is then neither read,
        // reported nor touched. A journal that could not be opened falls through to the read
        // error.
        if (opened && !opened->TryLock()) {
            continue;
        }
        const std::optional<std::string> text =
            opened ? opened->Read(kMaxJournalBytes) : std::nullopt;
        if (!text) {
            recovery.Errors.push_back("Cannot read \"" + journal.string() + "\".");
            continue;
        }
        const std::span<const std::uint8_t> bytes = BytesOf(*text);
        const JournalRead read = ReadRunJournal(bytes);
        const std::string stem = journal.stem().string();
        const bool ended = stem.ends_with(kEndedJournalMark);
        const bool markedShort = stem.ends_with(kShortJournalMark);
        // A header that no recording writes gives a run file that every reader refuses: none
        // is filed, and the journal is set aside as damaged.
        bool refused = false;
        // With no whole sample nothing is filed and refused stays false, so the journal may still
        // be removed below.
        if (!read.Samples.empty()) {
            const std::unique_ptr<GraphDocument> document = RecoveredDocument(read);
            const std::vector<std::uint8_t> image = BuildRunFileImage(*document);
            refused = !CheckRunFile(image).Readable();
            // An image already filed gives no new run file and no entry in Runs, but the journal
            // is still removed or set aside.
            if (!refused && !RunAlreadyFiled(archive.Runs, image)) {
                const LocalDateTime started = JournalStart(stem).value_or(LastWriteMoment(journal));
                const fs::path file = FreeFileName(
                    archive.Runs, KeptRunName(*document, names, started), kRunFileExtension);
                std::error_code ec;
                fs::create_directories(archive.Runs, ec);
                // On a write failure the loop moves on before the removal step, so the journal
                // stays in place for the next start.
                if (std::optional<std::string> error = ReplaceFileContents(file, image, ops)) {
                    recovery.Errors.push_back(std::move(*error));
                    continue;
                }
                recovery.Runs.push_back(
                    {file, document->Header.SampleCount, read.Dropped(bytes.size()), ended});
            }
        }
        // A journal without its preamble is one whose writes failed from the first: the run it
        // was for may have had samples, so it is kept, as one known to be short is.
        if (!refused && read.HasMagic && !markedShort && JournalReadWhole(read, bytes) &&
            text->size() < kMaxJournalBytes) {
            static_cast<void>(ops.Remove(journal));
        } else if (std::optional<fs::path> kept =
                       SetAside(journal, DamagedJournalsOf(archive), ops)) {
            recovery.SetAside.push_back(std::move(*kept));
        }
    }
    return recovery;
}

}  // namespace volt
