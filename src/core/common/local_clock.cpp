/*
 * Turns moments into local calendar fields and back into plain numbers. LocalDateTimeAt converts a
 * time_t through the C library's local time, and SystemLocalClock::Now applies it to the current
 * moment. LocalSeconds and FromLocalSeconds map calendar fields to and from a count of seconds
 * using the civil calendar of std::chrono, with no time zone involved.
 */
#include "common/local_clock.h"

#include <chrono>
#include <ctime>
#include <limits>

namespace volt {

namespace {
constexpr std::int64_t kSecondsPerLocalDay = 86400;
}  // namespace

std::optional<LocalDateTime> LocalDateTimeAt(std::time_t secondsSince1970) {
    // std::localtime shares one buffer; the clock is only asked on the GUI thread.
    const std::tm* local = std::localtime(&secondsSince1970);
    // The C library counts years from 1900 in an int; a moment near the end of that range has
    // no year that fits one.
    constexpr int kTmYearBase = 1900;
    if (local == nullptr || local->tm_year > std::numeric_limits<int>::max() - kTmYearBase) {
        return std::nullopt;
    }
    return LocalDateTime{local->tm_year + kTmYearBase,
                         local->tm_mon + 1,
                         local->tm_mday,
                         local->tm_hour,
                         local->tm_min,
                         local->tm_sec};
}

std::string TwoDigitText(int value) {
    // Adding 100 before the second modulo keeps negative values in 0..99: -7 gives -7, then 93.
    const int v = ((value % 100) + 100) % 100;
    return {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
}

LocalDateTime SystemLocalClock::Now() const {
    // A moment the C library cannot convert yields all-zero fields rather than an error.
    return LocalDateTimeAt(std::time(nullptr)).value_or(LocalDateTime{});
}

std::int64_t LocalSeconds(const LocalDateTime& t) noexcept {
    using namespace std::chrono;
    const year_month_day date{year{t.Year}, month{static_cast<unsigned>(t.Month)},
                              day{static_cast<unsigned>(t.Day)}};
    const std::int64_t days = sys_days{date}.time_since_epoch().count();
    return days * kSecondsPerLocalDay + t.Hour * 3600 + t.Minute * 60 + t.Second;
}

LocalDateTime FromLocalSeconds(std::int64_t seconds) noexcept {
    using namespace std::chrono;
    std::int64_t days = seconds / kSecondsPerLocalDay;
    std::int64_t rest = seconds % kSecondsPerLocalDay;
    // Division truncates toward zero, and this step turns it into floor division: -1 becomes day
    // -1 with 86399 seconds left, which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += kSecondsPerLocalDay;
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

}  // namespace volt
