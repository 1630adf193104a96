#pragma once
// Where recorded runs are kept without a Save: the journals of live runs in
// ApplicationDirectory + "Data/Journal/", the run files of ended ones in "Data/Runs/". At the
// start, a journal left behind by a program that died during a run is turned into a run file
// there (RecoverJournals); the window then opens it. A journal that cannot be read whole is kept
// in "Data/Journal/Damaged/" for a closer look.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/disk_ops.h"
#include "common/local_clock.h"

namespace volt {

class BatteryTypeNames;
class GraphDocument;

inline constexpr std::string_view kJournalExtension = ".journal";
inline constexpr std::string_view kRunFileExtension = ".CGM";  // as the Save dialog adds it
// A journal beyond this many bytes is read only this far: more than a full run of samples with
// a header record at every tick.
inline constexpr std::uintmax_t kMaxJournalBytes = 16U << 20U;

struct RunArchive {
    std::filesystem::path Journals;  // ApplicationDirectory + "Data/Journal/"
    std::filesystem::path Runs;      // ApplicationDirectory + "Data/Runs/"
};

[[nodiscard]] RunArchive RunArchiveOf(const std::filesystem::path& applicationDirectory);
// Journals set aside: archive.Journals / "Damaged".
[[nodiscard]] std::filesystem::path DamagedJournalsOf(const RunArchive& archive);

// folder / name + extension, or with "1", "2", ... before the extension while that name is
// taken (at most 1000 tries; the last one is then used). name is Windows-1252 text, as
// DefaultRunFileName gives it.
[[nodiscard]] std::filesystem::path FreeFileName(const std::filesystem::path& folder,
                                                 std::string_view cp1252Name,
                                                 std::string_view extension);

// The stem a run is kept under: DefaultRunFileName at the moment the run started (so that a
// listing of the folder sorts as the runs happened), or "CH<n>_<yymmdd>_<hhmmss>_" for a damaged
// battery type that has no name.
[[nodiscard]] std::string KeptRunName(const GraphDocument& document, const BatteryTypeNames& names,
                                      const LocalDateTime& started);

// A journal is named "CH<n>_<yymmdd>_<hhmmss>_<k>" after the moment its run started. One that the
// program left behind at a quit carries a mark before its extension: ".ended" when its run had
// ended and only the run file could not be written, ".short" when the journal's own writes
// failed too, so that it lacks samples the run had.
inline constexpr std::string_view kEndedJournalMark = ".ended";
inline constexpr std::string_view kShortJournalMark = ".short";
// The start in a journal's stem, marked or not.
[[nodiscard]] std::optional<LocalDateTime> JournalStart(std::string_view stem) noexcept;

struct RecoveredRun {
    std::filesystem::path RunFile;
    std::int32_t Samples = 0;
    bool Dropped = false;  // a torn last record or garbage behind the whole records
    bool Ended = false;    // the run had ended: the program quit before it could file it
};

struct JournalRecovery {
    std::vector<RecoveredRun> Runs;
    // One text per journal whose run file could not be written; that journal is kept for the
    // next start.
    std::vector<std::string> Errors;
    // Journals that could not be read whole, moved to DamagedJournalsOf(archive) under these
    // names; what they held up to the damage is among Runs.
    std::vector<std::filesystem::path> SetAside;
};

// What the window says of the journals set aside, or nothing when there were none, e.g.
// 'A damaged run journal was set aside in "/home/ann/Voltaris/Data/Journal/Damaged".'
[[nodiscard]] std::optional<std::string> SetAsideText(const RunArchive& archive,
                                                      const JournalRecovery& recovery);

// What the window says of the runs recovered, e.g. '2 runs were recovered from the journals in
// "/home/ann/Voltaris/Data/Journal".'; nothing when there were none.
[[nodiscard]] std::optional<std::string> RecoveredText(const RunArchive& archive,
                                                       const JournalRecovery& recovery);

// Turns every journal in archive.Journals into a run file in archive.Runs, named by
// KeptRunName at the start in the journal's name (at its last write when the name holds none),
// and removes the journal. A journal without a single whole sample gives no run file. A run file in
// archive.Runs that already holds the journal's run (its header but for the count, and the
// journal's samples first: the program died after filing the ended run, before removing its
// journal) is not written again. A journal that is not read whole, that holds not even its preamble
// (its first write never reached the disk) or that is marked short is moved aside instead of
// removed. A journal that another program holds locked belongs to a live run and is left alone.
// Never throws on damaged or unreadable journals.
[[nodiscard]] JournalRecovery RecoverJournals(const RunArchive& archive,
                                              const BatteryTypeNames& names,
                                              DiskOps& ops = PosixDiskOps());

}  // namespace volt
