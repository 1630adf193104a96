#pragma once
// Reading a data file the program finds beside it or is given: only a regular file is read. A
// FIFO, a device, a socket or a folder under a data file's name counts as missing, as a missing
// file does. The file is opened without blocking (O_NONBLOCK, so a FIFO's open cannot wait for a
// writer) and checked with fstat on the open descriptor, so nothing can be swapped in between
// the check and the read. Every read stops at a bound the caller gives, one that no real file of
// its kind reaches, so a huge or sparse file costs no more than that.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace volt {

// A bound for text and settings files ("Values.ini", "BatType.Txt"): far beyond any real one.
inline constexpr std::size_t kMaxSettingsFileBytes = 1U << 20U;

class RegularFile {
  public:
    // Nothing when the path names no regular file or it cannot be opened for reading.
    [[nodiscard]] static std::optional<RegularFile> Open(const std::filesystem::path& path);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    // The bytes from the start, at most maxBytes; nothing on a read error. An allocation that
    // fails throws std::bad_alloc.
    [[nodiscard]] std::optional<std::string> Read(std::size_t maxBytes) const;
    // Reads from the start into the buffer, as far as it reaches; the count of bytes read, or
    // nothing on a read error. No allocation: a caller that reads many files keeps one buffer.
    [[nodiscard]] std::optional<std::size_t> ReadInto(std::span<std::uint8_t> buffer) const;
    // An exclusive flock without waiting: false while another open file holds it.
    [[nodiscard]] bool TryLock() const noexcept;

  private:
    explicit RegularFile(int fd) noexcept : fd_(fd) {}
    // Fills the buffer from the offset on, up to the file's end.
    [[nodiscard]] std::optional<std::size_t> ReadAt(std::size_t offset,
                                                    std::span<std::uint8_t> buffer) const;
    int fd_ = -1;
};

// The first maxBytes of a regular file; nothing when there is none or it cannot be read.
[[nodiscard]] std::optional<std::string> ReadRegularFile(const std::filesystem::path& path,
                                                         std::size_t maxBytes);

}  // namespace volt
