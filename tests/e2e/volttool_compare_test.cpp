// volttool compare, the real program: the five formats, the picture against the comparison
// window's own painting of the same runs, the choices of quantity and axis, and the failures
// that write nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "compare/compare_chart.h"
#include "store/packs_file.h"
#include "support/run_program.h"
#include "support/sample_runs.h"
#include "support/temp_dir.h"
#include "ui/compare/compare_chart_widget.h"

namespace volt {
namespace {

using test::Quoted;

// Each test gets a fresh temporary folder holding four discharge run files written in SetUp, and
// every compare invocation reads those same four files.
class VolttoolCompare : public ::testing::Test {
  protected:
    void SetUp() override {
        files_ = test::WriteFourDischarges(dir.Path());
        // Later tests index files_[0] and files_[1] and build a chart of all of them, so SetUp
        // stops the test if the helper wrote any other count.
        ASSERT_EQ(files_.size(), 4U);
    }
    // Each quoted path is followed by a space, so the caller can append "-o" directly; an empty
    // list gives an empty string.
    [[nodiscard]] std::string Files() const {
        std::string text;
        for (const std::filesystem::path& f : files_) {
            text += Quoted(f) + " ";
        }
        return text;
    }
    // Builds "compare <files> -o <out><more>" and runs the built tool with DISPLAY and
    // QT_QPA_PLATFORM unset and the C locale, so the picture has to be made without a display;
    // more must start with a space.
    test::ProgramRun Compare(const std::string& out, const std::string& more = "") {
        return test::RunBuiltProgram(dir, "volttool",
                                     "compare " + Files() + "-o " + Quoted(dir.File(out)) + more,
                                     "-u DISPLAY -u QT_QPA_PLATFORM LC_ALL=C");
    }
    test::TempDir dir;
    std::vector<std::filesystem::path> files_;
};

TEST_F(VolttoolCompare, WritesEveryFormat) {
    // The extension alone picks the format; the loop only checks that each run exits 0, and the
    // contents are checked one format at a time below.
    for (const char* out : {"runs.png", "runs.bmp", "runs.wmf", "runs.svg", "runs.pdf"}) {
        const test::ProgramRun run = Compare(out);
        EXPECT_EQ(run.Status, 0) << out << ": " << run.Err;
    }
    // Without --size the picture is 1000 by 560 pixels.
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("runs.png").string())).size(),
              QSize(1000, 560));
    EXPECT_EQ(test::ReadText(dir.File("runs.bmp")).substr(0, 2), "BM");
    const std::vector<std::uint8_t> wmf = test::ReadBytes(dir.File("runs.wmf"));
    ASSERT_GT(wmf.size(), 40U);
    // The WMF starts with the fixed 32-bit little-endian key of a placeable metafile, and the
    // 16-bit word at offset 10 equals the 1000-pixel width.
    EXPECT_EQ(static_cast<std::uint32_t>(ReadLe32(wmf, 0)), 0x9AC6CDD7U);
    EXPECT_EQ(ReadLe16(wmf, 10), 1000);
    const std::string svg = test::ReadText(dir.File("runs.svg"));
    // By default voltage is drawn against time, and the SVG keeps the title and each run's legend
    // as text, so plain string searches find them.
    EXPECT_NE(svg.find("Voltage against time"), std::string::npos);
    EXPECT_NE(svg.find("Ch2 LiPo 3S 2200mAh"), std::string::npos);
    EXPECT_NE(svg.find("1790 mAh"), std::string::npos) << "the weak pack's legend";
    EXPECT_EQ(test::ReadText(dir.File("runs.pdf")).substr(0, 5), "%PDF-");

    // Quantity, axis and size are separate options; the SVG's width attribute shows that the size
    // took effect.
    ASSERT_EQ(Compare("current.svg", " --y current --x capacity --size 1200x700").Status, 0);
    const std::string current = test::ReadText(dir.File("current.svg"));
    EXPECT_NE(current.find("Current against capacity"), std::string::npos);
    EXPECT_NE(current.find("width=\"1200"), std::string::npos);
}

