#pragma once
// The journal of a live run: what a crash or a power cut leaves of a run that was never saved.
// It is written while the run records, one append per recording tick, and becomes an ordinary
// run file when the run ends (or at the next start, when the program died first).
//
// Layout, all integers little-endian:
//   preamble   8 bytes  "VOLTJRN1"
//   records    one after another, each
//                kind     1 byte   'H' header or 'S' sample
//                length   2 bytes  payload bytes: 277 for 'H', 44 for 'S'
//                payload
//                crc      4 bytes  CRC-32 of kind, length and payload
//   'H' payload: the 277-byte run-file header image as the window holds it; its SampleCount is
//                not kept up (the samples behind it count). A later 'H' replaces an earlier one.
//   'S' payload: the sample's number (uint32, 0 for the first), then the 16-byte value record
//                and the 24-byte cell record of the run file.
// A header record is appended when the run starts and whenever the window's header changes, so
// one tick adds 51 bytes, or 335 when a range widened. Only appends: a torn write can damage
// nothing but the last record, which the reader drops. The reader stops at the first record
// that is cut, fails its CRC, or does not carry the next sample number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "graph/cgm_header.h"
#include "graph/sample_record.h"

namespace volt {

class GraphDocument;

inline constexpr std::array<std::uint8_t, 8> kJournalMagic = {'V', 'O', 'L', 'T',
                                                              'J', 'R', 'N', '1'};
inline constexpr std::size_t kJournalRecordOverhead = 7;  // kind, length, crc
inline constexpr std::size_t kJournalHeaderRecordBytes = kJournalRecordOverhead + kCgmHeaderBytes;
inline constexpr std::size_t kJournalSamplePayloadBytes = 44;
inline constexpr std::size_t kJournalSampleRecordBytes =
    kJournalRecordOverhead + kJournalSamplePayloadBytes;

void AppendJournalPreamble(std::vector<std::uint8_t>& out);
void AppendJournalHeader(std::vector<std::uint8_t>& out, const CgmHeader& header);
void AppendJournalSample(std::vector<std::uint8_t>& out, std::uint32_t number,
                         const SampleRecord& sample);

struct JournalRead {
    bool HasMagic = false;              // the preamble was whole
    std::optional<CgmHeader> Header;    // the last whole header record
    std::vector<SampleValues> Samples;  // every whole sample, in order
    std::size_t WholeBytes = 0;         // preamble and whole records
    // Bytes behind the last whole record (a torn record, garbage) were dropped.
    [[nodiscard]] bool Dropped(std::size_t total) const noexcept { return WholeBytes < total; }
};

// Never fails: reads what the bytes hold up to the first damage. At most one run of samples
// (kMaxSampleTime) is taken, so a journal of any size costs bounded memory.
[[nodiscard]] JournalRead ReadRunJournal(std::span<const std::uint8_t> bytes);

// Whether the reader took everything a program that stopped at any moment can leave: nothing, a
// cut preamble, or whole records with at most one record cut short by the end of the file.
// Anything else (an unknown preamble, a record that fails its CRC or is out of turn, bytes
// beyond a full run) is damage that no stop of the writer makes.
[[nodiscard]] bool JournalReadWhole(const JournalRead& read,
                                    std::span<const std::uint8_t> bytes) noexcept;

// The document the journal describes: its last header (a new window's when none was whole) and
// its samples, SampleCount set to them. A node that cannot be allocated ends the samples there.
[[nodiscard]] std::unique_ptr<GraphDocument> RecoveredDocument(const JournalRead& journal);

}  // namespace volt
