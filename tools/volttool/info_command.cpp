/*
 * Implements `volttool info`. It checks the arguments before touching any file, then reads the
 * start of one file with ReadRegularFile, bounded by kCgmHeaderBytes. The file is refused unless
 * it carries the run-file magic and passes the damage check. Otherwise its bytes are laid over a
 * default CgmHeader, and the header is printed as one indented JSON object. Each failure writes
 * one line to err and returns its own exit status.
 */
#include <iostream>

#include "command.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "common/cp1252.h"
#include "common/regular_file.h"
#include "files/run_file_check.h"
#include "files/run_file_magic.h"
#include "graph/cgm_header.h"

namespace volt::tool {
namespace {

// ordered_json keeps the keys in the order assigned here. The two text fields are converted from
// CP-1252 to UTF-8 first, because dump() with its default error handler throws on bytes that are
// not valid UTF-8.
nlohmann::ordered_json HeaderJson(const CgmHeader& h) {
    nlohmann::ordered_json j;
    j["FileMagic"] = Cp1252ToUtf8(FileMagicText(h));
    j["Mode"] = h.Mode;
    j["BatteryType"] = h.BatteryType;
    j["Channel"] = h.Channel;
    j["VoltageVisible"] = h.VoltageVisible;
    j["CurrentVisible"] = h.CurrentVisible;
    j["CapacityVisible"] = h.CapacityVisible;
    j["TemperatureVisible"] = h.TemperatureVisible;
    j["VoltageLimitShown"] = h.VoltageLimitShown;
    j["VoltageLimit"] = h.VoltageLimit;
    j["CapacityLimitShown"] = h.CapacityLimitShown;
    j["CapacityLimit"] = h.CapacityLimit;
    j["TemperatureLimitShown"] = h.TemperatureLimitShown;
    j["TemperatureLimit"] = h.TemperatureLimit;
    j["Title"] = Cp1252ToUtf8(TitleText(h));
    j["VoltageMax"] = h.VoltageMax;
    j["VoltageMin"] = h.VoltageMin;
    j["CurrentMax"] = h.CurrentMax;
    j["CurrentMin"] = h.CurrentMin;
    j["CapacityMax"] = h.CapacityMax;
    j["CapacityMin"] = h.CapacityMin;
    j["TemperatureMax"] = h.TemperatureMax;
    j["TemperatureMin"] = h.TemperatureMin;
    j["CursorOn"] = h.CursorOn;
    j["Smoothing"] = h.Smoothing;
    j["SampleCount"] = h.SampleCount;
    j["Fahrenheit"] = h.Fahrenheit;
    return j;
}

}  // namespace

namespace {

void PrintInfoUsage(std::ostream& out) {
    out << "Usage: volttool info FILE\n"
           "Prints the header of the run file FILE as one JSON object.\n"
           "Exit status: 0 printed, 1 FILE is missing or not a run file, 2 bad arguments.\n";
}

}  // namespace

int RunInfoCommand(std::span<const std::string_view> args, std::istream& /*in*/, std::ostream& out,
                   std::ostream& err) {
    // --help counts only as the sole argument; `info --help x` falls through to the usage error
    // below.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintInfoUsage(out);
        return kExitOk;
    }
    // A lone argument starting with '-' is taken as an unknown option, not a file name, so a file
    // named like that must be given as './-x'.
    if (args.size() != 1 || args[0].starts_with('-')) {
        err << "volttool info: expected exactly one run file (see volttool info --help)\n";
        return kExitUsage;
    }
    const std::string path(args[0]);
    // nullopt means the file could not be read at all, which is reported apart from a file that is
    // not a run file.
    const std::optional<std::string> start = ReadRegularFile(path, kCgmHeaderBytes);
    if (!start) {
        err << "volttool info: " << path << ": cannot open the file\n";
        return kExitFailed;
    }
    // Views the read bytes as unsigned without copying; the view borrows start, which outlives
    // every use below.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(start->data()),
                                              start->size());
    if (!IsRunFile(bytes)) {
        err << "volttool info: " << path << ": not a run file\n";
        return kExitFailed;
    }
    // The magic test comes first so that a foreign file gets 'not a run file' rather than a damage
    // message.
    if (const RunFileCheck check = CheckRunFile(bytes); check.Damaged()) {
        err << "volttool info: " << path << ": " << RunFileDamageText(check) << "\n";
        return kExitFailed;
    }
    // Header bytes a short file lacks keep the values of a new graph.
    CgmHeader header;
    ApplyCgmHeaderBytes(header, bytes);
    out << HeaderJson(header).dump(2) << '\n';
    // The stream's state catches a failed write and turns it into status 1 even though the header
    // was built.
    return out ? kExitOk : kExitFailed;
}

}  // namespace volt::tool
