#pragma once
// CRC-32 (the polynomial of zip and Ethernet, reflected, 0xEDB88320): tells a record that was
// written whole from one a power cut tore or garbage replaced.

#include <cstdint>
#include <span>

namespace volt {

[[nodiscard]] std::uint32_t Crc32(std::span<const std::uint8_t> bytes) noexcept;

}  // namespace volt
