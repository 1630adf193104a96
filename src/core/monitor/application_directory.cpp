#include "monitor/application_directory.h"

#include <algorithm>

#include "appearance/color_scheme.h"
#include "appearance/user_guide.h"

namespace volt {
namespace fs = std::filesystem;

namespace {

// With a trailing separator, as every data file name is this folder followed by a bare name.
fs::path AsFolder(fs::path path) {
    return path.has_filename() ? path / "" : path;
}

}  // namespace

std::optional<fs::path> UserDataFolder(std::optional<std::string_view> xdgDataHome,
                                       std::optional<std::string_view> home) {
    // A relative data home would put the files wherever the program happens to start.
    if (xdgDataHome && fs::path(*xdgDataHome).is_absolute()) {
        return AsFolder(fs::path(*xdgDataHome) / kUserDataFolderName);
    }
    if (home && fs::path(*home).is_absolute()) {
        return AsFolder(fs::path(*home) / ".local" / "share" / kUserDataFolderName);
    }
    return std::nullopt;
}

fs::path SharedDataFolder(const fs::path& programFolder) {
    return AsFolder(AsFolder(programFolder).parent_path().parent_path() / "share" / "voltaris");
}

SeedResult SeedDataFolder(const fs::path& shared, const fs::path& folder) {
    SeedResult result;
    const auto fail = [&result](std::error_code ec) {
        if (ec && !result.Error) {
            result.Error = ec;
        }
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    fail(ec);
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(shared, ec), end; !ec && it != end; it.increment(ec)) {
        if (it.depth() == 0 && it->path().filename() == kUserGuideFolder) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file(ec)) {
            files.push_back(fs::relative(it->path(), shared, ec));
        }
    }
    fail(ec);
    // Directory order is the file system's; a fixed order makes the copy the same everywhere.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const fs::path target = folder / file;
        const fs::file_status there = fs::symlink_status(target, ec);
        if (there.type() != fs::file_type::not_found) {
            // There in any form, a dangling link or a folder of that name too: the user's.
            if (there.type() == fs::file_type::none) {
                fail(ec);
            }
            continue;
        }
        ec.clear();
        fs::create_directories(target.parent_path(), ec);
        if (!ec && fs::copy_file(shared / file, target, fs::copy_options::skip_existing, ec)) {
            result.Copied.push_back(file);
        }
        fail(ec);
    }
    return result;
}

DataFolders ChooseDataFolders(const fs::path& programFolder, bool programFolderWritable,
                              std::optional<std::string_view> xdgDataHome,
                              std::optional<std::string_view> home) {
    const fs::path program = AsFolder(programFolder);
    std::error_code ec;
    if (programFolderWritable && fs::is_regular_file(program / kColorFileName, ec)) {
        return {program, std::nullopt};
    }
    const std::optional<fs::path> user = UserDataFolder(xdgDataHome, home);
    return {user.value_or(program), SharedDataFolder(program)};
}

fs::path SettleApplicationDirectory(const fs::path& programFolder, bool programFolderWritable,
                                    std::optional<std::string_view> xdgDataHome,
                                    std::optional<std::string_view> home) {
    const DataFolders folders =
        ChooseDataFolders(programFolder, programFolderWritable, xdgDataHome, home);
    // A folder that cannot be made or filled leaves the files missing, which start-up takes as
    // it takes any missing data file: the defaults apply. The program's own folder is not
    // filled even when there is no other.
    if (folders.Shared && folders.Application != AsFolder(programFolder)) {
        static_cast<void>(SeedDataFolder(*folders.Shared, folders.Application));
    }
    return folders.Application;
}

std::optional<fs::path> FindDataFile(const DataFolders& folders, std::string_view name) {
    std::error_code ec;
    if (fs::path file = folders.Application / name; fs::is_regular_file(file, ec)) {
        return file;
    }
    if (folders.Shared) {
        if (fs::path file = *folders.Shared / name; fs::is_regular_file(file, ec)) {
            return file;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> FindUserGuide(const DataFolders& folders) {
    if (folders.Shared) {
        if (std::optional<fs::path> guide = InstalledUserGuide(*folders.Shared)) {
            return guide;
        }
    }
    return InstalledUserGuide(folders.Application);
}

}  // namespace volt
