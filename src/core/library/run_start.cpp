#include "library/run_start.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "graph/run_title.h"

namespace volt {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr std::size_t kStampChars = 15;  // "_yymmdd_hhmmss_"

bool Digits(std::string_view text) noexcept {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

int Number(std::string_view twoDigits) noexcept {
    return (twoDigits[0] - '0') * 10 + (twoDigits[1] - '0');
}

}  // namespace

std::int64_t LocalSeconds(const LocalDateTime& t) noexcept {
    using namespace std::chrono;
    const year_month_day date{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                              day{static_cast<unsigned>(t.Day)}};
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * kSecondsPerDay + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

LocalDateTime FromLocalSeconds(std::int64_t seconds) noexcept {
    using namespace std::chrono;
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const year_month_day date{sys_days{std::chrono::days{days}}};
    return LocalDateTime{static_cast<int>(date.year()),
                         static_cast<int>(static_cast<unsigned>(date.month())),
                         static_cast<int>(static_cast<unsigned>(date.day())),
                         static_cast<int>(rest / 3600),
                         static_cast<int>(rest / 60 % 60),
                         static_cast<int>(rest % 60)};
}

std::optional<LocalDateTime> TimeInRunFileName(std::string_view stem) noexcept {
    if (stem.size() < kStampChars) {
        return std::nullopt;
    }
    for (std::size_t at = stem.size() - kStampChars + 1; at-- > 0;) {
        const std::string_view s = stem.substr(at, kStampChars);
        if (s[0] != '_' || s[7] != '_' || s[14] != '_' || !Digits(s.substr(1, 6)) ||
            !Digits(s.substr(8, 6))) {
            continue;
        }
        LocalDateTime t{2000 + Number(s.substr(1, 2)), Number(s.substr(3, 2)),
                        Number(s.substr(5, 2)),        Number(s.substr(8, 2)),
                        Number(s.substr(10, 2)),       Number(s.substr(12, 2))};
        const std::chrono::year_month_day date{std::chrono::year{t.Year},
                                               std::chrono::month{static_cast<unsigned>(t.Month)},
                                               std::chrono::day{static_cast<unsigned>(t.Day)}};
        if (date.ok() && t.Hour < 24 && t.Minute < 60 && t.Second < 60) {
            return t;
        }
    }
    return std::nullopt;
}

std::int64_t RunStartLocal(std::string_view stem, const std::optional<LocalDateTime>& modifiedLocal,
                           std::int32_t durationSeconds, std::string_view title) {
    std::optional<LocalDateTime> written = TimeInRunFileName(stem);
    if (written && !title.empty() && title.find(RunDateText(*written)) != std::string_view::npos) {
        return LocalSeconds(*written);
    }
    if (!written) {
        written = modifiedLocal;
    }
    return written ? LocalSeconds(*written) - durationSeconds : 0;
}

std::string StartText(std::int64_t startLocal) {
    const LocalDateTime t = FromLocalSeconds(startLocal);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute);
    return text.data();
}

}  // namespace volt
