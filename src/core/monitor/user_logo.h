#pragma once
// The user logo shown in the main window's top strip: a bitmap stored as "Tarvex.ini" beside the
// program. It is copied to "Tarvex.bmp" (unless that file is already there), read from there, and
// the copy is deleted, so a stale "Tarvex.bmp" left behind is shown once and then gone.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

namespace volt {

inline constexpr std::string_view kUserLogoFile = "Tarvex.ini";
inline constexpr std::string_view kUserLogoCopy = "Tarvex.bmp";
// A logo for a strip of the window is a few kilobytes; nothing beyond this is read.
inline constexpr std::uintmax_t kMaxUserLogoBytes = 16U << 20U;

// The picture's bytes, or none: without "Tarvex.ini" the logo stays empty, even when a
// "Tarvex.bmp" exists. Failures of the copy or the delete are harmless and silent.
[[nodiscard]] std::vector<std::uint8_t> TakeUserLogo(const std::filesystem::path& directory);

}  // namespace volt
