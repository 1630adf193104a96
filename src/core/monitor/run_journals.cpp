#include "monitor/run_journals.h"

#include <system_error>

#include "common/file_replace.h"
#include "common/local_clock.h"
#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"
#include "graph/graph_window_ops.h"

namespace volt {
namespace {

// The journal's header as compared and kept: the samples count, not the header's count.
CgmHeader JournaledHeader(const GraphDocument& document) {
    CgmHeader header = document.Header;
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
    live = Live{};
    const GraphDocument* document = window.RunDocument();
    if (document == nullptr) {
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(archive_.Journals, ec);
    const LocalDateTime now = clock_.Now();
    const std::string name = "CH" + std::to_string(channel + 1) + '_' + TwoDigitText(now.Year) +
                             TwoDigitText(now.Month) + TwoDigitText(now.Day) + '_' +
                             TwoDigitText(now.Hour) + TwoDigitText(now.Minute) +
                             TwoDigitText(now.Second) + '_' + std::to_string(++opened_);
    live.Window = &window;
    live.Document = document;
    live.Writer = std::make_unique<JournalWriter>(
        archive_.Journals / (name + std::string(kJournalExtension)), ops_, retryAfter_);
    live.LastSample = document->ListHead;
    live.Header = JournaledHeader(*document);
    buffer_.clear();
    AppendJournalPreamble(buffer_);
    AppendJournalHeader(buffer_, live.Header);
    live.Writer->Append(buffer_);
}

void RunJournals::Catchup(Live& live) {
    if (live.Document == nullptr) {
        return;
    }
    buffer_.clear();
    const CgmHeader header = JournaledHeader(*live.Document);
    if (!(header == live.Header)) {
        AppendJournalHeader(buffer_, header);
        live.Header = header;
    }
    // Usually one sample; more when a tick's samples came in without a tick of ours.
    for (const SampleRecord* next = NextSample(*live.LastSample); next != nullptr;
         next = NextSample(*next)) {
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
    if (live.Samples == 0) {
        // Nothing was recorded: no run to keep.
        live.Writer->Remove();
        live = Live{};
        return;
    }
    Waiting ended;
    ended.Image = BuildRunFileImage(*live.Document);
    ended.File =
        FreeFileName(archive_.Runs, KeptRunName(*live.Document, names_, clock_), kRunFileExtension);
    ended.Writer = std::move(live.Writer);
    live = Live{};
    std::error_code ec;
    std::filesystem::create_directories(archive_.Runs, ec);
    if (std::optional<std::string> error = ReplaceFileContents(ended.File, ended.Image, ops_)) {
        ended.Error = std::move(*error);
        waiting_.push_back(std::move(ended));
        return;
    }
    ended.Writer->Remove();
    kept_.push_back(ended.File);
}

void RunJournals::RunStarted(int channel, GraphWindowOps& window) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    Live& live = live_[static_cast<std::size_t>(channel)];
    End(live);
    Open(live, channel, window);
}

void RunJournals::SampleRecorded(int channel, GraphWindowOps& window) {
    if (channel < 0 || channel >= kChannelCount) {
        return;
    }
    Live& live = live_[static_cast<std::size_t>(channel)];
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
    End(live);
}

void RunJournals::Tick() {
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (--it->TicksLeft > 0) {
            ++it;
            continue;
        }
        it->TicksLeft = kRunFileRetryTicks;
        if (std::optional<std::string> error = ReplaceFileContents(it->File, it->Image, ops_)) {
            it->Error = std::move(*error);
            ++it;
            continue;
        }
        it->Writer->Remove();
        kept_.push_back(it->File);
        it = waiting_.erase(it);
    }
}

void RunJournals::EndAll() {
    for (Live& live : live_) {
        End(live);
    }
}

bool RunJournals::AnyLive() const noexcept {
    for (const Live& live : live_) {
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
