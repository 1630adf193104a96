/*
 * Turns a chart widget into a bitmap, a metafile or encoded bytes, and writes them through
 * ReplaceFileContents. The bitmap is drawn by Render on a QPainter and the metafile by Paint on a
 * WmfCanvas, both at the widget's current size.
 */
#include "ui/graph/chart_export.h"

#include <QBuffer>
#include <QPainter>

#include "common/file_replace.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/wmf_canvas.h"

namespace volt {

QImage ChartBitmap(ChartWidget& chart) {
    QImage image(chart.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    chart.Render(painter, image.size());
    return image;
}

std::vector<std::uint8_t> ChartMetafile(ChartWidget& chart) {
    WmfCanvas canvas({chart.width(), chart.height()});
    chart.Paint(canvas, {chart.width(), chart.height()});
    return canvas.Finish();
}

std::vector<std::uint8_t> EncodeImage(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A format Qt cannot write yields an empty vector rather than an error.
    if (!image.save(&buffer, format)) {
        return {};
    }
    return {bytes.begin(), bytes.end()};
}

std::optional<std::string> WriteChartBitmap(ChartWidget& chart, const std::filesystem::path& path) {
    return ReplaceFileContents(path, EncodeImage(ChartBitmap(chart), "BMP"));
}

std::optional<std::string> WriteChartMetafile(ChartWidget& chart,
                                              const std::filesystem::path& path) {
    return ReplaceFileContents(path, ChartMetafile(chart));
}

}  // namespace volt