// Each run's pack comes from the run library's packs.json, as the window takes it from the
// library: named in the legend before the capacity.
TEST_F(VolttoolCompare, NamesEachRunsPackFromTheLibrary) {
    // Notes are keyed by each run file's full path string; only the first two runs get a pack, so
    // the other two must still be drawn without one.
    PacksFile packs;
    packs.Notes[files_[0].string()] = {"Red 3S", ""};
    packs.Notes[files_[1].string()] = {"Grün 3S", "a note"};
    std::filesystem::create_directories(dir.File("Home") / "Data");
    // WritePacksFile gives nothing back on success, hence ASSERT_FALSE; the file goes under Data
    // inside the folder later passed to --library.
    ASSERT_FALSE(WritePacksFile(dir.File("Home") / "Data" / "packs.json", packs));
    const test::ProgramRun run = Compare("packs.svg", " --library " + Quoted(dir.File("Home")));
    ASSERT_EQ(run.Status, 0) << run.Err;
    const std::string svg = test::ReadText(dir.File("packs.svg"));
    EXPECT_NE(svg.find("Red 3S, "), std::string::npos);
    EXPECT_NE(svg.find("Grün 3S, "), std::string::npos);
    // Only the pack name reaches the legend; the note stored beside it must not appear.
    EXPECT_EQ(svg.find("a note"), std::string::npos);
}

// The picture is the one the comparison window paints of the same runs.
TEST_F(VolttoolCompare, PaintsWhatTheWindowPaints) {
    // The size and choices match the chart built below, voltage against capacity in a 900 by 500
    // frame, so the two pictures can be compared pixel for pixel.
    ASSERT_EQ(Compare("runs.png", " --x capacity --y voltage --size 900x500").Status, 0);
    int argc = 1;
    std::string name = "volttool_compare_test";
    char* argv[] = {name.data(), nullptr};
    // The widget needs a QApplication, and it is created only after the tool has already run in
    // its own process.
    QApplication application(argc, argv);
    std::vector<CompareRun> runs;
    for (const std::filesystem::path& f : files_) {
        // The Run member is dereferenced directly, so each of the four sample files must load.
        runs.push_back(*LoadCompareRun(f).Run);
    }
    const CompareChart chart(std::move(runs), {CompareQuantity::Voltage, CompareAxis::Capacity});
    CompareChartWidget widget(chart);
    QImage window(900, 500, QImage::Format_RGB32);
    {
        // The painter is scoped so that it finishes on the image before the pixels are read.
        QPainter painter(&window);
        widget.Render(painter, window.size());
    }
    const QImage tool = QImage(QString::fromStdString(dir.File("runs.png").string()))
                            .convertToFormat(window.format());
    ASSERT_EQ(tool.size(), window.size());
    int differing = 0;
    for (int y = 0; y < tool.height(); ++y) {
        for (int x = 0; x < tool.width(); ++x) {
            differing += tool.pixel(x, y) == window.pixel(x, y) ? 0 : 1;
        }
    }
    // A single differing pixel fails the test.
    EXPECT_EQ(differing, 0);
}

TEST_F(VolttoolCompare, FailuresWriteNothing) {
    test::WriteFile(dir.File("other.CGM"), "not a run file at all");
    // The trailing space in one lets thirteen copies join into thirteen separate arguments.
    const std::string one = Quoted(files_[0]) + " ";
    std::string thirteen;
    for (int k = 0; k < 13; ++k) {
        thirteen += one;
    }
    const std::string out = " -o " + Quoted(dir.File("out.png"));
    // Status 2 marks a bad command line and 1 a failure to read a run or write the output; the
    // last case fails because its output folder is a regular file.
    const struct {
        const char* Name;
        std::string Arguments;
        int Status;
    } cases[] = {
        {"unknown extension", "compare " + one + "-o " + Quoted(dir.File("out.gif")), 2},
        {"no files", "compare" + out, 2},
        {"thirteen files", "compare " + thirteen + out, 2},
        {"bad quantity", "compare " + one + out + " --y power", 2},
        {"bad axis", "compare " + one + out + " --x energy", 2},
        {"bad size", "compare " + one + out + " --size 10", 2},
        {"not a run file", "compare " + one + Quoted(dir.File("other.CGM")) + out, 1},
        {"missing run file", "compare " + one + Quoted(dir.File("none.CGM")) + out, 1},
        {"output cannot be created",
         "compare " + one + "-o " + Quoted(dir.File("other.CGM") / "out.png"), 1},
    };
    for (const auto& c : cases) {
        const test::ProgramRun run =
            test::RunBuiltProgram(dir, "volttool", c.Arguments, "LC_ALL=C");
        EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find("volttool compare: "), std::string::npos)
            << c.Name << ": " << run.Err;
        // After each case neither possible output exists, so a failed run leaves no partial
        // picture behind.
        for (const char* name : {"out.gif", "out.png"}) {
            EXPECT_FALSE(std::filesystem::exists(dir.File(name))) << c.Name;
        }
    }
    // --help is not a failure: it exits 0 and prints the usage on standard output.
    const test::ProgramRun help = test::RunBuiltProgram(dir, "volttool", "compare --help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("usage: volttool compare FILE.CGM... -o OUT"), std::string::npos);
}

}  // namespace
}  // namespace volt
