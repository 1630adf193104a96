#pragma once
// When a run started. A run's graph window is titled at its start with the day and the time
// ("Discharge[Ch1,LiPo]  05/Mar 09:07"), and the file keeps that title wherever it is copied, so
// the title decides; it has no year and no seconds. The year is the one that puts the start no
// later than the moment the file was written: its name's "_yymmdd_hhmmss_" stamp, else its
// modification time. That moment, or that moment less the run's duration, gives the seconds
// when it falls in the title's minute. A title without a date (typed over by the user) leaves
// the written moment less the duration.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/local_clock.h"

namespace volt {

// The last "_yymmdd_hhmmss_" in a file's stem (years 2000..2099), checked for a real date.
[[nodiscard]] std::optional<LocalDateTime> TimeInRunFileName(std::string_view stem) noexcept;

// The last "dd/Mon hh:mm" in a run's title; Year and Second are left 0.
[[nodiscard]] std::optional<LocalDateTime> TimeInRunTitle(std::string_view title) noexcept;

// 0 when neither the title, the name nor the modification time tell anything.
[[nodiscard]] std::int64_t RunStartLocal(std::string_view stem, std::string_view title,
                                         const std::optional<LocalDateTime>& modifiedLocal,
                                         std::int32_t durationSeconds) noexcept;

// "2026-12-13 09:07"
[[nodiscard]] std::string StartText(std::int64_t startLocal);
// "2026-12-13T09:07:05", as `volttool library` prints it
[[nodiscard]] std::string StartStamp(std::int64_t startLocal);

}  // namespace volt
