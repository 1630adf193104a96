#pragma once
// The folder this program was started from, as the monitor's own folder is found: the target of
// /proc/self/exe, so a link to the program or a relative start does not change it.

#include <filesystem>

namespace volt::tool {

// Empty when the program's own path cannot be read.
[[nodiscard]] std::filesystem::path ThisProgramFolder();

}  // namespace volt::tool
