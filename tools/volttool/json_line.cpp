/*
 * Writes one JSON object straight into a caller's string. The constructor appends '{', each typed
 * call writes a key through Key and then its value, and End closes with '}' and a newline. Plain
 * printable ASCII text is copied as it stands. All other text, and every double, goes through
 * nlohmann's dump, so escapes, invalid-byte replacement and number format match the library's. No
 * call may follow End.
 */
#include "json_line.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>

namespace volt::tool {
namespace {

// Printable ASCII but the quote and the backslash: written as it stands.
bool IsPlain(std::string_view value) {
    return std::all_of(value.begin(), value.end(),
                       [](char c) { return c >= 0x20 && c <= 0x7E && c != '"' && c != '\\'; });
}

// Everything else goes through the library, whose escapes and replacements are the ones kept.
std::string Dumped(const nlohmann::json& value) {
    // Indent -1 gives the compact form, and error_handler_t::replace turns invalid UTF-8 into
    // U+FFFD instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

JsonLine::JsonLine(std::string& text) : text_(text) {
    text_ += '{';
}

// first_ decides whether a comma precedes the key. The key is written unescaped, so it must need
// no escaping.
void JsonLine::Key(std::string_view key) {
    if (!first_) {
        text_ += ',';
    }
    first_ = false;
    text_ += '"';
    text_ += key;
    text_ += "\":";
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
    Key(key);
    if (IsPlain(value)) {
        text_ += '"';
        text_ += value;
        text_ += '"';
    } else {
        text_ += Dumped(nlohmann::json(std::string(value)));
    }
    return *this;
}

JsonLine& JsonLine::Integer(std::string_view key, std::int64_t value) {
    Key(key);
    // 24 chars hold any int64: the longest, -9223372036854775808, has 20. to_chars therefore
    // cannot run out of room, and ptr marks the end of the digits.
    std::array<char, 24> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    text_.append(digits.data(), end);
    return *this;
}

JsonLine& JsonLine::Number(std::string_view key, double value) {
    Key(key);
    // A NaN or infinite double comes out as null, as dump writes it.
    text_ += Dumped(nlohmann::json(value));
    return *this;
}

JsonLine& JsonLine::Null(std::string_view key) {
    Key(key);
    text_ += "null";
    return *this;
}

JsonLine& JsonLine::Boolean(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}

void JsonLine::End() {
    text_ += "}\n";
}

}  // namespace volt::tool
