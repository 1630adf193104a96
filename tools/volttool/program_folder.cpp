#include "program_folder.h"

#include <system_error>

namespace volt::tool {

std::filesystem::path ThisProgramFolder() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
}

}  // namespace volt::tool
