#include "appearance/user_guide.h"

#include <system_error>

namespace volt {

std::optional<std::filesystem::path> InstalledUserGuide(
    const std::filesystem::path& applicationDirectory) {
    std::filesystem::path guide = applicationDirectory / kUserGuideFile;
    std::error_code ec;
    // A folder of that name is no guide; the browser would show a listing at best.
    if (!std::filesystem::exists(guide, ec) || std::filesystem::is_directory(guide, ec)) {
        return std::nullopt;
    }
    return guide;
}

}  // namespace volt
