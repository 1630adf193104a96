#pragma once
// Where the user guide is: installed beside the program, or else only on the project's home
// page.

#include <filesystem>
#include <optional>
#include <string_view>

namespace volt {

// Below ApplicationDirectory or the shared copy: the guide's folder and its page.
inline constexpr std::string_view kUserGuideFolder = "UserGuide";
inline constexpr std::string_view kUserGuideFile = "UserGuide/UserGuide.htm";

// The installed guide's path, or nothing when no file is there.
[[nodiscard]] std::optional<std::filesystem::path> InstalledUserGuide(
    const std::filesystem::path& applicationDirectory);

}  // namespace volt
