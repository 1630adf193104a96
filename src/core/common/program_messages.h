#pragma once
// The monitor's own message-box texts, written as the program has always shown them.

#include <string_view>

namespace volt {

inline constexpr std::string_view kOutOfMemoryMessage = "Out of Memory";
inline constexpr std::string_view kFileErrorText = "File Error";
// A graph window whose channel still records into it refuses to close.
inline constexpr std::string_view kIsRuningMessage = "Is runing...";

}  // namespace volt
