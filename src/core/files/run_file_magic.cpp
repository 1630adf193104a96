/*
 * Recognises a run file by a length byte equal to the magic's length followed by the magic's
 * characters; the path overload reads only a header-sized prefix and applies the same test.
 */
#include "files/run_file_magic.h"

#include <algorithm>
#include <optional>
#include <string>

#include "common/regular_file.h"
#include "graph/cgm_header.h"

namespace volt {

bool IsRunFile(std::span<const std::uint8_t> bytes) noexcept {
    // Fewer than 16 bytes can never pass.
    if (bytes.size() < 1 + kRunFileMagic.size() || bytes[0] != kRunFileMagic.size()) {
        return false;
    }
    return std::equal(kRunFileMagic.begin(), kRunFileMagic.end(), bytes.begin() + 1,
                      [](char expected, std::uint8_t actual) {
                          return static_cast<std::uint8_t>(expected) == actual;
                      });
}

bool IsRunFile(const std::filesystem::path& path) {
    const std::optional<std::string> start = ReadRegularFile(path, kCgmHeaderBytes);
    return start && IsRunFile(std::span<const std::uint8_t>(
                        reinterpret_cast<const std::uint8_t*>(start->data()), start->size()));
}

}  // namespace volt
