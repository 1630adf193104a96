#pragma once
// Where the monitor keeps its data files (colours, starting ranges, battery names, logo,
// "temp.wmf", "Data/"): ApplicationDirectory, every data file looked up there by its bare name.
// A program folder that holds the data files and that the user may write (a build tree, a
// portable folder unpacked anywhere) keeps them itself. An installed program's folder (/usr/bin)
// is neither, so the files live in a folder of the user's own, made at the first start and
// filled from the shared copy that the package installs beside the program (share/voltaris).
// The user guide is the program's, not the user's: it is read from the shared copy, so that an
// upgraded package shows its own guide, and it is not copied into the user's folder.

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
// it lacks, the user guide's folder aside. A file already there is never replaced, whatever it
// holds.
[[nodiscard]] SeedResult SeedDataFolder(const std::filesystem::path& shared,
                                        const std::filesystem::path& folder);

// Where a program finds its data files, each folder ending in a separator.
struct DataFolders {
    std::filesystem::path Application;  // ApplicationDirectory: the files the program writes
    // The package's shared copy beside the program; none for a program folder that keeps its
    // own files (a build tree, a portable folder).
    std::optional<std::filesystem::path> Shared;

    bool operator==(const DataFolders&) const = default;
};

// The data folders of a program in programFolder, decided without writing anything: the
// program's folder alone when it holds the colour file and is writable, else the user's data
// folder (or programFolder when there is no user folder to use) with the shared copy.
[[nodiscard]] DataFolders ChooseDataFolders(const std::filesystem::path& programFolder,
                                            bool programFolderWritable,
                                            std::optional<std::string_view> xdgDataHome,
                                            std::optional<std::string_view> home);

// ApplicationDirectory as ChooseDataFolders gives it, the user's folder seeded from the shared
// copy first.
[[nodiscard]] std::filesystem::path SettleApplicationDirectory(
    const std::filesystem::path& programFolder, bool programFolderWritable,
    std::optional<std::string_view> xdgDataHome, std::optional<std::string_view> home);

// A data file by its bare name as a program that only reads it finds it: in ApplicationDirectory
// when it is there, else in the shared copy; nothing when neither holds it.
[[nodiscard]] std::optional<std::filesystem::path> FindDataFile(const DataFolders& folders,
                                                                std::string_view name);

// The user guide's page: the shared copy's, else one in ApplicationDirectory (a build tree, a
// portable folder, or an installation whose shared copy has none).
[[nodiscard]] std::optional<std::filesystem::path> FindUserGuide(const DataFolders& folders);

}  // namespace volt
