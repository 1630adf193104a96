/*
 * Turns a painting callback into the bytes of a picture file. PictureFormatOf picks the format
 * from the output path's extension, and ParsePictureSize reads a WIDTHxHEIGHT size. EncodePicture
 * then runs the same callback on a Canvas that fits the format and returns the finished bytes.
 * PNG, BMP, SVG and PDF are painted through QPainter and PainterCanvas, while WMF has its own
 * WmfCanvas. OffscreenApplication owns the QGuiApplication, built from argument strings it keeps
 * itself.
 */
#include "picture_output.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <charconv>
#include <string>
#include <utility>

#include "ui/graph/chart_export.h"
#include "ui/graph/painter_canvas.h"
#include "ui/graph/wmf_canvas.h"

namespace volt::tool {
namespace {

constexpr double kScreenDpi = 96.0;  // a chart pixel, as on the screen
// Used with kScreenDpi to turn chart pixels into PDF points.
constexpr double kPointsPerInch = 72.0;

[[nodiscard]] std::vector<std::uint8_t> FromBuffer(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

// The painter and canvas live only for this call. QPainter ends painting when destroyed, so the
// device's output is complete once this returns.
void PaintOn(QPaintDevice& device, const std::function<void(Canvas&)>& paint) {
    QPainter painter(&device);
    PainterCanvas canvas(painter);
    paint(canvas);
}

}  // namespace

std::optional<PictureFormat> PictureFormatOf(const std::filesystem::path& out) {
    // Lowercased so '.PNG' and '.Png' match too; a path with no extension gives an empty string
    // and so nullopt.
    std::string extension = out.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::pair<std::string_view, PictureFormat>, 5> kFormats = {{
        {".png", PictureFormat::Png},
        {".bmp", PictureFormat::Bmp},
        {".wmf", PictureFormat::Wmf},
        {".svg", PictureFormat::Svg},
        {".pdf", PictureFormat::Pdf},
    }};
    for (const auto& [name, format] : kFormats) {
        if (extension == name) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<Size> ParsePictureSize(std::string_view text) {
    // Splits at the first x or X, so '800x600' gives 800 and 600. Each side must be a whole number
    // from 1 to kMaxPictureSide, with nothing left over. '800x', 'x600', '0x600', '800x600px' and
    // '8x6x4' all give nullopt.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc{} || end != digits.data() + digits.size() || value < 1 ||
            value > kMaxPictureSide) {
            return std::nullopt;
        }
        return value;
    };
    const std::optional<int> width = number(text.substr(0, x));
    const std::optional<int> height = number(text.substr(x + 1));
    if (!width || !height) {
        return std::nullopt;
    }
    return Size{*width, *height};
}

// argv_ points into the object's own strings, because Qt needs argc and argv to stay valid as long
// as the application object exists.
OffscreenApplication::OffscreenApplication()
    : argv_{name_.data(), option_.data(), platform_.data(), nullptr},
      application_(std::make_unique<QGuiApplication>(argc_, argv_.data())) {}

OffscreenApplication::~OffscreenApplication() = default;

std::vector<std::uint8_t> EncodePicture(PictureFormat format, Size size,
                                        const std::function<void(Canvas&)>& paint) {
    const QSize qsize(size.Width, size.Height);
    switch (format) {
        case PictureFormat::Png:
        case PictureFormat::Bmp: {
            // RGB32 has no alpha channel, so PNG and BMP both get an opaque raster of the
            // requested size.
            QImage image(qsize, QImage::Format_RGB32);
            PaintOn(image, paint);
            return EncodeImage(image, format == PictureFormat::Png ? "PNG" : "BMP");
        }
        case PictureFormat::Wmf: {
            // WMF is written by its own canvas rather than through QPainter, and Finish returns
            // the whole file.
            WmfCanvas canvas(size);
            paint(canvas);
            return canvas.Finish();
        }
        case PictureFormat::Svg: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            QSvgGenerator svg;
            // The generator writes into bytes through buffer. The view box equals the size, so one
            // unit is one chart pixel.
            svg.setOutputDevice(&buffer);
            svg.setSize(qsize);
            svg.setViewBox(QRect(QPoint(0, 0), qsize));
            svg.setResolution(static_cast<int>(kScreenDpi));  // point sizes as on the screen
            // PaintOn's painter has ended before FromBuffer copies the bytes, so the SVG is
            // complete.
            PaintOn(svg, paint);
            return FromBuffer(bytes);
        }
        case PictureFormat::Pdf: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            {
                // The writer lives in its own scope so that it is gone before the bytes are copied
                // out.
                QPdfWriter pdf(&buffer);
                pdf.setResolution(static_cast<int>(kScreenDpi));
                // The page is the chart size in points, with no margins: 800x600 pixels at 96 dpi
                // make 600x450 points. With 96 dpi set on the writer, one painter unit is one
                // chart pixel.
                pdf.setPageLayout(QPageLayout(
                    QPageSize(QSizeF(size.Width, size.Height) * (kPointsPerInch / kScreenDpi),
                              QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
                PaintOn(pdf, paint);
            }
            return FromBuffer(bytes);
        }
    }
    // Reached only for a value outside the enum's cases, and then no bytes are returned.
    return {};
}

}  // namespace volt::tool
