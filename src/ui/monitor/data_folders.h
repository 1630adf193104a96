#pragma once
// The data folders of the program that runs: its own folder, whether the user may write it,
// and the user's data home from the environment, handed to the core's choice.

#include <filesystem>

#include "monitor/application_directory.h"

namespace volt {

// Where this program finds its data files; nothing is written.
[[nodiscard]] DataFolders ProgramDataFolders();
// The same for a program in the given folder (volttool's, for the program it starts).
[[nodiscard]] DataFolders ProgramDataFolders(const std::filesystem::path& programFolder);

// Where the data files are looked up, with a trailing separator: the program's own folder when it
// holds them and may be written, else the user's data folder, seeded from the shared copy.
[[nodiscard]] std::filesystem::path ApplicationDirectory();

}  // namespace volt
