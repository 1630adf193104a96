#pragma once
// A placeable Windows metafile as a picture to play on any QPainter, stretched into a rectangle:
// the print preview shows the chart this way from "temp.wmf". It plays the records WmfCanvas
// writes (pens, brushes, fonts, polylines, polygons, rectangles, texts, the text colour) and
// passes over any other; a record that reaches past the end of the file ends the picture.

#include <QRectF>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/geometry.h"

class QPainter;

namespace volt {

class WmfPicture {
  public:
    // nullopt when the bytes do not start with a placeable metafile header.
    [[nodiscard]] static std::optional<WmfPicture> FromBytes(std::span<const std::uint8_t> bytes);

    // The picture's logical size, from its header.
    [[nodiscard]] Size Extent() const noexcept { return extent_; }
    // Plays the picture into target, stretched to fill it without keeping its proportions.
    void Play(QPainter& painter, const QRectF& target) const;

  private:
    WmfPicture() = default;

    std::vector<char> bytes_;
    std::size_t recordsAt_ = 0;  // the first record after the headers
    Point origin_;
    Size extent_;
};

}  // namespace volt
