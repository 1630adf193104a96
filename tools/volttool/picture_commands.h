#pragma once
// volttool image and volttool compare, the commands that paint with Qt. They live in
// volttool-picture, so that volttool itself loads no Qt; volttool runs it in its place with the
// folder volttool was started from, where the monitor's data files are looked up.

#include <filesystem>
#include <iosfwd>
#include <span>
#include <string_view>

namespace volt::tool {

// volttool-picture --program-folder DIR COMMAND ARGS...; without it, its own folder counts.
inline constexpr std::string_view kProgramFolderOption = "--program-folder";

using PictureCommandFunction = int (*)(std::span<const std::string_view> args,
                                       const std::filesystem::path& programFolder,
                                       std::ostream& out, std::ostream& err);

int PaintImageCommand(std::span<const std::string_view> args,
                      const std::filesystem::path& programFolder, std::ostream& out,
                      std::ostream& err);
int PaintCompareCommand(std::span<const std::string_view> args,
                        const std::filesystem::path& programFolder, std::ostream& out,
                        std::ostream& err);

}  // namespace volt::tool
