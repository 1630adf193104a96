#pragma once
// Where the monitor keeps its data files (colours, starting ranges, battery names, logo,
// "temp.wmf", "Data/"): ApplicationDirectory, every data file looked up there by its bare name.
// A program folder that holds the data files and that the user may write (a build tree, a
// portable folder unpacked anywhere) keeps them itself. An installed program's folder (/usr/bin)
// is neither, so the files live in a folder of the user's own, made at the first start and
// filled from the shared copy that the package installs beside the program (share/voltaris).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace volt {

// The user's folder within the data home.
inline constexpr std::string_view kUserDataFolderName = "Voltaris";

// ${XDG_DATA_HOME:-$HOME/.local/share}/Voltaris/. A data home that is not an absolute path is
// not used; nothing when there is no usable home either.
[[nodiscard]] std::optional<std::filesystem::path> UserDataFolder(
    std::optional<std::string_view> xdgDataHome, std::optional<std::string_view> home);

// The shared copy of the data files for a program in PREFIX/bin: PREFIX/share/voltaris/.
[[nodiscard]] std::filesystem::path SharedDataFolder(const std::filesystem::path& programFolder);

struct SeedResult {
    std::vector<std::filesystem::path> Copied;  // relative to the folder, in the order copied
    std::error_code Error;                      // the first failure; the other files still go
};

// Makes folder when missing and copies into it every file of shared, subfolders included, that
// it lacks. A file already there is never replaced, whatever it holds.
[[nodiscard]] SeedResult SeedDataFolder(const std::filesystem::path& shared,
                                        const std::filesystem::path& folder);

// ApplicationDirectory, ending in a separator: programFolder when it holds the colour file and
// is writable, else the user's data folder, seeded from the shared copy. programFolder itself
// when there is no user folder to use.
[[nodiscard]] std::filesystem::path SettleApplicationDirectory(
    const std::filesystem::path& programFolder, bool programFolderWritable,
    std::optional<std::string_view> xdgDataHome, std::optional<std::string_view> home);

}  // namespace volt
