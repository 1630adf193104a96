#include "monitor/user_logo.h"

#include <optional>
#include <string>
#include <system_error>

#include "common/regular_file.h"

namespace volt {

std::vector<std::uint8_t> TakeUserLogo(const std::filesystem::path& directory) {
    std::error_code ec;
    const std::filesystem::path stored = directory / kUserLogoFile;
    // Only a regular file of a logo's size is copied: a FIFO or a huge file under the name
    // leaves the strip empty.
    if (!std::filesystem::is_regular_file(stored, ec) ||
        std::filesystem::file_size(stored, ec) > kMaxUserLogoBytes || ec) {
        return {};
    }
    const std::filesystem::path copy = directory / kUserLogoCopy;
    // An existing copy is not replaced: the stale picture is the one shown this time.
    std::filesystem::copy_file(stored, copy, std::filesystem::copy_options::skip_existing, ec);
    std::vector<std::uint8_t> bytes;
    if (const std::optional<std::string> read = ReadRegularFile(copy, kMaxUserLogoBytes)) {
        bytes.assign(read->begin(), read->end());
        std::filesystem::remove(copy, ec);
    }
    return bytes;
}

}  // namespace volt
