// volttool compare: up to twelve runs drawn over each other as the comparison window draws
// them (each run in its colour, the legend, the painted scales), written as a picture. It paints
// with the window's own drawing code on Qt's offscreen platform, so it needs no display.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
#include "common/cp1252.h"
#include "common/file_replace.h"
#include "compare/compare_chart.h"
#include "compare/compare_layout.h"
#include "compare/compare_painting.h"
#include "compare/compare_run.h"
#include "library/library_index.h"
#include "picture_commands.h"
#include "picture_output.h"
#include "program_folder.h"
#include "store/packs_file.h"
#include "ui/common/qt_text.h"

namespace volt::tool {
namespace {

// Used when no --size is given; it is the 1000x560 the usage text promises.
constexpr Size kDefaultCompareSize{1000, 560};

// Printed only when --help or -h is the sole argument; anywhere else these words start with '-',
// match no option and end in the unexpected-argument exit 2.
void PrintCompareUsage(std::ostream& out) {
    out << "usage: volttool compare FILE.CGM... -o OUT [--x time|capacity]\n"
           "                        [--y voltage|current|capacity|temperature] [--size WxH]\n"
           "                        [--library DIR]\n"
           "Writes the runs of the run files FILE (1 to 12) drawn over each other, as the\n"
           "comparison window shows them: each run in its own colour, a legend with each run's\n"
           "title, pack and capacity, and the scales. The packs are those of the run library\n"
           "of DIR/Data (its packs.json; default: the folder volttool library uses).\n"
           "--y picks what is drawn up the chart (default\n"
           "voltage), --x what it is drawn against: elapsed time (default) or capacity in mAh.\n"
           "The picture has W x H pixels (default 1000x560; each side 1 to 10000).\n"
           "The format follows OUT's extension: .png, .bmp, .wmf (placeable metafile), .svg or\n"
           ".pdf (one page of the picture's size at 96 pixels to the inch).\n"
           "Numbers take the locale's decimal separator. Runs without a display.\n"
           "Exit status: 0 written, 1 a FILE is missing or not a run file, or OUT cannot be\n"
           "written (nothing is written then), 2 bad arguments, more than 12 files or an\n"
           "unknown extension.\n";
}

// The pack the run library gives each file (UTF-8 in packs.json, Windows-1252 on the chart);
// empty for a file it has none for, or when there is no packs.json.
std::vector<std::string> PacksOf(const std::vector<std::string_view>& files,
                                 const std::filesystem::path& applicationDirectory) {
    // Both the packs.json read and the key of each file are taken relative to this same Data
    // folder, so the library given and the keys stay consistent.
    const std::filesystem::path data = applicationDirectory / "Data";
    const PacksFileRead read = ReadPacksFile(data / kPacksFileName);
    // When packs.json cannot be read into State::Read, packs stays null and every name is empty.
    // The result still has one entry per file, which the caller's packs[k] relies on.
    const PacksFile* packs = read.Is == PacksFileRead::State::Read ? &read.Packs : nullptr;
    std::vector<std::string> names;
    for (const std::string_view file : files) {
        std::error_code ec;
        // The error_code form does not throw; a failure is ignored and the lookup below simply
        // finds whatever the resulting path keys to.
        const std::filesystem::path path =
            std::filesystem::absolute(std::filesystem::path{std::string(file)}, ec);
        std::string name;
        if (packs != nullptr) {
            // The key is the file's LibraryKey under the data folder; a file with no note keeps an
            // empty name.
            if (const auto it = packs->Notes.find(LibraryKey(data, path));
                it != packs->Notes.end()) {
                name = Utf8ToCp1252(it->second.Pack);
            }
        }
        // Pushed even when empty, so names[k] always belongs to files[k].
        names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

// The program folder is not used: the library comes from --library, else
// DefaultApplicationDirectory().
int PaintCompareCommand(std::span<const std::string_view> args,
                        const std::filesystem::path& /*programFolder*/, std::ostream& out,
                        std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintCompareUsage(out);
        return kExitOk;
    }
    std::vector<std::string_view> files;
    std::optional<std::string_view> output;
    CompareView view;
    Size size = kDefaultCompareSize;
    std::optional<std::filesystem::path> library;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option given as the last word has no value, so it skips its own branch, starts with
        // '-' and ends in the unexpected-argument exit. For example, "a.cgm --x" exits 2.
        const bool hasValue = i + 1 < args.size();
        // A second -o fails !output and falls through to the error branch. --x, --y, --size and
        // --library may repeat; the last one wins.
        if (args[i] == "-o" && hasValue && !output) {
            output = args[++i];
        } else if (args[i] == "--x" && hasValue) {
            const std::optional<CompareAxis> axis = CompareAxisNamed(args[++i]);
            if (!axis) {
                err << "volttool compare: --x wants time or capacity\n";
                return kExitUsage;
            }
            view.X = *axis;
        } else if (args[i] == "--y" && hasValue) {
            const std::optional<CompareQuantity> quantity = CompareQuantityNamed(args[++i]);
            if (!quantity) {
                err << "volttool compare: --y wants voltage, current, capacity or temperature\n";
                return kExitUsage;
            }
            view.Y = *quantity;
        } else if (args[i] == "--size" && hasValue) {
            const std::optional<Size> parsed = ParsePictureSize(args[++i]);
            if (!parsed) {
                err << "volttool compare: --size wants WxH, each side 1 to " << kMaxPictureSide
                    << "\n";
                return kExitUsage;
            }
            size = *parsed;
        } else if (args[i] == "--library" && hasValue) {
            library = std::filesystem::path{std::string(args[++i])};
        } else if (!args[i].starts_with('-')) {
            files.push_back(args[i]);
        } else {
            err << "volttool compare: unexpected argument '" << args[i]
                << "' (see volttool compare --help)\n";
            return kExitUsage;
        }
    }
    // An empty OUT, as in -o "", is a usage error like a missing one.
    if (files.empty() || !output || output->empty()) {
        err << "volttool compare: expected run files and -o OUT (see volttool compare --help)\n";
        return kExitUsage;
    }
    // Too many files are refused before any file or the library is read.
    if (files.size() > kMaxComparedRuns) {
        err << "volttool compare: at most " << kMaxComparedRuns << " run files, got "
            << files.size() << "\n";
        return kExitUsage;
    }
    const std::filesystem::path outPath{std::string(*output)};
    // The extension is checked before the runs are loaded, so an unknown format costs no reading
    // and gives exit 2 rather than 1.
    const std::optional<PictureFormat> format = PictureFormatOf(outPath);
    if (!format) {
        err << "volttool compare: " << *output
            << ": unknown extension; use .png, .bmp, .wmf, .svg or .pdf\n";
        return kExitUsage;
    }

    const std::vector<std::string> packs =
        PacksOf(files, library.value_or(DefaultApplicationDirectory()));
    std::vector<CompareRun> runs;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const std::string_view file = files[k];
        // The pack name from PacksOf goes in with the run. The first file that fails to load stops
        // the command with exit 1, before anything is painted or written.
        CompareRunLoad load = LoadCompareRun(std::filesystem::path{std::string(file)}, packs[k]);
        if (!load.Run) {
            err << "volttool compare: " << file << ": " << load.Error << "\n";
            return kExitFailed;
        }
        runs.push_back(std::move(*load.Run));
    }
    // The application object must exist before any painting and live until EncodePicture returns;
    // it is declared here so that it does.
    const OffscreenApplication application;
    const CompareChart chart(std::move(runs), view);
    CompareSpanCache cache;
    // The layout is computed inside the callback because LayoutCompareChart needs the canvas
    // EncodePicture supplies. The cache lives outside the callback so PaintCompareChart can reuse
    // it.
    const std::vector<std::uint8_t> encoded = EncodePicture(*format, size, [&](Canvas& canvas) {
        const CompareLayout layout = LayoutCompareChart(chart, size, canvas);
        PaintCompareChart(canvas, chart, layout, LocaleDecimalSeparator(), cache);
    });
    // An empty byte buffer is how EncodePicture reports that it could not encode.
    if (encoded.empty()) {
        err << "volttool compare: the picture could not be encoded\n";
        return kExitFailed;
    }
    // ReplaceFileContents returns error text on failure and nothing otherwise; per the usage text,
    // OUT is left untouched when it fails.
    if (const std::optional<std::string> error = ReplaceFileContents(outPath, encoded)) {
        err << "volttool compare: " << *error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace volt::tool
