// volttool library and volttool summary, the real program: every line it prints is the JSON
// object exactly as the JSON library writes it, whatever the names, titles, packs and notes
// hold (quotes, backslashes, control characters, other scripts, bytes that are not UTF-8).

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/sample_runs.h"
#include "support/temp_dir.h"

namespace volt {
namespace {

namespace fs = std::filesystem;

// Splits on newlines. A last line without a newline is still kept, and no empty entry follows a
// final newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The line is what dump() writes for the object it holds: same keys in the same order, same
// escapes, same numbers.
void ExpectCanonical(const std::vector<std::string>& lines) {
    // ordered_json keeps the keys in the order they were read. dump with indent -1 writes the
    // compact form, ensure_ascii false leaves non-ASCII characters raw, and the replace handler
    // turns bytes that are not UTF-8 into U+FFFD. A line passes only if the program wrote it with
    // exactly these choices.
    for (const std::string& line : lines) {
        const nlohmann::ordered_json object = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), line);
    }
}

TEST(VolttoolLibrary, PrintsEachRunAsTheJsonLibraryWritesIt) {
    test::TempDir dir;
    // Runs go under Data/Runs inside the library folder; packs.json below keys them by their path
    // relative to Data.
    const fs::path runs = dir.Path() / "Data" / "Runs";
    fs::create_directories(runs);
    // Names and titles carry JSON-special characters, other scripts and Windows-1252 bytes. The
    // last name also carries bytes that are not valid UTF-8, and its empty title covers a run
    // without one.
    const struct {
        const char* Name;
        const char* Title;  // Windows-1252
        std::int32_t CapacityMah;
    } files[] = {
        {"plain.CGM", "Ch1 LiPo 3S", 2200},
        {"quote\".CGM", "say \"hi\"", 1875},
        {"back\\slash.CGM", "C:\\runs 25\xB0", 1500},
        {"\xC3\xBCml\xC3\xA4ut \xE2\x9C\x93.CGM", "M\xE4rz \x80", 1333},
        {"tab\there\x01.CGM", "tab\there", 999},
        {"bad\xFF\xFE.CGM", "", 1234},
    };
    std::vector<fs::path> paths;
    for (const auto& f : files) {
        test::SampleDischarge run;
        run.Title = f.Title;
        run.CapacityMah = f.CapacityMah;
        paths.push_back(runs / f.Name);
        // WriteSampleRun returns nullopt on success and an error text otherwise, which is shown
        // with the name.
        ASSERT_EQ(test::WriteSampleRun(paths.back(), run), std::nullopt) << f.Name;
    }
    nlohmann::json packs;
    // The pack holds quotes and a non-ASCII mark. The note holds a newline, a tab and two control
    // characters, all of which JSON must escape.
    packs["runs"]["Runs/plain.CGM"] = {{"pack", "Blue \"3S\" \xE2\x9C\x93"},
                                       {"note", "line\nnext\ttab\x01\x1F end"}};
    packs["runs"]["Runs/quote\".CGM"] = {{"pack", "a\\b"}, {"note", "\x7F"}};
    packs["remembered"] = nlohmann::json::array();
    test::WriteFile(dir.Path() / "Data" / "packs.json", packs.dump());

    const test::ProgramRun library =
        test::RunBuiltProgram(dir, "volttool", "library " + test::Quoted(dir.Path()));
    ASSERT_EQ(library.Status, 0) << library.Err;
    const std::vector<std::string> listed = Lines(library.Out);
    // One line per run file and none for packs.json.
    ASSERT_EQ(listed.size(), std::size(files));
    ExpectCanonical(listed);
    EXPECT_NE(library.Out.find(R"("pack":"Blue \"3S\" ✓")"), std::string::npos) << library.Out;
    // DEL (0x7F) is not among the characters JSON must escape, so it appears raw after the note's
    // opening quote.
    EXPECT_NE(library.Out.find(R"("pack":"a\\b","note":")"
                               "\x7F\""),
              std::string::npos);
    EXPECT_NE(library.Out.find(R"("note":"line\nnext\ttab\u0001\u001f end")"), std::string::npos);
    // Each of the two invalid bytes becomes its own U+FFFD, encoded as EF BF BD.
    EXPECT_NE(library.Out.find("bad\xEF\xBF\xBD\xEF\xBF\xBD.CGM"), std::string::npos)
        << "the bytes that are not UTF-8 are replaced";
    // The title's Windows-1252 degree byte is converted to UTF-8, and the backslash is doubled.
    EXPECT_NE(library.Out.find(R"("title":"C:\\runs 25°")"), std::string::npos);

    // Indexed again, nothing is read and the same lines come out.
    const test::ProgramRun again =
        test::RunBuiltProgram(dir, "volttool", "library " + test::Quoted(dir.Path()));
    // The output must match byte for byte.
    EXPECT_EQ(again.Out, library.Out);

    std::string arguments = "summary";
    for (const fs::path& path : paths) {
        arguments += " " + test::Quoted(path);
    }
    // summary takes the run files by name instead of the library folder, and must also print one
    // canonical line per file.
    const test::ProgramRun summary = test::RunBuiltProgram(dir, "volttool", arguments);
    ASSERT_EQ(summary.Status, 0) << summary.Err;
    const std::vector<std::string> summarised = Lines(summary.Out);
    ASSERT_EQ(summarised.size(), std::size(files));
    ExpectCanonical(summarised);
}

