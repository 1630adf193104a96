/*
 * Follows each channel's run through the RunObserver calls. Open starts a journal for the window's
 * document, and Catchup appends the header and any samples after LastSample. End turns the Live
 * into a Waiting entry holding the run file's bytes and tries File at once; entries that fail stay
 * in waiting_ for Tick, the retry calls or LetUnfiledGo. A serial from opened_ ties a run's alerts
 * to it after its end, through justEnded_ and then filedAlerts_ or waiting_. TakeNotice reports
 * only changes between trouble and no trouble.
 */
#include "monitor/run_journals.h"

#include <system_error>

#include "common/file_replace.h"
#include "common/local_clock.h"
#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"
#include "graph/graph_window_ops.h"
#include "library/run_alerts.h"

namespace volt {
namespace {

// How long a quit waits for a journal's writer to finish what it has.
constexpr std::chrono::milliseconds kWholeJournalWait{2000};

// The platform's word at the end of an error text: 'Cannot create file "X". No space left on
// device' gives "No space left on device".
std::string ReasonOf(const std::string& error) {
    // The last occurrence of the mark counts; without it the whole text is the reason.
    const std::size_t quote = error.rfind("\". ");
    return quote == std::string::npos ? error : error.substr(quote + 3);
}

// The journal's header as compared and kept: the samples count, not the header's count.
CgmHeader JournaledHeader(const GraphDocument& document) {
    CgmHeader header = document.Header;
    // The count grows with every sample, so leaving it in would make Catchup see a changed header
    // and journal it again on every tick.
    header.SampleCount = 0;
    return header;
}

}  // namespace

RunJournals::RunJournals(RunArchive archive, const BatteryTypeNames& names, const LocalClock& clock,
                         DiskOps& ops, std::chrono::milliseconds retryAfter)
    : archive_(std::move(archive)),
      names_(names),
      clock_(clock),
      ops_(ops),
      retryAfter_(retryAfter) {}

RunJournals::~RunJournals() = default;

void RunJournals::Open(Live& live, int channel, const GraphWindowOps& window) {
    // Reset first: when the window has no document the channel stays without a Window, so the next
    // SampleRecorded for that window tries Open again.
    live = Live{};
    const GraphDocument* document = window.RunDocument();
    if (document == nullptr) {
        return;
    }
    std::error_code ec;
    // The error code keeps a missing or refused folder from throwing here.
    std::filesystem::create_directories(archive_.Journals, ec);
    const LocalDateTime now = clock_.Now();
    // The channel is numbered from 1, six two-digit time fields follow, and then the opened_
    // count, so two journals opened in the same second still get different names.
    const std::string name = "CH" + std::to_string(channel + 1) + '_' + TwoDigitText(now.Year) +
                             TwoDigitText(now.Month) + TwoDigitText(now.Day) + '_' +
                             TwoDigitText(now.Hour) + TwoDigitText(now.Minute) +
                             TwoDigitText(now.Second) + '_' + std::to_string(++opened_);
    live.Window = &window;
    live.Document = document;
    live.Started = now;
    // opened_ is pre-incremented, so serials start at 1 and 0 can mean "no run".
    live.Serial = opened_;
    live.Writer = std::make_unique<JournalWriter>(
        archive_.Journals / (name + std::string(kJournalExtension)), ops_, retryAfter_);
    // Catchup journals only what follows LastSample, so starting at the list head lets a run that
    // is first seen mid-recording still get every sample.
    live.LastSample = document->ListHead;
    live.Header = JournaledHeader(*document);
    buffer_.clear();
    AppendJournalPreamble(buffer_);
    AppendJournalHeader(buffer_, live.Header);
    // Preamble and header go out as a single append.
    live.Writer->Append(buffer_);
}

void RunJournals::Catchup(Live& live) {
    if (live.Document == nullptr) {
        return;
    }
    buffer_.clear();
    const CgmHeader header = JournaledHeader(*live.Document);
    // SetRunInfo and SetLimits run on every recording tick, but the header is written again only
    // when its content really differs.
    if (!(header == live.Header)) {
        AppendJournalHeader(buffer_, header);
        live.Header = header;
    }
    // Usually one sample; more when a tick's samples came in without a tick of ours.
    for (const SampleRecord* next = NextSample(*live.LastSample); next != nullptr;
         next = NextSample(*next)) {
        // Samples numbers the journaled samples from 0 and ends up as their count.
        AppendJournalSample(buffer_, live.Samples++, *next);
        live.LastSample = next;
    }
    if (!buffer_.empty()) {
        live.Writer->Append(buffer_);
    }
}

void RunJournals::End(Live& live) {
    if (live.Document == nullptr) {
        live = Live{};
        return;
    }
    // Complete, so that a run file that cannot be written now is still whole in the journal.
    Catchup(live);
    // A run with no journaled sample leaves nothing: its journal is removed and no run file is
    // made.
    if (live.Samples == 0) {
        // Nothing was recorded: no run to keep.
        live.Writer->Remove();
        live = Live{};
        return;
    }
    Waiting ended;
    // The image is built now, so later retries write the run as it was at its end, whatever
    // happens to the window afterwards.
    ended.Image = BuildRunFileImage(*live.Document);
    ended.Name = KeptRunName(*live.Document, names_, live.Started);
    ended.Samples = live.Samples;
    ended.File = FreeFileName(archive_.Runs, ended.Name, kRunFileExtension);
    // The writer moves with the entry, so the journal lives on until File succeeds.
    ended.Writer = std::move(live.Writer);
    ended.Serial = live.Serial;
    ended.Alerts = std::move(live.Alerts);
    live = Live{};
    // The first attempt is immediate; a failure waits kRunFileRetryTicks ticks in waiting_.
    if (!File(ended)) {
        waiting_.push_back(std::move(ended));
    }
}

bool RunJournals::File(Waiting& ended) {
    // The folder may have gone, or never have been made while its parent refused it.
    std::error_code ec;
    std::filesystem::create_directories(ended.File.parent_path(), ec);
    if (std::optional<std::string> error = ReplaceFileContents(ended.File, ended.Image, ops_)) {
        ended.Error = std::move(*error);
        return false;
    }
    // The journal is removed only after the run file is written, so at every step one of the two
    // holds the run.
    ended.Writer->Remove();
    kept_.push_back(ended.File);
    // Kept by serial until TakeFiledAlerts, so the alerts decided right after the end still reach
    // this list.
    filedAlerts_.push_back({ended.Serial, {ended.File, std::move(ended.Alerts)}});
    return true;
}

void RunJournals::RunStarted(int channel, GraphWindowOps& window) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    Live& live = live_[static_cast<std::size_t>(channel)];
    // Any earlier run in the channel is closed before the new journal replaces it.
    End(live);
    Open(live, channel, window);
    // Alerts from now on belong to the new run, not to one that ended before it.
    justEnded_[static_cast<std::size_t>(channel)] = {};
}

