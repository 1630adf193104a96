// Arbitrary bytes behind the journal's preamble, the first byte choosing whether the preamble is
// there at all: the reader keeps within a run's bound, counts only bytes it has read, and what
// it recovers writes a run file that reads back as those samples. The whole records it kept,
// journaled again, read back as the same.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "files/run_file.h"
#include "files/run_journal.h"
#include "graph/graph_document.h"
#include "graph/sample_recording.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> journal;
    if (size > 0 && (data[0] & 1U) != 0) {
        volt::AppendJournalPreamble(journal);
    }
    if (size > 0) {
        journal.insert(journal.end(), data + 1, data + size);
    }

    const volt::JournalRead read = volt::ReadRunJournal(journal);
    Require(read.WholeBytes <= journal.size());
    Require(read.Samples.size() <= static_cast<std::size_t>(volt::kMaxSampleTime));
    Require(read.HasMagic || read.Samples.empty());

    const auto document = volt::RecoveredDocument(read);
    Require(document->Header.SampleCount == static_cast<std::int32_t>(read.Samples.size()));
    const std::vector<std::uint8_t> image = volt::BuildRunFileImage(*document);
    const volt::RunFileRead again = volt::ReadRunFile(std::span<const std::uint8_t>(image));
    Require(again.Report.SamplesLoaded == document->Header.SampleCount);

    std::vector<std::uint8_t> rewritten;
    volt::AppendJournalPreamble(rewritten);
    if (read.Header) {
        volt::AppendJournalHeader(rewritten, *read.Header);
    }
    std::uint32_t number = 0;
    volt::ForEachSample(*document, [&](const volt::SampleRecord& node) {
        volt::AppendJournalSample(rewritten, number++, node);
    });
    const volt::JournalRead reread = volt::ReadRunJournal(rewritten);
    Require(reread.WholeBytes == rewritten.size());
    Require(reread.Samples.size() == read.Samples.size());
    Require(reread.Header.has_value() == read.Header.has_value());
    return 0;
}
