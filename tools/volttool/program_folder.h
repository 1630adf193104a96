#pragma once
// The folder this program was started from, as the monitor's own folder is found: the target of
// /proc/self/exe, so a link to the program or a relative start does not change it; and the
// folder of the data files the monitor started from there would use.

#include <filesystem>

namespace volt::tool {

// Empty when the program's own path cannot be read.
[[nodiscard]] std::filesystem::path ThisProgramFolder();

// The folder Voltdesk beside this program would use (its Data folder holds the run library).
[[nodiscard]] std::filesystem::path DefaultApplicationDirectory();

}  // namespace volt::tool
