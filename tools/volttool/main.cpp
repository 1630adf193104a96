// volttool: the command-line companion. Dispatches to the subcommand named first.

#include <iostream>
#include <new>
#include <string_view>
#include <vector>

#include "command.h"

namespace {

using volt::tool::Command;

// Entries are listed in this order by PrintUsage and searched in this order by main. image and
// compare exist only in builds that define VOLT_PICTURE_TOOL.
constexpr Command kCommands[] = {
    {"csv", "write the CSV export of a run file", &volt::tool::RunCsvCommand},
    {"frames", "decode a byte capture of charger frames into JSON lines",
     &volt::tool::RunFramesCommand},
    {"info", "print the header of a run file as one JSON object", &volt::tool::RunInfoCommand},
    {"library", "bring the run library of a folder up to date and list its runs",
     &volt::tool::RunLibraryCommand},
    {"summary", "print the summary of run files, one JSON object per line",
     &volt::tool::RunSummaryCommand},
#ifdef VOLT_PICTURE_TOOL
    {"image", "write the chart of a run file as PNG, BMP, WMF, SVG or PDF",
     &volt::tool::RunImageCommand},
    {"compare", "draw up to 12 run files over each other as PNG, BMP, WMF, SVG or PDF",
     &volt::tool::RunCompareCommand},
#endif
};

void PrintUsage(std::ostream& out) {
    out << "Usage: volttool COMMAND [ARGS...]\n"
           "  or:  volttool COMMAND --help\n"
           "  or:  volttool --version\n\ncommands:\n";
    for (const Command& c : kCommands) {
        // Pads each name to a ten-column field so the summaries line up: 'library' (7) gets 3
        // spaces. A name of ten or more characters gets a single space.
        out << "  " << c.name << std::string(c.name.size() < 10 ? 10 - c.name.size() : 1, ' ')
            << c.summary << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    // argv[0] is dropped. The views point into argv, which stays valid for the whole run.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) {
        // No command at all is a usage error, so the listing goes to stderr. An asked-for --help
        // goes to stdout with status 0.
        PrintUsage(std::cerr);
        return volt::tool::kExitUsage;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        PrintUsage(std::cout);
        return volt::tool::kExitOk;
    }
    if (args[0] == "--version") {
        std::cout << "volttool " << VOLT_VERSION << "\n";
        return volt::tool::kExitOk;
    }
    for (const Command& c : kCommands) {
        if (c.name == args[0]) {
            // Memory that runs out anywhere in a command ends it with a word, not an abort.
            try {
                // The command gets every argument after its name, together with the process's
                // standard streams.
                return c.run(std::span(args).subspan(1), std::cin, std::cout, std::cerr);
            } catch (const std::bad_alloc&) {
                std::cerr << "volttool " << c.name << ": out of memory\n";
                return volt::tool::kExitFailed;
            }
        }
    }
    // Reached only after every table entry failed to match the first argument.
    std::cerr << "volttool: unknown command '" << args[0] << "'\n";
    PrintUsage(std::cerr);
    return volt::tool::kExitUsage;
}
