// volttool-picture: the Qt half of volttool. volttool starts it in its own place for the
// commands that paint (image, compare), naming the folder volttool was started from.

#include <filesystem>
#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "command.h"
#include "picture_commands.h"
#include "program_folder.h"

namespace {

struct PictureCommand {
    std::string_view name;
    volt::tool::PictureCommandFunction run;
};

constexpr PictureCommand kPictureCommands[] = {
    {"image", &volt::tool::PaintImageCommand},
    {"compare", &volt::tool::PaintCompareCommand},
};

void PrintUsage(std::ostream& out) {
    out << "Usage: volttool-picture [--program-folder DIR] image|compare ARGS...\n"
           "The painting commands of volttool, which runs this program for them; see\n"
           "volttool image --help and volttool compare --help. DIR is volttool's folder, where\n"
           "the monitor's colours are looked up; by default this program's own.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::filesystem::path programFolder;
    if (args.size() >= 2 && args[0] == volt::tool::kProgramFolderOption) {
        programFolder = std::filesystem::path(std::string(args[1]));
        args.erase(args.begin(), args.begin() + 2);
    } else {
        programFolder = volt::tool::ThisProgramFolder();
    }
    if (!args.empty()) {
        for (const PictureCommand& c : kPictureCommands) {
            if (c.name != args[0]) {
                continue;
            }
            // Memory that runs out anywhere in a command ends it with a word, not an abort.
            try {
                return c.run(std::span(args).subspan(1), programFolder, std::cout, std::cerr);
            } catch (const std::bad_alloc&) {
                std::cerr << "volttool " << c.name << ": out of memory\n";
                return volt::tool::kExitFailed;
            }
        }
    }
    PrintUsage(std::cerr);
    return volt::tool::kExitUsage;
}
