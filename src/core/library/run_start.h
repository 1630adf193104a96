#pragma once
// When a run started. A run kept in "Data/Runs" is named "..._yymmdd_hhmmss_" after its start,
// the moment its title gives to the minute; a saved run file (or one kept by an older version)
// is named at the moment it was written, and without such a name the file's modification time
// stands in: then the start is that moment less the run's duration.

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

// title: the run's title (its header's), whose "dd/Mon hh:mm" tells a name after the start.
[[nodiscard]] std::int64_t RunStartLocal(std::string_view stem,
                                         const std::optional<LocalDateTime>& modifiedLocal,
                                         std::int32_t durationSeconds, std::string_view title = {});

// "2026-12-13 09:07"
[[nodiscard]] std::string StartText(std::int64_t startLocal);

}  // namespace volt
