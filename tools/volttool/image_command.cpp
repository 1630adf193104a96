// volttool image: a run file's chart as a graph window opened from that file shows it (curves,
// painted scales, time labels, title) written as a picture, for posting charts or converting
// runs in batches. It paints with the window's own drawing code on Qt's offscreen platform, so
// it needs no display.

#include <QCoreApplication>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "appearance/color_scheme.h"
#include "command.h"
#include "common/file_replace.h"
#include "files/run_file.h"
#include "files/run_file_check.h"
#include "files/run_file_magic.h"
#include "graph/chart_painting.h"
#include "graph/graph_model.h"
#include "graph/limit_settings.h"
#include "graph/opened_run.h"
#include "graph/plot_frame.h"
#include "graph/scale_painting.h"
#include "picture_commands.h"
#include "picture_output.h"
#include "ui/common/qt_text.h"
#include "ui/monitor/data_folders.h"

namespace volt::tool {
namespace {

// The size used without --size, matching the usage text's default.
constexpr Size kDefaultSize{790, 411};  // the chart of a new 798 x 469 graph window

// Printed only when --help or -h is the sole argument.
void PrintImageUsage(std::ostream& out) {
    out << "usage: volttool image FILE.CGM -o OUT [--size WxH] [--colors FILE]\n"
           "Writes the chart of the run file FILE as a graph window opened from it shows it:\n"
           "the curves, the painted scales, the time labels and the title, at W x H chart\n"
           "pixels (default 790x411, the chart of a new window; each side 1 to 10000).\n"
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

// The chart of a graph window: background and title, curves, axes, then the painted scales.
class ChartPicture {
  public:
    // Only references to the model and the colours are kept, so both must outlive the picture. The
    // title, background and series colours are resolved once here rather than on each Paint.
    ChartPicture(const GraphModel& model, const ColorScheme& colors, Size size)
        : model_(model), colors_(colors), size_(size) {
        look_.Title = std::string(TitleText(model.Document().Header));
        look_.Background = colors.Get(kGraphBackground);
        look_.Series = SeriesColorsOf(colors);
    }
    void Paint(Canvas& canvas) {
        // The plot frame comes from the picture size and the model. The chart is painted first and
        // the scales over it, using the same frame.
        const PlotFrame frame = ChartFrame(size_, model_);
        PaintChart(canvas, frame, model_, look_, cache_);
        PaintScales(canvas, frame, model_.Document().Header, ScaleColorsOf(colors_),
                    LocaleDecimalSeparator());
    }

  private:
    const GraphModel& model_;
    const ColorScheme& colors_;
    Size size_;
    ChartLook look_;
    // Kept across Paint calls and handed to PaintChart each time.
    ChartSeriesCache cache_;
};

}  // namespace

int PaintImageCommand(std::span<const std::string_view> args,
                      const std::filesystem::path& programFolder, std::ostream& out,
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
        // -o, --colors and FILE are each taken once; a repeat falls to the error branch. --size
        // may repeat, and the last value wins.
        if (args[i] == "-o" && hasValue && !output) {
            output = args[++i];
        } else if (args[i] == "--colors" && hasValue && !colorFile) {
            colorFile = args[++i];
        } else if (args[i] == "--size" && hasValue) {
            const std::optional<Size> parsed = ParsePictureSize(args[++i]);
            if (!parsed) {
                err << "volttool image: --size wants WxH, each side 1 to " << kMaxPictureSide
                    << "\n";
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
    const std::optional<PictureFormat> format = PictureFormatOf(outPath);
    if (!format) {
        err << "volttool image: " << *output
            << ": unknown extension; use .png, .bmp, .wmf, .svg or .pdf\n";
        return kExitUsage;
    }

    const std::filesystem::path runPath{std::string(*file)};
    // The span is built over the string's bytes, so it stays valid only while `bytes` lives. With
    // no bytes it is an empty span over null and is not used past the check below.
    const std::optional<std::string> bytes = ReadRunFileBytes(runPath);
    const std::span<const std::uint8_t> image(
        reinterpret_cast<const std::uint8_t*>(bytes ? bytes->data() : nullptr),
        bytes ? bytes->size() : 0);
    if (!bytes) {
        err << "volttool image: " << *file << ": no such file\n";
        return kExitFailed;
    }
    // The checks run in order: present, then the run-file signature, then the damage check, and
    // only then the load into a model. Each failure gives exit 1.
    if (!IsRunFile(image)) {
        err << "volttool image: " << *file << ": not a run file\n";
        return kExitFailed;
    }
    if (const RunFileCheck check = CheckRunFile(image); check.Damaged()) {
        err << "volttool image: " << *file << ": " << RunFileDamageText(check) << "\n";
        return kExitFailed;
    }
    // The application object is created before colours are loaded and anything is painted, and it
    // lives to the end of the command.
    const OffscreenApplication application;

    // The colours the monitor would paint with, unless a file is given.
    const DataFolders folders = ProgramDataFolders(programFolder);
    // --colors skips the search entirely. Otherwise FindDataFile looks through the program's data
    // folders for the colour file.
    const std::optional<std::filesystem::path> colorPath =
        colorFile ? std::filesystem::path(std::string(*colorFile))
                  : FindDataFile(folders, kColorFileName);
    ColorScheme colors;
    // The message names the application folder and, when there is one, the shared folder that was
    // searched.
    if (!colorPath) {
        err << "volttool image: no " << kColorFileName << " in " << folders.Application.string()
            << (folders.Shared ? " or " + folders.Shared->string() : std::string())
            << " (give one with --colors)\n";
        return kExitFailed;
    }
    // A colour file that exists but does not load also gives exit 1.
    if (!LoadUserColors(colors, *colorPath)) {
        err << "volttool image: " << colorPath->string()
            << ": no colour file (give one with --colors)\n";
        return kExitFailed;
    }

    // The built-in default limits are used; the monitor's own limit settings are not read.
    const LimitSettings limits = kDefaultLimitSettings;
    GraphModel model(colors, limits);
    // Statuses other than Loaded and OutOfMemory are all reported as "not a run file", even though
    // the damage check above has already passed.
    const RunFileReadReport report = LoadRunFile(model.Document(), image);
    if (report.Status != RunFileReadStatus::Loaded) {
        err << "volttool image: " << *file << ": "
            << (report.Status == RunFileReadStatus::OutOfMemory ? "out of memory"
                                                                : "not a run file")
            << "\n";
        return kExitFailed;
    }
    // Both calls run after a successful load and before ChartPicture is built, so painting reads
    // the model only in the state they leave.
    FinishOpenedRun(model);
    model.JoinRefills();

    ChartPicture picture(model, colors, size);
    // EncodePicture hands the callback a canvas of the given size; an empty result means encoding
    // failed.
    const std::vector<std::uint8_t> encoded =
        EncodePicture(*format, size, [&](Canvas& canvas) { picture.Paint(canvas); });
    if (encoded.empty()) {
        err << "volttool image: the picture could not be encoded\n";
        return kExitFailed;
    }
    // When replacing OUT fails, the error text is printed and the exit status is 1.
    if (const std::optional<std::string> error = ReplaceFileContents(outPath, encoded)) {
        err << "volttool image: " << *error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace volt::tool
