#pragma once
// Keeps every recorded run beyond its window. While a channel records, the window's samples go
// to a journal in "Data/Journal/" (files/run_journal.h), one append per recording tick, written
// and synced by a thread of the journal's own. When the run ends it becomes a run file in
// "Data/Runs/", named by DefaultRunFileName at the run's start and byte for byte what Save would
// write for the window then, and the journal is removed. A run file that cannot be written is
// kept in memory and tried again every ten ticks, its journal kept until it is written.
//
// At a quit the runs still unfiled are tried again, or written to another folder; what is left
// is let go: each journal is marked (files/run_archive.h) for the next start to file or set
// aside, and a line names each run.
//
// The alerts of a run (NoteAlert) go with it: those decided while it records and at its end
// (the end's alerts are decided right after the run is filed). Once a run is filed and the
// recording tick after its end has come, TakeFiledAlerts hands its list over for the library.
//
// The main window tells the user of trouble through TakeNotice: once when the disk starts to
// refuse the journal or a run file, once when everything has caught up. GUI thread only.

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/disk_ops.h"
#include "files/journal_writer.h"
#include "files/run_archive.h"
#include "graph/cgm_header.h"
#include "library/library_run.h"
#include "monitor/channel_state.h"
#include "monitor/run_observer.h"

namespace volt {

class BatteryTypeNames;
class GraphDocument;
class LocalClock;
struct SampleRecord;

inline constexpr int kRunFileRetryTicks = 10;  // recording ticks: 10 s

struct JournalNotice {
    bool Failing = false;  // true: the text says what fails; false: all caught up
    std::string Text;
};

// Ended runs whose run file is not written.
// The alerts of a run that is now a run file.
struct FiledAlerts {
    std::filesystem::path File;
    std::vector<RunAlert> Alerts;
};

struct UnfiledRuns {
    std::size_t Count = 0;
    std::filesystem::path Folder;  // where they belong
    std::string Reason;            // the platform's word for the last failure
};

class RunJournals final : public RunObserver {
  public:
    // names, clock and ops must outlive the journals.
    RunJournals(RunArchive archive, const BatteryTypeNames& names, const LocalClock& clock,
                DiskOps& ops = PosixDiskOps(),
                std::chrono::milliseconds retryAfter = kJournalRetryInterval);
    ~RunJournals() override;
    RunJournals(const RunJournals&) = delete;
    RunJournals& operator=(const RunJournals&) = delete;

    void RunStarted(int channel, GraphWindowOps& window) override;
    void SampleRecorded(int channel, GraphWindowOps& window) override;
    void RunEnded(int channel, GraphWindowOps& window) override;

    // Once a second, after the recording tick: retries the run files that could not be written.
    void Tick();
    // The program is closing: every live run ends as at a normal end.
    void EndAll();

    // An alert of the channel's run in that window: the live run's, or the one that has just
    // ended there. Any other is no run kept here (one without a sample) and is dropped.
    void NoteAlert(int channel, const GraphWindowOps& window, RunAlert alert);
    // The runs filed since the last call that raised alerts, each with its list; the runs that
    // ended since are no longer told alerts.
    [[nodiscard]] std::vector<FiledAlerts> TakeFiledAlerts();

    // A channel records into a journal.
    [[nodiscard]] bool AnyLive() const noexcept;
    // Ended runs kept as run files, oldest first.
    [[nodiscard]] const std::vector<std::filesystem::path>& KeptRuns() const noexcept {
        return kept_;
    }
    // Ended runs still waiting for their run file.
    [[nodiscard]] std::size_t WaitingRuns() const noexcept { return waiting_.size(); }
    [[nodiscard]] UnfiledRuns Unfiled() const;
    // Tries every waiting run at once in its folder; true when none is left waiting.
    bool RetryUnfiled();
    // Writes every waiting run into another folder (made when missing) instead; true when none
    // is left waiting.
    bool FileUnfiledIn(const std::filesystem::path& folder);
    // Gives up every waiting run: its journal is marked for the next start, ".ended" when it
    // holds the run whole, ".short" when not. One line per run says what became of it.
    [[nodiscard]] std::vector<std::string> LetUnfiledGo();
    // The journal of a live channel, or nullptr.
    [[nodiscard]] JournalWriter* Journal(int channel) noexcept;

    // A change of the trouble state since the last call.
    [[nodiscard]] std::optional<JournalNotice> TakeNotice();

  private:
    struct Live {
        const GraphWindowOps* Window = nullptr;
        const GraphDocument* Document = nullptr;
        std::unique_ptr<JournalWriter> Writer;
        const SampleRecord* LastSample = nullptr;  // the newest sample in the journal
        std::uint32_t Samples = 0;
        CgmHeader Header;  // as last journaled, SampleCount 0
        LocalDateTime Started;
        std::uint32_t Serial = 0;  // which run of this program: its alerts find it after its end
        std::vector<RunAlert> Alerts;
    };
    struct Waiting {
        std::vector<std::uint8_t> Image;
        std::string Name;  // the run file's stem, Windows-1252
        std::uint32_t Samples = 0;
        std::filesystem::path File;
        std::unique_ptr<JournalWriter> Writer;  // the journal stays until the file is written
        int TicksLeft = kRunFileRetryTicks;
        std::string Error;
        std::uint32_t Serial = 0;
        std::vector<RunAlert> Alerts;
    };
    // The run that ended last in a channel's window, until the next tick or run there.
    struct JustEnded {
        const GraphWindowOps* Window = nullptr;
        std::uint32_t Serial = 0;
    };

    void Open(Live& live, int channel, const GraphWindowOps& window);
    void Catchup(Live& live);
    void End(Live& live);
    // Writes the run file; on success the journal goes and the run counts as kept.
    bool File(Waiting& ended);
    [[nodiscard]] std::optional<std::string> Trouble() const;

    RunArchive archive_;
    const BatteryTypeNames& names_;
    const LocalClock& clock_;
    DiskOps& ops_;
    std::chrono::milliseconds retryAfter_;
    std::array<Live, kChannelCount> live_;
    std::vector<Waiting> waiting_;
    std::vector<std::filesystem::path> kept_;
    // Filed runs whose list still takes the alerts of their end.
    std::vector<std::pair<std::uint32_t, FiledAlerts>> filedAlerts_;
    std::array<JustEnded, kChannelCount> justEnded_{};
    bool failing_ = false;
    std::uint32_t opened_ = 0;          // journals opened by this program: part of their names
    std::vector<std::uint8_t> buffer_;  // the bytes of one tick, reused
};

}  // namespace volt
