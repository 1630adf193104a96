#pragma once
// One JSON object written key by key, in the order given, with no spaces: the payloads that go to
// the broker are an interface other people's automations parse, so their bytes are fixed by the
// code that writes them, not by a library's formatting.

#include <cstdint>
#include <string>
#include <string_view>

namespace volt {

class JsonObject {
  public:
    JsonObject() { text_ += '{'; }

    // Keys are this program's own names: plain ASCII, never escaped. Text is UTF-8; control
    // characters, the quote and the backslash are escaped, invalid bytes become U+FFFD.
    JsonObject& Text(std::string_view key, std::string_view value);
    JsonObject& Integer(std::string_view key, std::int64_t value);
    // A value held in hundredths, written with exactly two decimals: 1260 as 12.60.
    JsonObject& Hundredths(std::string_view key, std::int64_t hundredths);
    // The shortest text that reads back as the same double, with ".0" on a whole number.
    JsonObject& Number(std::string_view key, double value);
    JsonObject& Boolean(std::string_view key, bool value);
    JsonObject& Null(std::string_view key);
    // A value that is already JSON (an object or array written by the caller).
    JsonObject& Raw(std::string_view key, std::string_view json);

    // The object, closed. The writer is done after it.
    [[nodiscard]] std::string Close();

  private:
    void Key(std::string_view key);

    std::string text_;
    bool first_ = true;
};

// A JSON string literal of UTF-8 text, quotes included.
[[nodiscard]] std::string JsonString(std::string_view text);
// 1260 -> "12.60", -5 -> "-0.05".
[[nodiscard]] std::string HundredthsText(std::int64_t hundredths);
[[nodiscard]] std::string JsonNumber(double value);

}  // namespace volt