void RunJournals::SampleRecorded(int channel, GraphWindowOps& window) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    Live& live = live_[static_cast<std::size_t>(channel)];
    // A window this keeper has not seen opened, for example after a missed RunStarted, ends the
    // old run and opens a journal for the new one.
    if (live.Window != &window) {
        End(live);
        Open(live, channel, window);
    }
    Catchup(live);
}

void RunJournals::RunEnded(int channel, GraphWindowOps& window) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    Live& live = live_[static_cast<std::size_t>(channel)];
    if (live.Window != &window) {
        // A run this keeper never saw start is still kept.
        End(live);
        Open(live, channel, window);
    }
    // Read before End resets live; 0 marks a window without a document, whose alerts are then
    // dropped.
    const std::uint32_t serial = live.Document != nullptr ? live.Serial : 0;
    End(live);
    justEnded_[static_cast<std::size_t>(channel)] = {&window, serial};
}

void RunJournals::NoteAlert(int channel, const GraphWindowOps& window, RunAlert alert) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    Live& live = live_[static_cast<std::size_t>(channel)];
    if (live.Window == &window && live.Document != nullptr) {
        AppendRunAlert(live.Alerts, std::move(alert));
        return;
    }
    const JustEnded& ended = justEnded_[static_cast<std::size_t>(channel)];
    // Not the window that just ended here, or no run kept for it: the alert is dropped.
    if (ended.Window != &window || ended.Serial == 0) {
        return;
    }
    // End left the run either filed or waiting; a run without samples is in neither list, so its
    // alert is lost.
    for (auto& [serial, filed] : filedAlerts_) {
        if (serial == ended.Serial) {
            AppendRunAlert(filed.Alerts, std::move(alert));
            return;
        }
    }
    for (Waiting& waiting : waiting_) {
        if (waiting.Serial == ended.Serial) {
            AppendRunAlert(waiting.Alerts, std::move(alert));
            return;
        }
    }
}

std::vector<FiledAlerts> RunJournals::TakeFiledAlerts() {
    // Clearing justEnded_ stops routing alerts to runs that ended before this call. Filed runs
    // without alerts are dropped from the list.
    justEnded_ = {};
    std::vector<FiledAlerts> taken;
    for (auto& [serial, filed] : filedAlerts_) {
        if (!filed.Alerts.empty()) {
            taken.push_back(std::move(filed));
        }
    }
    filedAlerts_.clear();
    return taken;
}

