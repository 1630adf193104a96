#pragma once
// What volttool image and volttool compare share: the picture's format by the output's
// extension, the --size argument, the offscreen application, and the encoding of a painting
// as PNG, BMP, WMF, SVG or PDF.

#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "common/canvas.h"
#include "common/geometry.h"

namespace volt::tool {

inline constexpr int kMaxPictureSide = 10000;  // pixels

enum class PictureFormat { Png, Bmp, Wmf, Svg, Pdf };

// By the extension, in any case; nothing for another one.
[[nodiscard]] std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& out);
// "WxH", each side 1 to kMaxPictureSide.
[[nodiscard]] std::optional<Size> ParsePictureSize(std::string_view text);

// A QGuiApplication on the offscreen platform: the tool never shows a window and needs no
// display.
class OffscreenApplication {
  public:
    OffscreenApplication();
    ~OffscreenApplication();
    OffscreenApplication(const OffscreenApplication&) = delete;
    OffscreenApplication& operator=(const OffscreenApplication&) = delete;

  private:
    std::array<char, 9> name_{"volttool"};
    std::array<char, 10> option_{"-platform"};
    std::array<char, 10> platform_{"offscreen"};
    std::array<char*, 4> argv_{};
    int argc_ = 3;
    std::unique_ptr<QGuiApplication> application_;
};

// The picture paint draws at size chart pixels, encoded; empty when it cannot be encoded.
[[nodiscard]] std::vector<std::uint8_t> EncodePicture(PictureFormat format, Size size,
                                                      const std::function<void(Canvas&)>& paint);

}  // namespace volt::tool
