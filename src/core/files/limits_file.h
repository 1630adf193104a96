#pragma once
// The starting scale ranges of new graph windows, read once at start-up from "Values.ini" in
// the program's directory. A missing file is created with the defaults before it is read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "graph/limit_settings.h"

namespace volt {

inline constexpr std::string_view kLimitsFileName = "Values.ini";

struct LimitSettingsResult {
    LimitSettings Settings;
    // The platform's message when the missing file could not be created; the defaults are then
    // in effect for this run.
    std::optional<std::string> WriteError;
};

// Reads directory / "Values.ini", creating it with the defaults first when it does not exist.
// Keys that are missing or not integers take their defaults; the file is not repaired.
[[nodiscard]] LimitSettingsResult LoadLimitSettings(const std::filesystem::path& directory);

// Writes the eight defaults, section by section in the fixed order, "Max" before "Min". Returns
// the platform's message when the file could not be written.
[[nodiscard]] std::optional<std::string> WriteDefaultLimitSettings(
    const std::filesystem::path& file);

}  // namespace volt
