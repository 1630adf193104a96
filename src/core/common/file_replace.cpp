#include "common/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace volt {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kNewFileMode = 0666;  // before the umask, as any editor creates a file
constexpr std::size_t kRandomLetters = 8;
constexpr std::string_view kTemporarySuffix = ".tmp~";
constexpr std::string_view kLettersAndDigits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// A taken name is guessed again; so many taken names in a row means something else is wrong.
constexpr int kTemporaryTries = 100;

std::string ErrorText(const fs::path& path, int error) {
    std::string text = "Cannot create file \"" + path.string() + "\".";
    if (error != 0) {
        text += ' ';
        text += std::strerror(error);
    }
    return text;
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
    // The name itself is replaced, whatever it is: a link at the name is not followed, so a link
    // planted at a fixed name like "temp.wmf" cannot make the write land in the file it names.
    std::error_code ec;
    const fs::file_status old = fs::symlink_status(target, ec);
    const bool replacing = !ec && fs::is_regular_file(old);

    fs::path temp;
    int fd = -EEXIST;
    for (int attempt = 0; attempt < kTemporaryTries && fd == -EEXIST; ++attempt) {
        temp = TemporaryNameFor(target);
        fd = ops.CreateNewFile(temp, kNewFileMode);
    }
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
        error = ops.Rename(temp, target);
    }
    if (error != 0) {
        fs::remove(temp, ec);
        return ErrorText(target, -error);
    }
    SyncFolder(ops, target);
    return std::nullopt;
}

fs::path TemporaryNameFor(const fs::path& file) {
    static thread_local std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, kLettersAndDigits.size() - 1);
    std::string name = file.filename().string();
    name += '.';
    for (std::size_t k = 0; k < kRandomLetters; ++k) {
        name += kLettersAndDigits[pick(source)];
    }
    name += kTemporarySuffix;
    return file.parent_path() / name;
}

bool IsReplacementTemporary(std::string_view fileName) noexcept {
    if (!fileName.ends_with(kTemporarySuffix)) {
        return false;
    }
    fileName.remove_suffix(kTemporarySuffix.size());
    if (fileName.size() < kRandomLetters + 2) {
        return false;
    }
    const std::string_view letters = fileName.substr(fileName.size() - kRandomLetters);
    return fileName[fileName.size() - kRandomLetters - 1] == '.' &&
           letters.find_first_not_of(kLettersAndDigits) == std::string_view::npos;
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat info {};
        if (!IsReplacementTemporary(it->path().filename().string()) ||
            ::lstat(it->path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            continue;
        }
        std::error_code gone;
        if (fs::remove(it->path(), gone)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace volt
