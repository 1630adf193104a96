/*
 * Writes JSON by hand. JsonObject appends each key and value to one growing string, with a comma
 * before every key but the first, and Close adds the final brace and hands the string over. Values
 * are formatted by JsonString, HundredthsText or JsonNumber, which the payload code also calls
 * directly. JsonString uses Utf8Length to copy each well-formed UTF-8 sequence whole and to
 * replace each bad byte.
 */
#include "publish/json_object.h"

#include <array>
#include <charconv>
#include <cmath>

namespace volt {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t Utf8Length(std::string_view text) noexcept {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) {
        return i < text.size() && (byte(i) & 0xC0U) == 0x80U;
    };
    // Reads text[0] without a check, so the text must not be empty; JsonString only calls it
    // inside its non-empty loop. Leads 0x80 to 0xC1 (stray continuation bytes and overlong
    // two-byte starts) and 0xF5 upward fall through to 0.
    const unsigned char lead = byte(0);
    if (lead < 0x80U) {
        return 1;
    }
    if (lead >= 0xC2U && lead <= 0xDFU) {
        return continuation(1) ? 2 : 0;
    }
    if (lead >= 0xE0U && lead <= 0xEFU) {
        if (!continuation(1) || !continuation(2)) {
            return 0;
        }
        const unsigned char second = byte(1);
        if ((lead == 0xE0U && second < 0xA0U) || (lead == 0xEDU && second >= 0xA0U)) {
            return 0;  // overlong, or a surrogate
        }
        return 3;
    }
    if (lead >= 0xF0U && lead <= 0xF4U) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) {
            return 0;
        }
        const unsigned char second = byte(1);
        // F0 with a second byte below 0x90 would be overlong, and F4 with 0x90 or more would
        // encode past U+10FFFF.
        if ((lead == 0xF0U && second < 0x90U) || (lead == 0xF4U && second >= 0x90U)) {
            return 0;
        }
        return 4;
    }
    return 0;
}

}  // namespace

std::string JsonString(std::string_view text) {
    static constexpr std::string_view kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    while (!text.empty()) {
        const std::size_t length = Utf8Length(text);
        // A bad byte costs exactly one byte. For "\xC3(" the lead has no continuation, so U+FFFD
        // is written and '(' is read next as ASCII.
        if (length == 0) {
            out += kReplacement;
            text.remove_prefix(1);
            continue;
        }
        // Multi-byte characters need no escaping in JSON, so they are copied unchanged.
        if (length > 1) {
            out += text.substr(0, length);
            text.remove_prefix(length);
            continue;
        }
        const char c = text.front();
        text.remove_prefix(1);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20U) {
                    out += "\\u00";
                    out += kHex[static_cast<unsigned char>(c) >> 4U];
                    out += kHex[static_cast<unsigned char>(c) & 0xFU];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string HundredthsText(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Negating in unsigned arithmetic keeps the lowest int64 value from overflowing.
    const std::uint64_t magnitude = negative ? 0U - static_cast<std::uint64_t>(hundredths)
                                             : static_cast<std::uint64_t>(hundredths);
    std::string out = negative ? "-" : "";
    out += std::to_string(magnitude / 100U);
    out += '.';
    // Writes the tens and then the units of the remainder. 1260 gives 12, then 6 and 0, so
    // "12.60".
    out += static_cast<char>('0' + magnitude % 100U / 10U);
    out += static_cast<char>('0' + magnitude % 10U);
    return out;
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) {
        return "null";  // JSON has no infinity or NaN
    }
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    std::string out(digits.data(), end);
    // to_chars gives the shortest form that reads back the same, so 3.0 comes out as "3" and gets
    // ".0". A form with an exponent, such as "1e+20", is left as it is.
    if (out.find_first_of(".e") == std::string::npos) {
        out += ".0";
    }
    return out;
}

void JsonObject::Key(std::string_view key) {
    if (!first_) {
        text_ += ',';
    }
    first_ = false;
    text_ += '"';
    text_ += key;
    text_ += "\":";
}

JsonObject& JsonObject::Text(std::string_view key, std::string_view value) {
    Key(key);
    text_ += JsonString(value);
    return *this;
}

JsonObject& JsonObject::Integer(std::string_view key, std::int64_t value) {
    Key(key);
    text_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::Hundredths(std::string_view key, std::int64_t hundredths) {
    Key(key);
    text_ += HundredthsText(hundredths);
    return *this;
}

JsonObject& JsonObject::Number(std::string_view key, double value) {
    Key(key);
    text_ += JsonNumber(value);
    return *this;
}

JsonObject& JsonObject::Boolean(std::string_view key, bool value) {
    Key(key);
    text_ += value ? "true" : "false";
    return *this;
}

JsonObject& JsonObject::Null(std::string_view key) {
    Key(key);
    text_ += "null";
    return *this;
}

// The text is appended as it is, so it must already be valid JSON or the whole object is broken.
JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
    Key(key);
    text_ += json;
    return *this;
}

// Moves text_ out, which leaves nothing for later calls, so this call comes last.
std::string JsonObject::Close() {
    text_ += '}';
    return std::move(text_);
}

}  // namespace volt