void RunJournals::Tick() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        // With 10, the file is tried on every tenth call. The countdown is reset before File, so a
        // failure waits another full round.
        if (--it->TicksLeft > 0) {
            ++it;
            continue;
        }
        it->TicksLeft = kRunFileRetryTicks;
        // erase returns the next element, so no entry is skipped.
        it = File(*it) ? waiting_.erase(it) : it + 1;
    }
}

UnfiledRuns RunJournals::Unfiled() const {
    UnfiledRuns unfiled;
    unfiled.Count = waiting_.size();
    unfiled.Folder = archive_.Runs;
    if (!waiting_.empty()) {
        // The reason is taken from the entry at the end of the list.
        unfiled.Reason = ReasonOf(waiting_.back().Error);
    }
    return unfiled;
}

bool RunJournals::RetryUnfiled() {
    // Each waiting run is tried once; the ones written leave the list.
    std::erase_if(waiting_, [this](Waiting& ended) { return File(ended); });
    return waiting_.empty();
}

bool RunJournals::FileUnfiledIn(const std::filesystem::path& folder) {
    std::erase_if(waiting_, [&](Waiting& ended) {
        // On failure the run keeps its own folder, so a later RetryUnfiled or Tick tries there
        // again.
        const std::filesystem::path home = ended.File;
        ended.File = FreeFileName(folder, ended.Name, kRunFileExtension);
        if (File(ended)) {
            return true;
        }
        ended.File = home;
        return false;
    });
    return waiting_.empty();
}

std::vector<std::string> RunJournals::LetUnfiledGo() {
    std::vector<std::string> lines;
    for (Waiting& ended : waiting_) {
        // The path is taken before the writer is reset below.
        const std::filesystem::path journal = ended.Writer->Path();
        // A writer that still fails holds samples the file lacks; a whole one needs no wait.
        const bool whole = ended.Writer->WaitSynced(kWholeJournalWait);
        const std::string_view mark = whole ? kEndedJournalMark : kShortJournalMark;
        std::filesystem::path marked = journal;
        marked.replace_filename(journal.stem().string() + std::string(mark) +
                                journal.extension().string());
        // Rename reports success as 0. When it fails, the journal stays under its old name and
        // that is the file checked and named.
        const bool renamed = ops_.Rename(journal, marked) == 0;
        const std::filesystem::path left = renamed ? marked : journal;
        std::error_code ec;
        const bool there = std::filesystem::exists(left, ec);
        std::string line = "The run \"" + ended.File.filename().string() + "\" (" +
                           std::to_string(ended.Samples) +
                           " samples) could not be written: " + ReasonOf(ended.Error) + ". ";
        // Three outcomes: no journal left, journal whole, or journal missing samples.
        line += !there  ? std::string("No journal of it could be written: it is lost.")
                : whole ? "Its journal \"" + left.string() +
                              "\" holds it whole; the next start files it."
                        : "Every sample its journal \"" + left.string() +
                              "\" lacks is lost; the next start files what it holds.";
        lines.push_back(std::move(line));
        ended.Writer.reset();
    }
    waiting_.clear();
    return lines;
}

void RunJournals::EndAll() {
    for (Live& live : live_) {
        // Runs with samples are filed or queued as at any end; empty ones lose their journal.
        End(live);
    }
}

bool RunJournals::AnyLive() const noexcept {
    for (const Live& live : live_) {
        // Open sets Window only once it has a document, so a set Window means a live journal.
        if (live.Window != nullptr) {
            return true;
        }
    }
    return false;
}

JournalWriter* RunJournals::Journal(int channel) noexcept {
    if (channel < 0 || channel >= kChannelCount) {
        return nullptr;
    }
    return live_[static_cast<std::size_t>(channel)].Writer.get();
}

// Failing live writers are checked before the waiting runs; the first failure found is reported.
std::optional<std::string> RunJournals::Trouble() const {
    for (const Live& live : live_) {
        if (live.Writer != nullptr) {
            if (std::optional<std::string> failure = live.Writer->Failure()) {
                return failure;
            }
        }
    }
    for (const Waiting& ended : waiting_) {
        if (!ended.Error.empty()) {
            return ended.Error;
        }
    }
    return std::nullopt;
}

std::optional<JournalNotice> RunJournals::TakeNotice() {
    std::optional<std::string> trouble = Trouble();
    // Edge-triggered: failing_ changes only here, so each notice is given once per change, never
    // on every call.
    if (trouble && !failing_) {
        failing_ = true;
        return JournalNotice{true, *trouble + ". Recording goes on; retrying every 10 s."};
    }
    if (!trouble && failing_) {
        failing_ = false;
        return JournalNotice{false, "The run journal has caught up."};
    }
    return std::nullopt;
}

}  // namespace volt
