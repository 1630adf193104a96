// volttool library: brings the run library of a data folder up to date and lists it;
// volttool summary: the same objects for run files, without an index.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "command.h"
#include "common/battery_type_names.h"
#include "common/cp1252.h"
#include "json_line.h"
#include "library/library_index.h"
#include "library/run_rows.h"
#include "library/run_start.h"
#include "monitor/application_directory.h"
#include "monitor/frame_decoder.h"
#include "program_folder.h"
#include "store/packs_file.h"
#include "store/sqlite_library_store.h"

namespace volt::tool {
namespace {
namespace fs = std::filesystem;

// The subfolder of the chosen directory that holds the run files, the library database and the
// packs file.
constexpr std::string_view kDataFolder = "Data";

// Appends the run's line to text. A run cut short has no figures: they are null, and
// "samples" counts its whole samples of the "declared_samples". The library's lines end with
// the count of the run's alerts, which only the library knows.
void WriteRunLine(std::string& text, const fs::path& file, const LibraryRun& run,
                  const BatteryTypeNames& names, bool withAlerts) {
    // Every key appears on every line in one fixed order, complete or not, so each line has the
    // same shape. Only declared_samples and alerts depend on the case.
    const RunSummary& s = run.Summary;
    JsonLine line(text);
    line.Text("file", file.string()).Integer("samples", s.samples);
    if (s.complete) {
        line.Integer("duration_s", s.duration_s)
            .Integer("capacity_mah", s.capacity_mah)
            .Number("energy_wh", s.energy_wh)
            .Number("mean_voltage_v", s.mean_voltage_v)
            .Number("min_voltage_v", s.min_voltage_v)
            .Number("max_voltage_v", s.max_voltage_v)
            .Number("peak_current_a", s.peak_current_a)
            .Integer("peak_temperature", s.peak_temperature)
            .Text("temperature_unit", s.temperature_unit)
            .Integer("cells_used", s.cells_used);
        // The end spread is optional even in a complete run, and is written as null when absent
        // rather than left out.
        if (s.end_cell_spread_mv) {
            line.Integer("end_cell_spread_mv", *s.end_cell_spread_mv);
        } else {
            line.Null("end_cell_spread_mv");
        }
        line.Integer("max_cell_spread_mv", s.max_cell_spread_mv);
    } else {
        for (const std::string_view key :
             {"duration_s", "capacity_mah", "energy_wh", "mean_voltage_v", "min_voltage_v",
              "max_voltage_v", "peak_current_a", "peak_temperature"}) {
            line.Null(key);
        }
        // The temperature unit is known even for a cut-short run, so it stays text while the
        // figures around it turn null.
        line.Text("temperature_unit", s.temperature_unit);
        for (const std::string_view key :
             {"cells_used", "end_cell_spread_mv", "max_cell_spread_mv"}) {
            line.Null(key);
        }
    }
    // Channels are stored from zero and shown from one: a stored 0 prints as 1.
    line.Integer("channel", int{run.Channel} + 1)
        .Text("mode", ModeText(run.Mode))
        .Text("battery_type", Cp1252ToUtf8(names[run.BatteryType]))
        .Text("title", run.Title)
        .Text("pack", run.User.Pack)
        .Text("note", run.User.Note)
        .Text("start", StartStamp(run.StartLocal))
        .Boolean("complete", s.complete);
    if (!s.complete) {
        line.Integer("declared_samples", s.declared_samples);
    }
    if (withAlerts) {
        line.Integer("alerts", static_cast<std::int64_t>(run.Alerts.size()));
    }
    line.End();
}

BatteryTypeNames NamesOf(const fs::path& applicationDirectory) {
    BatteryTypeNames names;
    LoadBatteryTypeNames(names, applicationDirectory / FrameDecoder::kTwoChannelNamesFile);
    return names;
}

void PrintLibraryUsage(std::ostream& out) {
    out << "Usage: volttool library [DIR]\n"
           "Brings the run library of DIR/Data up to date (Data/library.sqlite) and prints one\n"
           "JSON object per run, in start order (\"start\": local time; a run file cut short has\n"
           "\"complete\": false and no figures; \"alerts\": how many alerts the run raised).\n"
           "DIR is the folder that holds Data, by default the one Voltdesk beside this program\n"
           "uses.\n"
           "Exit status: 0 printed, 1 the library could not be opened or written, 2 bad "
           "arguments.\n";
}

void PrintSummaryUsage(std::ostream& out) {
    out << "Usage: volttool summary FILE...\n"
           "Prints the summary of each run file as one JSON object per line, without an index.\n"
           "A run file cut short is printed with \"complete\": false, the number of its whole\n"
           "samples and null for every figure.\n"
           "Exit status: 0 printed, 1 a FILE is missing, not a run file or cut short, 2 bad\n"
           "arguments.\n";
}

}  // namespace

int RunLibraryCommand(std::span<const std::string_view> args, std::istream& /*in*/,
                      std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintLibraryUsage(out);
        return kExitOk;
    }
    // At most one positional folder is allowed, and a lone argument starting with '-' counts as an
    // unknown option.
    if (args.size() > 1 || (args.size() == 1 && args[0].starts_with('-'))) {
        err << "volttool library: expected at most one folder (see volttool library --help)\n";
        return kExitUsage;
    }
    // With no argument the folder is DefaultApplicationDirectory(), as the usage text describes.
    const fs::path directory =
        args.empty() ? DefaultApplicationDirectory() : fs::path(std::string(args[0]));
    const fs::path data = directory / kDataFolder;
    LibraryOpenReport report;
    std::unique_ptr<SqliteLibraryStore> store = SqliteLibraryStore::Open(data, report);
    // The report's Error is shown when the store gave one, and a generic phrase otherwise.
    if (!store) {
        err << "volttool library: " << (data / kLibraryDatabaseName).string() << ": "
            << report.Error.value_or("cannot be opened") << '\n';
        return kExitFailed;
    }
    // A set-aside library or an unreadable packs file is only warned about; the command goes on
    // with the store it opened.
    if (report.SetAside) {
        err << "volttool library: the damaged run library was set aside as "
            << report.SetAside->string() << " and is built again\n";
    }
    // Names the packs file and, when the library was created afresh, says packs and notes are
    // lost. It then says where the damaged copy went or that it could not be moved.
    if (report.PacksUnreadable) {
        err << "volttool library: " << (data / kPacksFileName).string() << " could not be read"
            << (report.Created ? "; packs and notes could not be restored" : "") << "; "
            << (report.PacksSetAside ? "the damaged copy is " + report.PacksSetAside->string()
                                     : std::string("it could not be set aside"))
            << '\n';
    }
    // The index update is given the runs already stored to compare with the folder, so they must
    // be read before it.
    std::vector<LibraryRun> runs = store->Runs();
    const IndexResult result = UpdateLibraryIndexAgainst(*store, data, runs);
    if (result.Error) {
        err << "volttool library: " << *result.Error << '\n';
        return kExitFailed;
    }
    // Re-read only when the update stored something; otherwise the rows read before are still
    // current.
    if (result.Stored) {
        runs = store->Runs();
    }
    // The names file is looked up in directory itself, not in its Data folder.
    const BatteryTypeNames names = NamesOf(directory);
    // All lines are gathered in one string and written with a single insertion after the loop.
    std::string text;
    // An empty filter selects every run; the row indices come back in start order and index into
    // runs.
    for (const std::size_t row : SelectRows(runs, {}, LibraryColumn::Start, true)) {
        WriteRunLine(text, LibraryFilePath(data, runs[row].Key), runs[row], names, true);
    }
    out << text;
    return out ? kExitOk : kExitFailed;
}

