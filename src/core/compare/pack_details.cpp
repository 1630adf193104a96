/*
 * Checks a day written as "YYYY-MM-DD" and joins a pack's known details into one line. IsDateText
 * tests the shape and the digits first, then the year range and the day against its month's
 * length; DetailsText adds each known part in a fixed order, with ", " only between parts.
 */
#include "compare/pack_details.h"

#include <array>

namespace volt {
namespace {

[[nodiscard]] bool Digits(std::string_view text) noexcept {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// Callers pass digits only; at most four here, so the sum cannot overflow.
[[nodiscard]] int Number(std::string_view digits) noexcept {
    int n = 0;
    for (const char c : digits) {
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

bool IsDateText(std::string_view text) noexcept {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-' || !Digits(text.substr(0, 4)) ||
        !Digits(text.substr(5, 2)) || !Digits(text.substr(8, 2))) {
        return false;
    }
    const int year = Number(text.substr(0, 4));
    const int month = Number(text.substr(5, 2));
    const int day = Number(text.substr(8, 2));
    if (year < 1900 || year > 2999 || month < 1 || month > 12 || day < 1) {
        return false;
    }
    constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian rule: 2024 and 2000 are leap years, 1900 is not, so 2000-02-29 passes and
    // 1900-02-29 fails.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

std::string DetailsText(const PackDetails& details) {
    std::string text;
    const auto add = [&text](const std::string& part) {
        text += (text.empty() ? "" : ", ") + part;
    };
    if (details.NominalMah) {
        add(std::to_string(*details.NominalMah) + " mAh nominal");
    }
    if (details.Cells) {
        add(std::to_string(*details.Cells) + (*details.Cells == 1 ? " cell" : " cells"));
    }
    if (!details.FirstUse.empty()) {
        add("first used " + details.FirstUse);
    }
    return text;
}

}  // namespace volt
