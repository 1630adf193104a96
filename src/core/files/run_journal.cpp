/*
 * Writes and reads the append-only journal of a live run. Each append goes through OpenRecord,
 * which grows the buffer and writes kind and length; the caller then fills the payload, and
 * CloseRecord computes the CRC over the finished record. ReadRunJournal walks the records after
 * the preamble and stops at the first one it cannot accept. WholeBytes marks how far it got, and
 * JournalReadWhole judges whether the bytes after that point are only a record cut by the end of
 * the file. RecoveredDocument turns the accepted header and samples into a document.
 */
#include "files/run_journal.h"

#include <algorithm>

#include "common/byte_order.h"
#include "common/crc32.h"
#include "graph/graph_document.h"
#include "graph/sample_recording.h"

namespace volt {
namespace {

constexpr std::uint8_t kHeaderKind = 'H';
constexpr std::uint8_t kSampleKind = 'S';
// Kind at 0, 16-bit length at 1, payload from 3, then the 4-byte CRC, so the overhead is 1 + 2 + 4
// = 7.
constexpr std::size_t kKindAt = 0;
constexpr std::size_t kLengthAt = 1;
constexpr std::size_t kPayloadAt = 3;
constexpr std::size_t kCrcBytes = 4;

// Inside a sample payload.
constexpr std::size_t kNumberAt = 0;
// Values fill 4..19 after the 4-byte number, and cells fill 20..43, so a payload is 44 bytes.
constexpr std::size_t kValuesAt = 4;
constexpr std::size_t kCellsAt = 20;

// Opens a record: kind and length, payload zeroed; returns the payload.
std::span<std::uint8_t> OpenRecord(std::vector<std::uint8_t>& out, std::uint8_t kind,
                                   std::size_t payload) {
    // resize zero-fills the payload and the CRC slot. The returned span points into `out` and goes
    // stale at its next resize, so the caller must fill it and call CloseRecord with the same size
    // before anything else is appended.
    const std::size_t start = out.size();
    out.resize(start + kJournalRecordOverhead + payload);
    const std::span<std::uint8_t> record = std::span(out).subspan(start);
    record[kKindAt] = kind;
    WriteLe16(record, kLengthAt, static_cast<std::int16_t>(payload));
    return record.subspan(kPayloadAt, payload);
}

void CloseRecord(std::vector<std::uint8_t>& out, std::size_t payload) {
    const std::size_t body = kPayloadAt + payload;
    // The record is found by counting back from the end of `out`. E.g. for a sample, the body is 3
    // + 44 = 47 bytes and the record 51; the CRC covers the 47 bytes and goes at offset 47.
    const std::span<std::uint8_t> record =
        std::span(out).subspan(out.size() - body - kCrcBytes, body + kCrcBytes);
    WriteLe32(record, body, static_cast<std::int32_t>(Crc32(record.first(body))));
}

}  // namespace

void AppendJournalPreamble(std::vector<std::uint8_t>& out) {
    // Must come first: ReadRunJournal accepts nothing without these bytes at the very start.
    out.insert(out.end(), kJournalMagic.begin(), kJournalMagic.end());
}

void AppendJournalHeader(std::vector<std::uint8_t>& out, const CgmHeader& header) {
    const CgmHeaderImage image = SerializeCgmHeader(header);
    const std::span<std::uint8_t> payload = OpenRecord(out, kHeaderKind, image.size());
    std::copy(image.begin(), image.end(), payload.begin());
    CloseRecord(out, image.size());
}

void AppendJournalSample(std::vector<std::uint8_t>& out, std::uint32_t number,
                         const SampleRecord& sample) {
    const std::span<std::uint8_t> payload =
        OpenRecord(out, kSampleKind, kJournalSamplePayloadBytes);
    WriteLe32(payload, kNumberAt, static_cast<std::int32_t>(number));
    WriteLe32(payload, kValuesAt, sample.Voltage);
    WriteLe32(payload, kValuesAt + 4, sample.Current);
    WriteLe32(payload, kValuesAt + 8, sample.Capacity);
    WriteLe32(payload, kValuesAt + 12, sample.Temperature);
    for (std::size_t c = 0; c < kCellCount; ++c) {
        WriteLe16(payload, kCellsAt + 2 * c, sample.Cells[c]);
    }
    CloseRecord(out, kJournalSamplePayloadBytes);
}

JournalRead ReadRunJournal(std::span<const std::uint8_t> bytes) {
    JournalRead read;
    if (bytes.size() < kJournalMagic.size() ||
        !std::equal(kJournalMagic.begin(), kJournalMagic.end(), bytes.begin())) {
        return read;
    }
    read.HasMagic = true;
    std::size_t at = kJournalMagic.size();
    read.WholeBytes = at;
    // A record needs at least its 7 overhead bytes. Reading also ends once a full run of samples
    // is taken, even if more records follow.
    while (bytes.size() - at >= kJournalRecordOverhead &&
           read.Samples.size() < static_cast<std::size_t>(kMaxSampleTime)) {
        const std::span<const std::uint8_t> rest = bytes.subspan(at);
        const std::uint8_t kind = rest[kKindAt];
        const auto length = static_cast<std::uint16_t>(ReadLe16(rest, kLengthAt));
        // Each kind has one fixed payload length; an unknown kind maps to 0 and ends the reading.
        const std::size_t expected = kind == kHeaderKind   ? kCgmHeaderBytes
                                     : kind == kSampleKind ? kJournalSamplePayloadBytes
                                                           : 0;
        if (expected == 0 || length != expected || rest.size() < kJournalRecordOverhead + length) {
            break;
        }
        const std::size_t body = kPayloadAt + length;
        if (Crc32(rest.first(body)) != static_cast<std::uint32_t>(ReadLe32(rest, body))) {
            break;
        }
        const std::span<const std::uint8_t> payload = rest.subspan(kPayloadAt, length);
        if (kind == kHeaderKind) {
            // A later header record replaces an earlier one.
            read.Header = ParseCgmHeader(payload.first<kCgmHeaderBytes>());
        } else {
            // Sample numbers must run 0, 1, 2 … without gap or repeat; e.g. numbers 0, 1, 3 keep
            // two samples.
            if (static_cast<std::uint32_t>(ReadLe32(payload, kNumberAt)) != read.Samples.size()) {
                break;
            }
            SampleValues values;
            values.Voltage = ReadLe32(payload, kValuesAt);
            values.Current = ReadLe32(payload, kValuesAt + 4);
            values.Capacity = ReadLe32(payload, kValuesAt + 8);
            values.Temperature = ReadLe32(payload, kValuesAt + 12);
            for (std::size_t c = 0; c < kCellCount; ++c) {
                values.Cells[c] = ReadLe16(payload, kCellsAt + 2 * c);
            }
            read.Samples.push_back(values);
        }
        at += body + kCrcBytes;
        // Advances only past accepted records, so it marks where a cut or damage begins.
        read.WholeBytes = at;
    }
    return read;
}

bool JournalReadWhole(const JournalRead& read, std::span<const std::uint8_t> bytes) noexcept {
    if (!read.HasMagic) {
        // Without a whole preamble, the bytes are whole only if they are shorter than the preamble
        // and match its start; an empty file counts.
        return bytes.size() < kJournalMagic.size() &&
               std::equal(bytes.begin(), bytes.end(), kJournalMagic.begin());
    }
    const std::span<const std::uint8_t> rest =
        bytes.subspan(std::min(read.WholeBytes, bytes.size()));
    // Fewer than 3 bytes cannot hold kind and length, so the rest is nothing or a record cut
    // within its first bytes.
    if (rest.size() < kPayloadAt) {
        return true;
    }
    const std::uint8_t kind = rest[kKindAt];
    const auto length = static_cast<std::uint16_t>(ReadLe16(rest, kLengthAt));
    const bool known = (kind == kHeaderKind && length == kCgmHeaderBytes) ||
                       (kind == kSampleKind && length == kJournalSamplePayloadBytes);
    // Whole only if the tail starts like a known record and is too short to be complete. A
    // complete record left behind was refused for its CRC, its number or the sample cap, which is
    // damage.
    return known && rest.size() < kJournalRecordOverhead + length;
}

std::unique_ptr<GraphDocument> RecoveredDocument(const JournalRead& journal) {
    auto document = std::make_unique<GraphDocument>();
    if (journal.Header) {
        document->Header = *journal.Header;
    }
    std::int32_t count = 0;
    for (const SampleValues& values : journal.Samples) {
        if (AppendSampleNode(*document, values) == nullptr) {
            break;
        }
        ++count;
    }
    // The journal's header count is not kept up, so the count is set to the nodes actually
    // appended; e.g. 10 samples with an allocation failure at the 7th give 6.
    document->Header.SampleCount = count;
    document->Modified = kFlagOff;
    return document;
}

}  // namespace volt
