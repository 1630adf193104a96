// volttool image and volttool compare: volttool-picture, which lies where the package installs it
// relative to volttool, takes this process's place with the same words, so that volttool itself
// never loads Qt and its other commands start at once.

#include <unistd.h>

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

int StartPictureTool(std::string_view command, std::span<const std::string_view> args,
                     std::ostream& out, std::ostream& err) {
    const std::filesystem::path folder = ThisProgramFolder();
    const std::filesystem::path tool = (folder / VOLT_PICTURE_TOOL).lexically_normal();
    std::vector<std::string> words{tool.string(), std::string(kProgramFolderOption),
                                   folder.string(), std::string(command)};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    out.flush();
    err.flush();
    execv(tool.c_str(), argv.data());
    err << "volttool " << command << ": cannot start " << tool.string() << ": "
        << std::strerror(errno) << '\n';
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
