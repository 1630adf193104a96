// volttool image: a run file's chart as a graph window opened from that file shows it (curves,
// painted scales, time labels, title) written as a picture, for posting charts or converting
// runs in batches. It paints with the window's own drawing code on Qt's offscreen platform, so
// it needs no display.

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "appearance/color_scheme.h"
#include "command.h"
#include "common/file_replace.h"
#include "files/run_file.h"
#include "files/run_file_magic.h"
#include "graph/chart_painting.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/opened_run.h"
#include "graph/plot_frame.h"
#include "graph/scale_painting.h"
#include "ui/common/qt_text.h"
#include "ui/graph/chart_export.h"
#include "ui/graph/painter_canvas.h"
#include "ui/graph/wmf_canvas.h"
#include "ui/monitor/data_folders.h"

namespace volt::tool {
namespace {

constexpr Size kDefaultSize{790, 411};  // the chart of a new 798 x 469 graph window
constexpr int kMaxSide = 10000;         // pixels
constexpr double kScreenDpi = 96.0;     // a chart pixel, as on the screen
constexpr double kPointsPerInch = 72.0;

enum class Format { Png, Bmp, Wmf, Svg, Pdf };

void PrintImageUsage(std::ostream& out) {
    out << "usage: volttool image FILE.CGM -o OUT [--size WxH] [--colors FILE]\n"
           "Writes the chart of the run file FILE as a graph window opened from it shows it:\n"
           "the curves, the painted scales, the time labels and the title, at W x H chart\n"
           "pixels (default 798x439, the chart of a new window; each side 1 to 10000).\n"
           "The format follows OUT's extension: .png, .bmp, .wmf (placeable metafile), .svg or\n"
           ".pdf (one page of the chart's size at 96 pixels to the inch).\n"
           "The colours come from FILE given with --colors, else from the monitor's\n"
           "UserColor.dat: beside volttool in a portable folder, else in the user's data\n"
           "folder (~/.local/share/Voltaris), else the shipped copy (share/voltaris).\n"
           "Numbers take the locale's decimal separator.\n"
           "Runs without a display.\n"
           "Exit status: 0 written, 1 FILE is missing or not a run file, the colour file is\n"
           "missing, or OUT cannot be written (nothing is written then), 2 bad arguments or an\n"
           "unknown extension.\n";
}

[[nodiscard]] std::optional<Format> FormatOf(const std::filesystem::path& out) {
    std::string extension = out.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::pair<std::string_view, Format>, 5> kFormats = {{
        {".png", Format::Png},
        {".bmp", Format::Bmp},
        {".wmf", Format::Wmf},
        {".svg", Format::Svg},
        {".pdf", Format::Pdf},
    }};
    for (const auto& [name, format] : kFormats) {
        if (extension == name) {
            return format;
        }
    }
    return std::nullopt;
}

[[nodiscard]] std::optional<Size> ParseSize(std::string_view text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto number = [](std::string_view digits) -> std::optional<int> {
        int value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc{} || end != digits.data() + digits.size() || value < 1 ||
            value > kMaxSide) {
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

// The chart of a graph window: background and title, curves, axes, then the painted scales.
class ChartPicture {
  public:
    ChartPicture(const GraphModel& model, const ColorScheme& colors, Size size)
        : model_(model), colors_(colors), size_(size) {
        look_.Title = std::string(TitleText(model.Document().Header));
        look_.Background = colors.Get(kGraphBackground);
        look_.Series = SeriesColorsOf(colors);
    }
    void Paint(Canvas& canvas) {
        const PlotFrame frame = ChartFrame(size_, model_);
        PaintChart(canvas, frame, model_, look_, cache_);
        PaintScales(canvas, frame, model_.Document().Header, ScaleColorsOf(colors_),
                    LocaleDecimalSeparator());
    }
    void Paint(QPainter& painter) {
        PainterCanvas canvas(painter);
        Paint(canvas);
    }

  private:
    const GraphModel& model_;
    const ColorScheme& colors_;
    Size size_;
    ChartLook look_;
    ChartSeriesCache cache_;
};

[[nodiscard]] std::vector<std::uint8_t> FromBuffer(const QByteArray& bytes) {
    return {bytes.begin(), bytes.end()};
}

[[nodiscard]] std::vector<std::uint8_t> Encode(Format format, ChartPicture& picture, Size size) {
    const QSize qsize(size.Width, size.Height);
    switch (format) {
        case Format::Png:
        case Format::Bmp: {
            QImage image(qsize, QImage::Format_RGB32);
            {
                QPainter painter(&image);
                picture.Paint(painter);
            }
            return EncodeImage(image, format == Format::Png ? "PNG" : "BMP");
        }
        case Format::Wmf: {
            WmfCanvas canvas(size);
            picture.Paint(canvas);
            return canvas.Finish();
        }
        case Format::Svg: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            QSvgGenerator svg;
            svg.setOutputDevice(&buffer);
            svg.setSize(qsize);
            svg.setViewBox(QRect(QPoint(0, 0), qsize));
            svg.setResolution(static_cast<int>(kScreenDpi));  // point sizes as on the screen
            {
                QPainter painter(&svg);
                picture.Paint(painter);
            }
            return FromBuffer(bytes);
        }
        case Format::Pdf: {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            {
                QPdfWriter pdf(&buffer);
                pdf.setResolution(static_cast<int>(kScreenDpi));
                pdf.setPageLayout(QPageLayout(
                    QPageSize(QSizeF(size.Width, size.Height) * (kPointsPerInch / kScreenDpi),
                              QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
                QPainter painter(&pdf);
                picture.Paint(painter);
            }
            return FromBuffer(bytes);
        }
    }
    return {};
}

}  // namespace

int RunImageCommand(std::span<const std::string_view> args, std::istream& /*in*/, std::ostream& out,
                    std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintImageUsage(out);
        return kExitOk;
    }
    std::optional<std::string_view> file;
    std::optional<std::string_view> output;
    std::optional<std::string_view> colorFile;
    Size size = kDefaultSize;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "-o" && hasValue && !output) {
            output = args[++i];
        } else if (args[i] == "--colors" && hasValue && !colorFile) {
            colorFile = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            const std::optional<Size> parsed = ParseSize(args[++i]);
            if (!parsed) {
                err << "volttool image: --size wants WxH, each side 1 to " << kMaxSide << "\n";
                return kExitUsage;
            }
            size = *parsed;
        } else if (!args[i].starts_with('-') && !file) {
            file = args[i];
        } else {
            err << "volttool image: unexpected argument '" << args[i]
                << "' (see volttool image --help)\n";
            return kExitUsage;
        }
    }
    if (!file || !output || output->empty()) {
        err << "volttool image: expected a run file and -o OUT (see volttool image --help)\n";
        return kExitUsage;
    }
    const std::filesystem::path outPath{std::string(*output)};
    const std::optional<Format> format = FormatOf(outPath);
    if (!format) {
        err << "volttool image: " << *output
            << ": unknown extension; use .png, .bmp, .wmf, .svg or .pdf\n";
        return kExitUsage;
    }

    const std::filesystem::path runPath{std::string(*file)};
    const std::optional<std::string> bytes = ReadRunFileBytes(runPath);
    const std::span<const std::uint8_t> image(
        reinterpret_cast<const std::uint8_t*>(bytes ? bytes->data() : nullptr),
        bytes ? bytes->size() : 0);
    if (!bytes) {
        err << "volttool image: " << *file << ": no such file\n";
        return kExitFailed;
    }
    if (!IsRunFile(image)) {
        err << "volttool image: " << *file << ": not a run file\n";
        return kExitFailed;
    }
    // The offscreen platform: the tool never shows a window and needs no display.
    std::string name = "volttool";
    std::string platformOption = "-platform";
    std::string platform = "offscreen";
    int argc = 3;
    std::array<char*, 4> argv = {name.data(), platformOption.data(), platform.data(), nullptr};
    const QGuiApplication application(argc, argv.data());

    // The colours the monitor would paint with, unless a file is given.
    const DataFolders folders = ProgramDataFolders();
    const std::optional<std::filesystem::path> colorPath =
        colorFile ? std::filesystem::path(std::string(*colorFile))
                  : FindDataFile(folders, kColorFileName);
    ColorScheme colors;
    if (!colorPath) {
        err << "volttool image: no " << kColorFileName << " in " << folders.Application.string()
            << (folders.Shared ? " or " + folders.Shared->string() : std::string())
            << " (give one with --colors)\n";
        return kExitFailed;
    }
    if (!LoadUserColors(colors, *colorPath)) {
        err << "volttool image: " << colorPath->string()
            << ": no colour file (give one with --colors)\n";
        return kExitFailed;
    }

    const LimitSettings limits = kDefaultLimitSettings;
    GraphModel model(colors, limits);
    const RunFileReadReport report = LoadRunFile(model.Document(), image);
    if (report.Status != RunFileReadStatus::Loaded) {
        err << "volttool image: " << *file << ": "
            << (report.Status == RunFileReadStatus::OutOfMemory ? "out of memory"
                                                                : "not a run file")
            << "\n";
        return kExitFailed;
    }
    FinishOpenedRun(model);
    model.JoinRefills();

    ChartPicture picture(model, colors, size);
    const std::vector<std::uint8_t> encoded = Encode(*format, picture, size);
    if (encoded.empty()) {
        err << "volttool image: the picture could not be encoded\n";
        return kExitFailed;
    }
    if (const std::optional<std::string> error = ReplaceFileContents(outPath, encoded)) {
        err << "volttool image: " << *error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace volt::tool
