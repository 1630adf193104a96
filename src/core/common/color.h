#pragma once
// A colour as everything inside the program passes it: red, green and blue, 0..255 each. It is
// converted only at the edges: the colour file stores 32-bit words 0x00BBGGRR (red in the low
// byte), the windows take a QColor (ui/common/qt_color.h).

#include <cstdint>

namespace volt {

struct Color {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;

    // The colour file's word: blue in bits 16..23, green in 8..15, red in 0..7; the top byte is
    // ignored.
    [[nodiscard]] static constexpr Color FromBgrWord(std::uint32_t word) noexcept {
        return {static_cast<std::uint8_t>(word & 0xFFU),
                static_cast<std::uint8_t>((word >> 8) & 0xFFU),
                static_cast<std::uint8_t>((word >> 16) & 0xFFU)};
    }
    [[nodiscard]] constexpr std::uint32_t ToBgrWord() const noexcept {
        return static_cast<std::uint32_t>(R) | (static_cast<std::uint32_t>(G) << 8) |
               (static_cast<std::uint32_t>(B) << 16);
    }

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kBlack{0, 0, 0};
inline constexpr Color kWhite{255, 255, 255};

}  // namespace volt