int RunSummaryCommand(std::span<const std::string_view> args, std::istream& /*in*/,
                      std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintSummaryUsage(out);
        return kExitOk;
    }
    if (args.empty()) {
        err << "volttool summary: expected run files (see volttool summary --help)\n";
        return kExitUsage;
    }
    // summary is given no application directory, so it uses an empty, default-built names set.
    const BatteryTypeNames names;
    int status = kExitOk;
    for (const std::string_view arg : args) {
        // Made absolute so that parent_path is a real folder even for a bare file name; the
        // printed path is the absolute one too.
        const fs::path file = fs::absolute(fs::path(std::string(arg)));
        // No stamp means the file could not be read. A stamp without a run means it is not a run
        // file, and the two messages follow that split.
        const std::optional<FileStamp> stamp = StampOf(file);
        const std::optional<LibraryRun> run =
            stamp ? ReadLibraryRun(file.parent_path(), {file.filename().string(), *stamp})
                  : std::nullopt;
        if (!run) {
            err << "volttool summary: " << arg << ": "
                << (stamp ? "not a run file" : "cannot read the file") << '\n';
            // One bad file sets status 1, but the loop goes on with the remaining files.
            status = kExitFailed;
            continue;
        }
        std::string text;
        WriteRunLine(text, file, *run, names, false);
        out << text;
        // A cut-short run is still printed to out, then reported on err and counted as a failure.
        if (!run->Summary.complete) {
            err << "volttool summary: " << arg << ": " << CutShortText(*run) << '\n';
            status = kExitFailed;
        }
    }
    // A failed output stream overrides every per-file status.
    return out ? status : kExitFailed;
}

}  // namespace volt::tool
