#pragma once
// The one rule by which every reader of run files (Open, the command-line tool, the run
// library's summary, the comparison, recovery) tells a run file it may read from one it must
// refuse. A file that fails the magic test is no run file. A run file is damaged when its header
// holds what no recording writes: a Mode beyond the status table, a BatteryType beyond the
// battery names, or a SampleCount beyond the samples a run holds. Everything else is read as a
// run file always is: a negative count as no samples, records a short file lacks as zeros, and
// header bytes a file cut inside its header lacks as a new window's values.

#include <cstdint>
#include <span>
#include <string>

namespace volt {

enum class RunFileDamage : std::uint8_t { None, Mode, BatteryType, SampleCount };

struct RunFileCheck {
    bool IsRunFile = false;  // the magic test passed
    RunFileDamage Damage = RunFileDamage::None;
    std::int64_t DamagedValue = 0;  // the field's value, for the text
    // The samples a reader takes: the header's count, none for a negative one.
    std::int32_t Samples = 0;

    [[nodiscard]] bool Readable() const noexcept {
        return IsRunFile && Damage == RunFileDamage::None;
    }
    [[nodiscard]] bool Damaged() const noexcept {
        return IsRunFile && Damage != RunFileDamage::None;
    }
};

// Looks at the header only (the first 277 bytes, or as many as there are).
[[nodiscard]] RunFileCheck CheckRunFile(std::span<const std::uint8_t> bytes) noexcept;

// What is damaged, e.g. "The graph is damaged: mode 226 is not one of 0 to 3."; empty for a
// file that is not damaged.
[[nodiscard]] std::string RunFileDamageText(const RunFileCheck& check);

}  // namespace volt
