// volttool image and volttool compare: volttool-picture takes this process's place with the same
// words, so that volttool itself never loads Qt and its other commands start at once. It lies
// beside volttool in a build tree or a copied portable folder, and where the package installs it
// relative to volttool otherwise.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "command.h"
#include "picture_commands.h"
#include "program_folder.h"

namespace volt::tool {
namespace {

constexpr const char* kPictureToolName = "volttool-picture";

int StartPictureTool(std::string_view command, std::span<const std::string_view> args,
                     std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = ThisProgramFolder();
    const std::array<std::filesystem::path, 2> places = {
        folder / kPictureToolName, (folder / VOLT_PICTURE_TOOL).lexically_normal()};
    std::vector<std::string> words{std::string(), std::string(kProgramFolderOption),
                                   folder.string(), std::string(command)};
    words.insert(words.end(), args.begin(), args.end());
    out.flush();
    err.flush();
    std::array<int, places.size()> failures{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        words.front() = places[i].string();
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execv(places[i].c_str(), argv.data());
        failures[i] = errno;
    }
    err << "volttool " << command << ": cannot start " << places[0].string() << " ("
        << std::strerror(failures[0]) << ") nor " << places[1].string() << " ("
        << std::strerror(failures[1]) << ")\n";
    return kExitFailed;
}

}  // namespace

int RunImageCommand(std::span<const std::string_view> args, std::istream& /*in*/, std::ostream& out,
                    std::ostream& err) {
    return StartPictureTool("image", args, out, err);
}

int RunCompareCommand(std::span<const std::string_view> args, std::istream& /*in*/,
                      std::ostream& out, std::ostream& err) {
    return StartPictureTool("compare", args, out, err);
}

}  // namespace volt::tool
