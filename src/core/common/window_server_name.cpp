/*
 * Builds a per-user socket name from a window title. The name holds the lower-cased title, kept up
 * to kMaxTitleInName characters with every character other than a letter or digit turned into '_'.
 * A hash of the whole lower-cased title follows when the title was cut or changed, and then the
 * user id.
 */
#include "common/window_server_name.h"

#include <array>
#include <cstdio>

namespace volt {
namespace {

[[nodiscard]] bool IsNameCharacter(char c) noexcept {
    // Only lower-case letters and digits count, since the title is already lower-cased; '_' itself
    // counts as an altered character.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// FNV-1a, 32 bits.
[[nodiscard]] std::uint32_t HashOf(std::string_view text) noexcept {
    std::uint32_t hash = 2166136261U;
    for (const char c : text) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619U;
    }
    return hash;
}

}  // namespace

std::string WindowServerName(std::string_view anyCase, std::uint32_t userId) {
    std::string title(anyCase);
    for (char& c : title) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::string name = "volt-window-";
    bool altered = title.size() > kMaxTitleInName;
    for (std::size_t i = 0; i < title.size() && i < kMaxTitleInName; ++i) {
        const bool keep = IsNameCharacter(title[i]);
        altered = altered || !keep;
        name += keep ? title[i] : '_';
    }
    std::array<char, 32> tail{};
    // "A B" and "A_B" must not meet under one name.
    if (altered) {
        std::snprintf(tail.data(), tail.size(), "-%08x", HashOf(title));
        name += tail.data();
    }
    std::snprintf(tail.data(), tail.size(), "-%u", userId);
    name += tail.data();
    return name;
}

}  // namespace volt
