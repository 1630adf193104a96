#pragma once
// One JSON object on one line, written as nlohmann::json's dump() writes it (no spaces, the keys
// in the order given, UTF-8 kept as it is, invalid bytes replaced by U+FFFD, numbers in its
// shortest form), without building the object first: `volttool library` prints a line per run
// of libraries of thousands, and building each object cost more than the rest of the command.

#include <cstdint>
#include <string>
#include <string_view>

namespace volt::tool {

class JsonLine {
  public:
    // Appends the line to text, from '{' to the '\n' that End writes.
    explicit JsonLine(std::string& text);

    // Keys are this program's own names: plain ASCII, never escaped.
    JsonLine& Text(std::string_view key, std::string_view value);
    JsonLine& Integer(std::string_view key, std::int64_t value);
    JsonLine& Number(std::string_view key, double value);
    JsonLine& Null(std::string_view key);
    JsonLine& Boolean(std::string_view key, bool value);
    void End();

  private:
    void Key(std::string_view key);

    std::string& text_;
    bool first_ = true;
};

}  // namespace volt::tool
