/*
 * Finds the running program's folder from the /proc/self/exe link, then passes that folder,
 * whether it is writable, and XDG_DATA_HOME and HOME to SettleApplicationDirectory.
 */
#include "program_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "monitor/application_directory.h"

namespace volt::tool {
namespace {

std::optional<std::string> Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

std::filesystem::path ThisProgramFolder() {
    // The error_code overload does not throw. On failure the path is empty, and so is its parent.
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

std::filesystem::path DefaultApplicationDirectory() {
    const std::filesystem::path program = ThisProgramFolder();
    return SettleApplicationDirectory(program, access(program.c_str(), W_OK) == 0,
                                      Variable("XDG_DATA_HOME"), Variable("HOME"));
}

}  // namespace volt::tool
