// volttool csv: the CSV export of a run file, as the program writes it for a window opened from
// that file. The separators come from the C library's locale; the moment of line 1 is now, or
// SOURCE_DATE_EPOCH for reproducible output.

#include <langinfo.h>

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "command.h"
#include "common/battery_type_names.h"
#include "files/csv_export.h"
#include "files/run_file.h"
#include "graph/graph_document.h"

namespace volt::tool {
namespace {

// Used when the locale's time format shows no text between the hour and the next conversion.
constexpr std::string_view kDefaultTimeSeparator = ":";

// The help text is printed only when --help or -h is the sole argument.
void PrintCsvUsage(std::ostream& out) {
    out << "Usage: volttool csv FILE [-o OUT]\n"
           "Writes the CSV export of the run file FILE to OUT, or to standard output.\n"
           "Line 1 carries the local date and time of the export; when SOURCE_DATE_EPOCH is set\n"
           "(seconds since 1970-01-01 UTC) that moment is used instead, also shown in local\n"
           "time (set TZ=UTC for the same text everywhere). The decimal and time separators\n"
           "follow the locale (LC_ALL=C gives '.' and ':'). Battery types are named with the\n"
           "built-in names.\n"
           "Exit status: 0 written, 1 FILE is missing, not a run file or damaged, or OUT cannot\n"
           "be written (nothing is written then), 2 bad arguments.\n";
}

// The text between the hour and the minute of the locale's time format, e.g. "%H:%M:%S".
std::string LocaleTimeSeparator() {
    // This reads LC_TIME of the C library's locale. It is only called after setlocale(LC_ALL, ""),
    // so it sees the user's locale rather than "C".
    std::string format = nl_langinfo(T_FMT);
    // Shorthand conversions are expanded first, so that the hour is followed by explicit separator
    // text. For example, "%T" becomes "%H:%M:%S".
    for (const auto& [shortForm, longForm] :
         {std::pair<std::string_view, std::string_view>{"%T", "%H:%M:%S"},
          {"%R", "%H:%M"},
          {"%r", "%I:%M:%S %p"}}) {
        // Every occurrence is replaced, not just the first.
        for (std::size_t at; (at = format.find(shortForm)) != std::string::npos;) {
            format.replace(at, shortForm.size(), longForm);
        }
    }
    // Only the first hour conversion of this list found in the format is used. For "%H.%M.%S":
    // at=0, start=2, end=3, so the result is ".". For "%H%M", end equals start, so the loop breaks
    // and ":" is returned.
    for (const std::string_view hour : {"%H", "%I", "%k", "%l", "%OH", "%OI"}) {
        const std::size_t at = format.find(hour);
        if (at == std::string::npos) {
            continue;
        }
        const std::size_t start = at + hour.size();
        const std::size_t end = format.find('%', start);
        if (end != std::string::npos && end > start) {
            return format.substr(start, end - start);
        }
        break;
    }
    return std::string(kDefaultTimeSeparator);
}

// Now, or the moment SOURCE_DATE_EPOCH names; nothing when the variable is not a number or
// names no date the calendar functions can give.
std::optional<LocalDateTime> ExportMoment() {
    // Defaults to the current moment; SOURCE_DATE_EPOCH, when set, overrides it.
    std::time_t seconds = std::time(nullptr);
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr) {
        const std::string_view text(epoch);
        long long value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // This rejects an empty value, trailing text (for example "12x"), and a number too large
        // for long long. from_chars accepts a leading '-', so negative seconds pass on to
        // LocalDateTimeAt.
        if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
            return std::nullopt;
        }
        seconds = static_cast<std::time_t>(value);
    }
    // The seconds are turned into local date and time; this yields nothing when the calendar
    // functions cannot represent them.
    return LocalDateTimeAt(seconds);
}

}  // namespace

int RunCsvCommand(std::span<const std::string_view> args, std::istream& /*in*/, std::ostream& out,
                  std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintCsvUsage(out);
        return kExitOk;
    }
    std::optional<std::string_view> file;
    std::optional<std::string_view> output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A second -o, or a second FILE, falls to the error branch with exit 2.
        if (args[i] == "-o" && i + 1 < args.size() && !output) {
            output = args[++i];
        } else if (!args[i].starts_with('-') && !file) {
            file = args[i];
        } else {
            err << "volttool csv: unexpected argument '" << args[i]
                << "' (see volttool csv --help)\n";
            return kExitUsage;
        }
    }
    if (!file || (output && output->empty())) {
        err << "volttool csv: expected a run file and at most one -o OUT (see volttool csv "
               "--help)\n";
        return kExitUsage;
    }
    // The moment is settled before the run file is read, so a bad SOURCE_DATE_EPOCH gives exit 2
    // even when FILE is missing.
    const std::optional<LocalDateTime> moment = ExportMoment();
    if (!moment) {
        err << "volttool csv: SOURCE_DATE_EPOCH is not a whole number of seconds of a "
               "representable date\n";
        return kExitUsage;
    }

    const std::string path(*file);
    const RunFileRead read = ReadRunFile(std::filesystem::path(path));
    // Every status except Loaded returns exit 1 with its own message, so read.Document is only
    // used after a successful load.
    switch (read.Report.Status) {
        case RunFileReadStatus::Loaded:
            break;
        case RunFileReadStatus::Missing:
            err << "volttool csv: " << path << ": no such file\n";
            return kExitFailed;
        case RunFileReadStatus::NotRunFile:
            err << "volttool csv: " << path << ": not a run file\n";
            return kExitFailed;
        case RunFileReadStatus::Damaged:
            err << "volttool csv: " << path << ": " << RunFileDamageText(read.Report.Check) << "\n";
            return kExitFailed;
        case RunFileReadStatus::OutOfMemory:
            err << "volttool csv: " << path << ": out of memory\n";
            return kExitFailed;
    }

    // This adopts the environment's locale for the whole process. It must come before localeconv
    // and LocaleTimeSeparator, which both read the current C locale.
    std::setlocale(LC_ALL, "");
    const std::lconv* conventions = std::localeconv();
    CsvSeparators separators;
    // A null or empty decimal point leaves the default that CsvSeparators carries.
    if (conventions != nullptr && conventions->decimal_point != nullptr &&
        conventions->decimal_point[0] != '\0') {
        separators.Decimal = conventions->decimal_point;
    }
    separators.Time = LocaleTimeSeparator();

    // The separators are given to the buffer before FillCsvExport writes any text with them.
    ExportBuffer buffer(separators);
    if (const auto error = FillCsvExport(buffer, *read.Document, BatteryTypeNames{}, *moment)) {
        err << "volttool csv: " << path << ": " << *error << "\n";
        return kExitFailed;
    }
    // With -o, SaveText writes the file and reports any failure as text; without it, the export
    // goes to standard output.
    if (output) {
        if (const auto error = buffer.SaveText(std::filesystem::path(std::string(*output)))) {
            err << "volttool csv: " << *error << "\n";
            return kExitFailed;
        }
        return kExitOk;
    }
    out << buffer.Text();
    out.flush();
    // The stream's state after the flush decides the exit status, so a failed write to standard
    // output gives 1.
    return out ? kExitOk : kExitFailed;
}

}  // namespace volt::tool
