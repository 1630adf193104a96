/*
 * Runs the built volttool csv command as a separate program in a temporary folder and compares its
 * output byte for byte. SaveRun writes a two-sample run file through the library's own writer.
 * ExpectedCsv spells out the exact text the tool must print for that run, with the moment passed
 * in, so the same expectation serves fixed UTC, a shifted time zone and the current time.
 * SOURCE_DATE_EPOCH, TZ and LC_ALL are set for each run through the environment string, and that
 * is what pins the moment in the header. The failure cases check the exit status, an empty
 * standard output, a single line on standard error and that no output file exists.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <string>

#include "common/byte_order.h"
#include "files/csv_export.h"
#include "files/run_file.h"
#include "graph/graph_document.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

constexpr const char* kFixedMoment = "1767323045";  // 2026-01-02 03:04:05 UTC

using RunResult = test::ProgramRun;
using test::Quoted;

std::string Text(const std::filesystem::path& path) {
    return test::ReadText(path);
}

// The environment string comes before the arguments here, the reverse of RunBuiltProgram's order.
RunResult RunVolttool(const test::TempDir& dir, const std::string& environment,
                      const std::string& arguments) {
    return test::RunBuiltProgram(dir, "volttool", arguments, environment);
}

// The second sample flips the sign of the current and makes the last cell negative, so the CSV
// shows how negative values are printed; the battery type is a parameter so that a damaged value
// can be stored.
void SaveRun(const std::filesystem::path& path, std::uint8_t batteryType) {
    GraphDocument document;
    // The title ends in one byte above 127; the expected CSV shows it as a two-byte UTF-8
    // sequence, so the tool converts it.
    SetTitle(document, "Pack, 3S \xB0");
    document.Header.Mode = 2;
    document.Header.BatteryType = batteryType;
    SampleValues v;
    // Values are stored in hundredths where the CSV shows decimals: 1234 prints as 12.34, 1505 as
    // 1.51 and 412 as 4.12, while a capacity of 250 and a temperature of 25 print unchanged.
    v.Voltage = 1234;
    v.Current = 1505;
    v.Capacity = 250;
    v.Temperature = 25;
    v.Cells.fill(412);
    ASSERT_NE(AppendSampleNode(document, v), nullptr);
    v.Current = -1505;
    v.Cells[11] = -5;
    ASSERT_NE(AppendSampleNode(document, v), nullptr);
    // SampleCount is set by hand to match the two appended samples before writing.
    document.Header.SampleCount = 2;
    ASSERT_EQ(WriteRunFile(document, path), std::nullopt);
}

// The first line is the title, the moment and an empty field, with the title's own comma left
// unquoted; mode 2 and battery type 1 print as Charge and LiPo, rows count seconds from 00:01,
// every line ends in CRLF, and the text ends with two empty lines.
std::string ExpectedCsv(const std::string& moment) {
    return "Pack, 3S \xC2\xB0, " + moment + ", \r\nCharge, LiPo, \r\n\r\n" +
           std::string(kCsvColumnHeader) +
           "\r\n00:01, 12.34, 1.51, 250, 25, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, "
           "4.12, 4.12, 4.12\r\n"
           "00:02, 12.34, -1.51, 250, 25, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, 4.12, "
           "4.12, 4.12, -0.05\r\n\r\n\r\n";
}

TEST(VolttoolCsv, ExportsARunFile) {
    test::TempDir dir;
    SaveRun(dir.File("run.CGM"), 1);
    // SOURCE_DATE_EPOCH pins the moment printed in the header, so the output can be compared
    // exactly.
    const std::string fixed = std::string("SOURCE_DATE_EPOCH=") + kFixedMoment + " LC_ALL=C";

    RunResult run = RunVolttool(dir, fixed + " TZ=UTC", "csv " + Quoted(dir.File("run.CGM")));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The moment is printed as yy-mm-dd hh:nn; without -o the CSV goes to standard output, and
    // standard error stays empty.
    EXPECT_EQ(run.Out, ExpectedCsv("26-01-02 03:04"));
    EXPECT_EQ(run.Err, "");

    // The moment is shown in local time: here nine hours east of UTC.
    run = RunVolttool(dir, fixed + " TZ=XST-9",
                      "csv " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("run.CSV")));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // With -o the file gets the CSV and standard output stays empty; 03:04 in UTC appears as
    // 12:04.
    EXPECT_EQ(run.Out, "");
    EXPECT_EQ(Text(dir.File("run.CSV")), ExpectedCsv("26-01-02 12:04"));

    // Without SOURCE_DATE_EPOCH the moment is now; only its shape is known.
    run = RunVolttool(dir, "-u SOURCE_DATE_EPOCH LC_ALL=C", "csv " + Quoted(dir.File("run.CGM")));
    ASSERT_EQ(run.Status, 0) << run.Err;
    // Only the first line is checked: its length must be the title plus a yy-mm-dd hh:nn stamp,
    // and the fifth character from its end, before ", ", must be the colon between hours and
    // minutes.
    const std::string first = run.Out.substr(0, run.Out.find("\r\n"));
    ASSERT_EQ(first.size(), std::string("Pack, 3S \xC2\xB0, yy-mm-dd hh:nn, ").size()) << first;
    EXPECT_EQ(first.substr(first.size() - 5, 1), ":") << first;
}

// A 2 GB file that starts as a run file is read only as far as a full run goes: the export works
// within a quarter of a gigabyte of address space.
TEST(VolttoolCsv, AHugeSparseRunFileIsReadOnlyAsFarAsAFullRun) {
    test::TempDir dir;
    SaveRun(dir.File("huge.CGM"), 1);
    // 2ULL << 30 is 2 GiB; resize_file pads the file with zero bytes after the real run, which
    // stays at its start.
    std::filesystem::resize_file(dir.File("huge.CGM"), 2ULL << 30U);
    SaveRun(dir.File("run.CGM"), 1);
    const std::string env = std::string("SOURCE_DATE_EPOCH=") + kFixedMoment + " LC_ALL=C TZ=UTC";
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    // 256ULL << 20 is 256 MiB; only the soft limit is narrowed, and the hard limit stays as it
    // was, so the old soft limit can be restored.
    rlimit narrow = old;
    narrow.rlim_cur = 256ULL << 20U;  // the program started below inherits it
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &narrow), 0);
    const RunResult huge = RunVolttool(dir, env, "csv " + Quoted(dir.File("huge.CGM")));
    // The limit is restored right after the one limited run, so the comparison run below and the
    // later tests run without it.
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &old), 0);
    EXPECT_EQ(huge.Status, 0) << huge.Err;
    // The 2 GiB file must export exactly like the same run without the trailing zeros.
    EXPECT_EQ(huge.Out, RunVolttool(dir, env, "csv " + Quoted(dir.File("run.CGM"))).Out);
}

TEST(VolttoolCsv, FailuresWriteNothing) {
    test::TempDir dir;
    // A fixed 16-byte head followed by 300 zero bytes, which the tool must reject as not a run
    // file.
    test::WriteFile(dir.File("other.CGM"), "\x0FTARVEX_CGM_3_XQ" + std::string(300, '\0'));
    // Battery type 9 is written as is, and the export must refuse it.
    SaveRun(dir.File("damaged.CGM"), 9);
    SaveRun(dir.File("run.CGM"), 1);
    // Two samples that claim more than a run holds.
    std::vector<std::uint8_t> longer = test::ReadBytes(dir.File("run.CGM"));
    // The count is patched at the header offset in the saved bytes, so the rest of the file stays
    // as written while only two samples follow.
    WriteLe32(longer, cgm_offset::kSampleCount, 28801);
    test::WriteFile(dir.File("longer.CGM"), std::string(longer.begin(), longer.end()));
    // plain is a regular file, so no path inside it can be created.
    test::WriteFile(dir.File("plain"), "x");
    const std::string out = " -o " + Quoted(dir.File("out.CSV"));
    const std::string env = std::string("SOURCE_DATE_EPOCH=") + kFixedMoment + " LC_ALL=C TZ=UTC";
    // Each case brings its own environment so that the SOURCE_DATE_EPOCH cases can set bad values;
    // the two-file and option cases use names that do not exist, yet exit 2, because the command
    // line is refused first.
    const struct {
        const char* Name;
        std::string Environment;
        std::string Arguments;
        int Status;
    } cases[] = {
        {"not a run file", env, "csv " + Quoted(dir.File("other.CGM")) + out, 1},
        {"not a run file to stdout", env, "csv " + Quoted(dir.File("other.CGM")), 1},
        {"missing file", env, "csv " + Quoted(dir.File("none.CGM")) + out, 1},
        {"damaged battery type", env, "csv " + Quoted(dir.File("damaged.CGM")) + out, 1},
        {"count beyond a run", env, "csv " + Quoted(dir.File("longer.CGM")) + out, 1},
        {"output cannot be created", env,
         "csv " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("plain") / "x.CSV"), 1},
        {"no file", env, "csv", 2},
        {"-o without a name", env, "csv " + Quoted(dir.File("run.CGM")) + " -o", 2},
        {"two files", env, "csv a b", 2},
        {"two outputs", env, "csv a -o b -o c", 2},
        {"unknown option", env, "csv --json a", 2},
        {"bad SOURCE_DATE_EPOCH", "SOURCE_DATE_EPOCH=tomorrow",
         "csv " + Quoted(dir.File("run.CGM")) + out, 2},
        {"SOURCE_DATE_EPOCH beyond every year", "SOURCE_DATE_EPOCH=67768004603225304 TZ=UTC",
         "csv " + Quoted(dir.File("run.CGM")) + out, 2},
    };
    for (const auto& c : cases) {
        const RunResult run = RunVolttool(dir, c.Environment, c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
        // Every failure prints nothing on standard output, even when the CSV would have gone
        // there, and exactly one line on standard error.
        EXPECT_EQ(run.Out, "") << c.Name;
        EXPECT_FALSE(std::filesystem::exists(dir.File("out.CSV"))) << c.Name;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Name << ": " << run.Err;
    }
    const RunResult help = RunVolttool(dir, env, "csv --help");
    EXPECT_EQ(help.Status, 0);
    // csv --help exits 0 and shows its usage, and the top-level --help lists csv among the
    // commands.
    EXPECT_NE(help.Out.find("Usage: volttool csv FILE [-o OUT]"), std::string::npos);
    const RunResult list = RunVolttool(dir, env, "--help");
    EXPECT_NE(list.Out.find("  csv "), std::string::npos) << list.Out;
}

}  // namespace
}  // namespace volt
