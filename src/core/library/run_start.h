#pragma once
// When a run started. A kept or saved run file is named "..._yymmdd_hhmmss_" at the moment it
// was written, which for a kept run is the moment it ended; without such a name the file's
// modification time stands in. The start is that moment less the run's duration.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/local_clock.h"

namespace volt {

// Local date and time as seconds since 1970 counted as if the local time were UTC: it sorts
// and subtracts like a time stamp and prints without a time zone.
[[nodiscard]] std::int64_t LocalSeconds(const LocalDateTime& t) noexcept;
[[nodiscard]] LocalDateTime FromLocalSeconds(std::int64_t seconds) noexcept;

// The last "_yymmdd_hhmmss_" in a file's stem (years 2000..2099), checked for a real date.
[[nodiscard]] std::optional<LocalDateTime> TimeInRunFileName(std::string_view stem) noexcept;

[[nodiscard]] std::int64_t RunStartLocal(std::string_view stem,
                                         const std::optional<LocalDateTime>& modifiedLocal,
                                         std::int32_t durationSeconds) noexcept;

// "2026-12-13 09:07"
[[nodiscard]] std::string StartText(std::int64_t startLocal);

}  // namespace volt
