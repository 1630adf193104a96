#pragma once
// A graph window's chart taken out of the program as it is on screen: at its size, with its
// background, curves, painted scales and title (the cross-hair stays on screen). A bitmap for the
// clipboard or a BMP file, and a placeable metafile for printing.

#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace volt {

class ChartWidget;

[[nodiscard]] QImage ChartBitmap(ChartWidget& chart);
[[nodiscard]] std::vector<std::uint8_t> ChartMetafile(ChartWidget& chart);

// The image in a file format Qt writes ("BMP", "PNG"); empty when it cannot be encoded.
[[nodiscard]] std::vector<std::uint8_t> EncodeImage(const QImage& image, const char* format);

// Each returns the platform's message when the file cannot be written, nothing on success; the
// old file stays whole on failure.
[[nodiscard]] std::optional<std::string> WriteChartBitmap(ChartWidget& chart,
                                                          const std::filesystem::path& path);
[[nodiscard]] std::optional<std::string> WriteChartMetafile(ChartWidget& chart,
                                                            const std::filesystem::path& path);

}  // namespace volt
