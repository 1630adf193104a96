#include "monitor/user_logo.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace volt {

std::vector<std::uint8_t> TakeUserLogo(const std::filesystem::path& directory) {
    std::error_code ec;
    const std::filesystem::path stored = directory / kUserLogoFile;
    if (!std::filesystem::is_regular_file(stored, ec)) {
        return {};
    }
    const std::filesystem::path copy = directory / kUserLogoCopy;
    // An existing copy is not replaced: the stale picture is the one shown this time.
    std::filesystem::copy_file(stored, copy, std::filesystem::copy_options::skip_existing, ec);
    std::vector<std::uint8_t> bytes;
    if (std::filesystem::is_regular_file(copy, ec)) {
        std::ifstream in(copy, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        in.close();
        std::filesystem::remove(copy, ec);
    }
    return bytes;
}

}  // namespace volt
