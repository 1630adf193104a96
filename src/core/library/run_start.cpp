/*
 * Works out when a run started from three clues: the day and minute in its title, the moment it
 * was written, and its duration. RunStartLocal takes the written moment from the file name's
 * stamp, else the modification time. It then reads the title's day, lets TitleStart pick the year,
 * and checks which written moment can supply the seconds. StartText and StartStamp print the
 * result.
 */
#include "library/run_start.h"

#include <array>
#include <chrono>
#include <cstdio>

namespace volt {
namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::size_t kStampChars = 15;      // "_yymmdd_hhmmss_"
constexpr std::size_t kTitleTimeChars = 12;  // "dd/Mon hh:mm"
constexpr int kYearsBack = 8;                // a 29 February finds its leap year among them
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool Digits(std::string_view text) noexcept {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Expects two characters already checked by Digits: "07" gives 7.
int Number(std::string_view twoDigits) noexcept {
    return (twoDigits[0] - '0') * 10 + (twoDigits[1] - '0');
}

// Lets std::chrono judge the calendar, so 31 April and 29 February 2027 are rejected and 29
// February 2028 is accepted.
bool IsDate(int year, int month, int day) noexcept {
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

// The title's day and time in the latest year that is no later than written.
std::optional<std::int64_t> TitleStart(const LocalDateTime& title, std::int64_t written) noexcept {
    // With a title of 05/Mar 09:07 written on 2027-01-02, 2027-03-05 lies after the writing, so
    // the loop goes on to 2026-03-05 09:07.
    const int newest = FromLocalSeconds(written).Year;
    for (int year = newest; year > newest - kYearsBack; --year) {
        if (!IsDate(year, title.Month, title.Day)) {
            continue;
        }
        const std::int64_t start =
            LocalSeconds({year, title.Month, title.Day, title.Hour, title.Minute, 0});
        if (start <= written) {
            return start;
        }
    }
    // Nothing when none of the years tried has that day no later than the writing.
    return std::nullopt;
}

}  // namespace

std::optional<LocalDateTime> TimeInRunFileName(std::string_view stem) noexcept {
    if (stem.size() < kStampChars) {
        return std::nullopt;
    }
    // Walks from the last place a stamp fits back to the first, so the last stamp in the stem
    // wins, and one that fails the date check lets an earlier one be tried. "Ch1_260305_090705_"
    // reads as 2026-03-05 09:07:05.
    for (std::size_t at = stem.size() - kStampChars + 1; at-- > 0;) {
        const std::string_view s = stem.substr(at, kStampChars);
        if (s[0] != '_' || s[7] != '_' || s[14] != '_' || !Digits(s.substr(1, 6)) ||
            !Digits(s.substr(8, 6))) {
            continue;
        }
        LocalDateTime t{2000 + Number(s.substr(1, 2)), Number(s.substr(3, 2)),
                        Number(s.substr(5, 2)),        Number(s.substr(8, 2)),
                        Number(s.substr(10, 2)),       Number(s.substr(12, 2))};
        if (IsDate(t.Year, t.Month, t.Day) && t.Hour < 24 && t.Minute < 60 && t.Second < 60) {
            return t;
        }
    }
    return std::nullopt;
}

std::optional<LocalDateTime> TimeInRunTitle(std::string_view title) noexcept {
    if (title.size() < kTitleTimeChars) {
        return std::nullopt;
    }
    for (std::size_t at = title.size() - kTitleTimeChars + 1; at-- > 0;) {
        const std::string_view s = title.substr(at, kTitleTimeChars);
        // Within "dd/Mon hh:mm", '/' is at 2, the month at 3 to 5, the space at 6 and ':' at 9.
        if (s[2] != '/' || s[6] != ' ' || s[9] != ':' || !Digits(s.substr(0, 2)) ||
            !Digits(s.substr(7, 2)) || !Digits(s.substr(10, 2))) {
            continue;
        }
        for (std::size_t m = 0; m < kMonthNames.size(); ++m) {
            // Month names compare case-sensitively, so "mar" is not a month.
            if (s.substr(3, 3) != kMonthNames[m]) {
                continue;
            }
            const LocalDateTime t{0,
                                  static_cast<int>(m) + 1,
                                  Number(s.substr(0, 2)),
                                  Number(s.substr(7, 2)),
                                  Number(s.substr(10, 2)),
                                  0};
            // Any year: 29 February is a day of some year.
            if (IsDate(2000, t.Month, t.Day) && t.Hour < 24 && t.Minute < 60) {
                return t;
            }
        }
    }
    return std::nullopt;
}

std::int64_t RunStartLocal(std::string_view stem, std::string_view title,
                           const std::optional<LocalDateTime>& modifiedLocal,
                           std::int32_t durationSeconds) noexcept {
    std::optional<LocalDateTime> written = TimeInRunFileName(stem);
    if (!written) {
        written = modifiedLocal;
    }
    if (!written) {
        // With no written moment there is no year to place the title in; 0 tells callers the start
        // is unknown.
        return 0;
    }
    const std::int64_t writtenAt = LocalSeconds(*written);
    // Written at 10:37:05 after a 5400 s run gives 09:07:05.
    const std::int64_t startIfWrittenAtEnd = writtenAt - durationSeconds;
    const std::optional<LocalDateTime> titled = TimeInRunTitle(title);
    if (!titled) {
        return startIfWrittenAtEnd;
    }
    const std::optional<std::int64_t> minute = TitleStart(*titled, writtenAt);
    if (!minute) {
        return startIfWrittenAtEnd;
    }
    // Written at the end (a kept run, a file's time) or at the start: the seconds of either.
    for (const std::int64_t exact : {startIfWrittenAtEnd, writtenAt}) {
        // For that run titled 09:07, 09:07:05 falls in [09:07:00, 09:08:00) and is returned. The
        // end's candidate is tried first, so when both moments share the minute, it wins.
        if (exact >= *minute && exact < *minute + kSecondsPerMinute) {
            return exact;
        }
    }
    // Neither moment falls in the title's minute, so the start keeps that minute with 0 seconds.
    return *minute;
}

std::string StartText(std::int64_t startLocal) {
    // StartText drops the seconds for the table; StartStamp keeps them.
    const LocalDateTime t = FromLocalSeconds(startLocal);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02d %02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute);
    return text.data();
}

std::string StartStamp(std::int64_t startLocal) {
    const LocalDateTime t = FromLocalSeconds(startLocal);
    std::array<char, 40> text{};
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d", t.Year, t.Month, t.Day,
                  t.Hour, t.Minute, t.Second);
    return text.data();
}

}  // namespace volt
