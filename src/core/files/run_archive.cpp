#include "files/run_archive.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

#include "common/cp1252.h"
#include "common/file_replace.h"
#include "common/local_clock.h"
#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

constexpr int kMaxNameTries = 1000;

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
    const fs::file_time_type written = fs::last_write_time(file, ec);
    if (!ec) {
        const auto system = std::chrono::time_point_cast<std::chrono::seconds>(
            std::chrono::file_clock::to_sys(written));
        if (const auto local = LocalDateTimeAt(std::chrono::system_clock::to_time_t(system))) {
            return *local;
        }
    }
    return SystemLocalClock().Now();
}

std::optional<std::vector<std::uint8_t>> ReadAtMost(const fs::path& file, std::uintmax_t limit) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::error_code ec;
    const std::uintmax_t size = std::min(fs::file_size(file, ec), limit);
    if (ec) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
}

std::vector<fs::path> JournalsIn(const fs::path& folder) {
    std::vector<fs::path> journals;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (it->path().extension() == kJournalExtension && it->is_regular_file(kind)) {
            journals.push_back(it->path());
        }
    }
    std::sort(journals.begin(), journals.end());
    return journals;
}

}  // namespace

RunArchive RunArchiveOf(const fs::path& applicationDirectory) {
    return {applicationDirectory / "Data" / "Journal", applicationDirectory / "Data" / "Runs"};
}

fs::path FreeFileName(const fs::path& folder, std::string_view cp1252Name,
                      std::string_view extension) {
    const std::string stem = Cp1252ToUtf8(cp1252Name);
    fs::path candidate = folder / (stem + std::string(extension));
    std::error_code ec;
    for (int n = 1; n <= kMaxNameTries && fs::exists(fs::symlink_status(candidate, ec)); ++n) {
        candidate = folder / (stem + std::to_string(n) + std::string(extension));
    }
    return candidate;
}

std::string KeptRunName(const GraphDocument& document, const BatteryTypeNames& names,
                        const LocalClock& clock) {
    RunFileName name = DefaultRunFileName(document, names, clock);
    if (name.Ok()) {
        return std::move(name.Name);
    }
    const LocalDateTime now = clock.Now();
    return "CH" + std::to_string(int{document.Header.Channel} + 1) + '_' + TwoDigitText(now.Year) +
           TwoDigitText(now.Month) + TwoDigitText(now.Day) + '_' + TwoDigitText(now.Hour) +
           TwoDigitText(now.Minute) + TwoDigitText(now.Second) + '_';
}

JournalRecovery RecoverJournals(const RunArchive& archive, const BatteryTypeNames& names,
                                DiskOps& ops) {
    JournalRecovery recovery;
    for (const fs::path& journal : JournalsIn(archive.Journals)) {
        std::error_code ec;
        const std::optional<std::vector<std::uint8_t>> bytes =
            ReadAtMost(journal, kMaxJournalBytes);
        if (!bytes) {
            recovery.Errors.push_back("Cannot read \"" + journal.string() + "\".");
            continue;
        }
        const JournalRead read = ReadRunJournal(*bytes);
        if (read.Samples.empty()) {
            fs::remove(journal, ec);
            continue;
        }
        const std::unique_ptr<GraphDocument> document = RecoveredDocument(read);
        const FixedClock cutOff(LastWriteMoment(journal));
        const fs::path file =
            FreeFileName(archive.Runs, KeptRunName(*document, names, cutOff), kRunFileExtension);
        fs::create_directories(archive.Runs, ec);
        if (std::optional<std::string> error =
                ReplaceFileContents(file, BuildRunFileImage(*document), ops)) {
            recovery.Errors.push_back(std::move(*error));
            continue;
        }
        fs::remove(journal, ec);
        recovery.Runs.push_back({file, document->Header.SampleCount, read.Dropped(bytes->size())});
    }
    return recovery;
}

}  // namespace volt