// A copy without a stamp in its name is dated by its title; a file cut short is listed without
// figures, and `volttool summary` fails on it.
TEST(VolttoolLibrary, StartsFromTheTitleAndMarksARunCutShort) {
    test::TempDir dir;
    const fs::path data = dir.Path() / "Data";
    fs::create_directories(data);
    test::SampleDischarge run;
    // The title gives day, month and time but no year, so only the tail of start is checked below.
    run.Title = "Discharge[Ch1,LiPo]  05/Mar 09:07";
    run.CapacityMah = 87;  // 87 samples: 3757 bytes
    run.CurrentMa = 3600;
    ASSERT_EQ(test::WriteSampleRun(data / "whole.CGM", run), std::nullopt);
    // Copied with plain cp years later, and cut short on the way.
    const fs::path cut = data / "cut.CGM";
    fs::copy_file(data / "whole.CGM", cut);
    // 2000 of the 3757 bytes are kept, which the test expects to leave 13 whole samples of the 87
    // the header declares.
    fs::resize_file(cut, 2000);
    for (const fs::path& file : {data / "whole.CGM", cut}) {
        // Both files get a modification time about 800 days ahead. A start taken from the file
        // time would then not match, so 05 March 09:07 can only come from the title.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(24 * 800));
    }

    const test::ProgramRun library =
        test::RunBuiltProgram(dir, "volttool", "library " + test::Quoted(dir.Path()));
    ASSERT_EQ(library.Status, 0) << library.Err;
    const std::vector<std::string> lines = Lines(library.Out);
    ASSERT_EQ(lines.size(), 2U);
    ExpectCanonical(lines);
    for (const std::string& line : lines) {
        const nlohmann::json object = nlohmann::json::parse(line);
        EXPECT_TRUE(object["start"].get<std::string>().ends_with("-03-05T09:07:00")) << line;
        if (object["file"].get<std::string>().ends_with("cut.CGM")) {
            // The cut copy still gets a line: complete is false, both sample counts are given, and
            // figures that need the whole run are null.
            EXPECT_EQ(object["complete"], false) << line;
            EXPECT_EQ(object["samples"], 13) << line;
            EXPECT_EQ(object["declared_samples"], 87) << line;
            EXPECT_TRUE(object["capacity_mah"].is_null()) << line;
            EXPECT_TRUE(object["end_cell_spread_mv"].is_null()) << line;
        } else {
            EXPECT_EQ(object["complete"], true) << line;
            EXPECT_EQ(object["capacity_mah"], 87) << line;
        }
    }

    const test::ProgramRun summary =
        test::RunBuiltProgram(dir, "volttool", "summary " + test::Quoted(cut));
    // summary exits 1 on the cut file but still prints its object on standard output, with the
    // reason on standard error.
    EXPECT_EQ(summary.Status, 1);
    EXPECT_NE(summary.Err.find("cut short at 13 of 87 samples"), std::string::npos) << summary.Err;
    ASSERT_EQ(Lines(summary.Out).size(), 1U);
    EXPECT_EQ(nlohmann::json::parse(summary.Out)["complete"], false);
}

TEST(VolttoolLibrary, SaysThatPacksCouldNotBeRestored) {
    test::TempDir dir;
    const fs::path data = dir.Path() / "Data";
    fs::create_directories(data);
    ASSERT_EQ(test::WriteSampleRun(data / "run.CGM", test::SampleDischarge{}), std::nullopt);
    // 5000 bytes of Z are not a database file, yet the run is still listed and the program exits
    // 0.
    test::WriteFile(data / "library.sqlite", std::string(5000, 'Z'));
    // The text stops inside a string, so packs.json cannot be parsed.
    test::WriteFile(data / "packs.json", "{\"runs\": {\"run.CGM\": {\"pack\": \"Blue");

    const test::ProgramRun library =
        test::RunBuiltProgram(dir, "volttool", "library " + test::Quoted(dir.Path()));
    ASSERT_EQ(library.Status, 0) << library.Err;
    EXPECT_EQ(Lines(library.Out).size(), 1U);
    EXPECT_NE(library.Err.find("packs and notes could not be restored"), std::string::npos)
        << library.Err;
    // The message names the path the unreadable packs file was kept under, and that file exists
    // afterwards.
    EXPECT_NE(library.Err.find((data / "packs.damaged.json").string()), std::string::npos)
        << library.Err;
    EXPECT_TRUE(fs::exists(data / "packs.damaged.json"));
}

}  // namespace
}  // namespace volt
