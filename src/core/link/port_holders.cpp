/*
 * Tells whether any process other than ownPid holds the device open. It walks the all-digit
 * directories under procRoot and reads each link in their fd directory. A link that reads back
 * exactly as device gives true; unreadable entries are passed over.
 */
#include "link/port_holders.h"

#include <string_view>
#include <system_error>

namespace volt {
namespace {

[[nodiscard]] bool IsProcessId(std::string_view name) noexcept {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

bool HeldOpenElsewhere(const std::string& device, const std::filesystem::path& procRoot,
                       long ownPid) {
    namespace fs = std::filesystem;
    const std::string own = std::to_string(ownPid);
    std::error_code ec;
    // Processes come and go while the table is read: whatever vanishes is skipped.
    for (fs::directory_iterator process(procRoot, ec), end; !ec && process != end;
         process.increment(ec)) {
        const std::string pid = process->path().filename().string();
        // Entries that are not all digits are not processes. The caller's own process is skipped,
        // so its own open port does not count.
        if (!IsProcessId(pid) || pid == own) {
            continue;
        }
        std::error_code fdError;
        for (fs::directory_iterator fd(process->path() / "fd", fdError); !fdError && fd != end;
             fd.increment(fdError)) {
            std::error_code linkError;
            // The link text is compared as it reads, not resolved, so device must be given in the
            // same form.
            if (fs::read_symlink(fd->path(), linkError) == device && !linkError) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace volt
