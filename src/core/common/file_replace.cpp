#include "common/file_replace.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <system_error>

namespace volt {
namespace {

namespace fs = std::filesystem;

// As the kernel's own bound on a chain of links.
constexpr int kMaxLinkHops = 40;
constexpr unsigned kNewFileMode = 0666;  // before the umask, as any editor creates a file

std::string ErrorText(const fs::path& path, int error) {
    std::string text = "Cannot create file \"" + path.string() + "\".";
    if (error != 0) {
        text += ' ';
        text += std::strerror(error);
    }
    return text;
}

// The file a chain of symbolic links ends at (the target itself when it is no link), whether
// that file exists or not; nothing for a chain that loops.
std::optional<fs::path> WrittenFile(const fs::path& target) {
    fs::path file = target;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(file, ec))) {
            return file;
        }
        const fs::path next = fs::read_symlink(file, ec);
        if (ec) {
            return file;
        }
        file = next.is_absolute() ? next : file.parent_path() / next;
    }
    return std::nullopt;
}

void SyncFolder(DiskOps& ops, const fs::path& file) {
    // The rename has happened: a folder that cannot be synced (some file systems refuse it)
    // leaves the new file in place, so it is not reported as a failed save.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ops.OpenFolder(folder);
    if (fd >= 0) {
        static_cast<void>(ops.SyncAll(fd));
        ops.Close(fd);
    }
}

}  // namespace

std::optional<std::string> ReplaceFileContents(const fs::path& target,
                                               std::span<const std::uint8_t> bytes, DiskOps& ops) {
    const std::optional<fs::path> file = WrittenFile(target);
    if (!file) {
        return ErrorText(target, ELOOP);
    }
    std::error_code ec;
    const fs::file_status old = fs::status(*file, ec);
    const bool replacing = !ec && fs::is_regular_file(old);

    fs::path temp = *file;
    temp += ".tmp~";
    const int fd = ops.CreateFile(temp, kNewFileMode);
    if (fd < 0) {
        return ErrorText(target, -fd);
    }
    int error = WriteAllAt(ops, fd, bytes, 0);
    if (error == 0) {
        error = ops.SyncAll(fd);
    }
    const int closed = ops.Close(fd);
    if (error == 0) {
        error = closed;
    }
    if (error == 0 && replacing) {
        fs::permissions(temp, old.permissions() & fs::perms::mask, fs::perm_options::replace, ec);
    }
    if (error == 0) {
        error = ops.Rename(temp, *file);
    }
    if (error != 0) {
        fs::remove(temp, ec);
        return ErrorText(target, -error);
    }
    SyncFolder(ops, *file);
    return std::nullopt;
}

std::optional<std::string> ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // A folder opens like a file here, and reading it throws from inside the stream buffer.
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
}

}  // namespace volt
