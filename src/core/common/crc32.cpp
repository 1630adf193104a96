/*
 * Computes the reflected CRC-32 a byte at a time from a 256-entry table built at compile time.
 */
#include "common/crc32.h"

#include <array>

namespace volt {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320U;

constexpr std::array<std::uint32_t, 256> MakeTable() noexcept {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i) {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit) {
            // Shifts one bit per step and folds in the polynomial when the dropped low bit was 1.
            c = (c & 1U) != 0 ? kPolynomial ^ (c >> 1) : c >> 1;
        }
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

}  // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) noexcept {
    std::uint32_t c = 0xFFFFFFFFU;
    for (const std::uint8_t b : bytes) {
        c = kTable[(c ^ b) & 0xFFU] ^ (c >> 8);
    }
    // The final inversion undoes the all-ones start, so an empty span yields 0.
    return c ^ 0xFFFFFFFFU;
}

}  // namespace volt
