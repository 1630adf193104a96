/*
 * Decides from the header alone whether a run file can be read, and turns that finding back into
 * text. CheckRunFile parses the header into a default CgmHeader, so fields a short file lacks keep
 * in-range values, then records the first out-of-range field. RunFileDamageText rebuilds a header
 * holding that value, so the shared Mode and BatteryType error texts are reused.
 */
#include "files/run_file_check.h"

#include <algorithm>

#include "files/run_file_magic.h"
#include "files/run_file_records.h"
#include "files/run_identity.h"
#include "graph/cgm_header.h"
#include "graph/sample_recording.h"

namespace volt {

static_assert(kMaxRunFileSamples == kMaxSampleTime, "a run file holds what a recording records");

RunFileCheck CheckRunFile(std::span<const std::uint8_t> bytes) noexcept {
    RunFileCheck check;
    if (!IsRunFile(bytes)) {
        return check;
    }
    check.IsRunFile = true;
    // Fields the bytes do not reach keep a new header's values, which are in range.
    CgmHeader header;
    ApplyCgmHeaderBytes(header, bytes);
    // Checked in this order and only the first failure is kept; Samples stays 0 for a damaged
    // file.
    if (header.Mode > kMaxMode) {
        check.Damage = RunFileDamage::Mode;
        check.DamagedValue = header.Mode;
    } else if (header.BatteryType > kMaxBatteryType) {
        check.Damage = RunFileDamage::BatteryType;
        check.DamagedValue = header.BatteryType;
    } else if (header.SampleCount > kMaxRunFileSamples) {
        check.Damage = RunFileDamage::SampleCount;
        check.DamagedValue = header.SampleCount;
    } else {
        // A negative count reads as no samples, e.g. -7 gives 0.
        check.Samples = std::max(header.SampleCount, 0);
    }
    return check;
}

std::string RunFileDamageText(const RunFileCheck& check) {
    CgmHeader header;
    switch (check.Damage) {
        case RunFileDamage::Mode:
            header.Mode = static_cast<std::uint8_t>(check.DamagedValue);
            return ModeError(header).value_or(std::string{});
        case RunFileDamage::BatteryType:
            header.BatteryType = static_cast<std::uint8_t>(check.DamagedValue);
            return BatteryTypeError(header).value_or(std::string{});
        case RunFileDamage::SampleCount:
            return "The graph is damaged: sample count " + std::to_string(check.DamagedValue) +
                   " is more than the " + std::to_string(kMaxRunFileSamples) + " of a run.";
        case RunFileDamage::None:
            break;
    }
    return {};
}

}  // namespace volt
