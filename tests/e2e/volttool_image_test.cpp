// volttool image, the real program: the five formats, the picture against the graph window's own
// painting of the same run, and the failures that write nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "appearance/color_scheme.h"
#include "common/byte_order.h"
#include "files/run_file.h"
#include "graph/graph_document.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "ui/graph/chart_widget.h"
#include "ui/graph/graph_window.h"
#include "ui/monitor/main_window.h"

namespace volt {
namespace {

using test::Quoted;

// kTitle is both the run's title and the text searched for in the SVG and in the converted
// metafile.
constexpr const char* kTitle = "Ch1 LiPo 3S 2200mAh";

// A LiPo charge of an hour: voltage rising, current falling at the end, capacity growing.
void SaveCharge(const std::filesystem::path& path) {
    // The header's ranges set the chart scales: VoltageMax 1270 is the 12.7 that the SVG check
    // finds at the top of the voltage scale.
    GraphDocument document;
    SetTitle(document, kTitle);
    CgmHeader& h = document.Header;
    h.Mode = 2;
    h.BatteryType = 1;
    h.VoltageMin = 1050;
    h.VoltageMax = 1270;
    h.CurrentMin = 0;
    h.CurrentMax = 2500;
    h.CapacityMin = 0;
    h.CapacityMax = 2300;
    h.TemperatureMin = 20;
    h.TemperatureMax = 40;
    constexpr int kSeconds = 3600;
    // One sample per second for an hour, with t running from 1 to 3600.
    for (int t = 1; t <= kSeconds; ++t) {
        const double f = static_cast<double>(t) / kSeconds;
        SampleValues v;
        // Voltage rises with the square root of the elapsed fraction, from about 1110 at the start
        // to 1260 at t = 3600 (f = 1), truncated to an integer.
        v.Voltage = static_cast<std::int32_t>(1110 + 150 * std::sqrt(f));
        // Current holds at 2200 until f reaches 0.8 (t = 2880), then falls in a straight line to 0
        // at t = 3600, passing about 1100 at f = 0.9.
        v.Current = f < 0.8 ? 2200 : static_cast<std::int32_t>(2200 * (1.0 - f) / 0.2);
        v.Capacity = static_cast<std::int32_t>(2200 * f);
        // Integer division raises the temperature by one every 600 seconds, from 24 up to 30 at t
        // = 3600.
        v.Temperature = 24 + t / 600;
        // Every cell slot gets a third of the pack voltage, for example 1260 / 3 = 420.
        v.Cells.fill(static_cast<std::int16_t>(v.Voltage / 3));
        ASSERT_NE(AppendSampleNode(document, v), nullptr);
    }
    // SampleCount is set after the loop to match the 3600 appended samples.
    h.SampleCount = kSeconds;
    ASSERT_EQ(WriteRunFile(document, path), std::nullopt);
}

class VolttoolImage : public ::testing::Test {
  protected:
    // Each test starts with the hour-long run and a copy of the shipped colour file in its
    // temporary folder; the test stops if VOLT_SOURCE_DIR is unset.
    void SetUp() override {
        SaveCharge(dir.File("run.CGM"));
        const char* source = std::getenv("VOLT_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::filesystem::copy_file(
            std::filesystem::path(source) / "resources" / "data" / "UserColor.dat",
            dir.File("UserColor.dat"));
    }
    // Runs image on run.CGM with the copied colours passed by --colors, DISPLAY and
    // QT_QPA_PLATFORM unset, and the C locale; more must begin with a space.
    test::ProgramRun Image(const std::string& out, const std::string& more = "") {
        return test::RunBuiltProgram(dir, "volttool",
                                     "image " + Quoted(dir.File("run.CGM")) + " -o " +
                                         Quoted(dir.File(out)) + " --colors " +
                                         Quoted(dir.File("UserColor.dat")) + more,
                                     "-u DISPLAY -u QT_QPA_PLATFORM LC_ALL=C");
    }
    test::TempDir dir;
};

[[nodiscard]] std::string Text(const std::filesystem::path& path) {
    return test::ReadText(path);
}

TEST_F(VolttoolImage, WritesEveryFormat) {
    // upper.PNG checks that the extension is matched regardless of case.
    for (const char* out :
         {"chart.png", "chart.bmp", "chart.wmf", "chart.svg", "chart.pdf", "upper.PNG"}) {
        const test::ProgramRun run = Image(out);
        EXPECT_EQ(run.Status, 0) << out << ": " << run.Err;
        EXPECT_TRUE(std::filesystem::exists(dir.File(out))) << out;
    }
    // The default size is the chart of a new graph window.
    for (const char* out : {"chart.png", "chart.bmp", "upper.PNG"}) {
        const QImage image(QString::fromStdString(dir.File(out).string()));
        EXPECT_EQ(image.size(), QSize(790, 411)) << out;
    }
    EXPECT_EQ(Text(dir.File("chart.bmp")).substr(0, 2), "BM");

    const std::vector<std::uint8_t> wmf = test::ReadBytes(dir.File("chart.wmf"));
    ASSERT_GT(wmf.size(), 40U);
    // This is the same metafile key as in the compare test; the 16-bit words at offsets 10 and 12
    // equal the width 790 and the height 411.
    EXPECT_EQ(static_cast<std::uint32_t>(ReadLe32(wmf, 0)), 0x9AC6CDD7U);
    EXPECT_EQ(ReadLe16(wmf, 10), 790);
    EXPECT_EQ(ReadLe16(wmf, 12), 411);
    // An outside reader opens the metafile.
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    // The test needs wmf2svg on the PATH and fails without it rather than skipping the check.
    ASSERT_FALSE(wmf2svg.isEmpty()) << "wmf2svg is missing: scripts/install-deps.sh installs it";
    QProcess reader;
    reader.start(wmf2svg,
                 {QStringLiteral("-o"), QString::fromStdString(dir.File("wmf.svg").string()),
                  QString::fromStdString(dir.File("chart.wmf").string())});
    // Waits at most 30 seconds for the converter; the title must survive into its SVG, so the
    // metafile's text can be read by another program.
    ASSERT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    EXPECT_NE(Text(dir.File("wmf.svg")).find(kTitle), std::string::npos);

    const std::string svg = Text(dir.File("chart.svg"));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("width=\"790"), std::string::npos);
    EXPECT_NE(svg.find(kTitle), std::string::npos);
    EXPECT_NE(svg.find(">12.7<"), std::string::npos) << "the voltage scale's top";

    const std::string pdf = Text(dir.File("chart.pdf"));
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    // The page is the pixel size in points: 790 and 411 times 72/96 give 592.5 and 308.25, written
    // as 593 and 308.
    EXPECT_NE(pdf.find("/MediaBox [0 0 593.000000 308.000000]"), std::string::npos);

    // --size WxH sets the pixel size exactly.
    ASSERT_EQ(Image("big.png", " --size 1920x1000").Status, 0);
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("big.png").string())).size(),
              QSize(1920, 1000));
}

// The picture is the one the graph window paints when the run is opened in the monitor.
TEST_F(VolttoolImage, PaintsWhatTheGraphWindowPaints) {
    // Uses the default size, which must equal the chart size of the window opened below.
    ASSERT_EQ(Image("chart.png").Status, 0);
    int argc = 1;
    std::string name = "volttool_image_test";
    char* argv[] = {name.data(), nullptr};
    QApplication application(argc, argv);
    QImage window;
    {
        Tmf monitor(dir.Path() / "");
        monitor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&monitor));
        ASSERT_TRUE(monitor.OpenRunFile(QString::fromStdString(dir.File("run.CGM").string())));
        TTMDIForm* form = monitor.ActiveForm();
        ASSERT_NE(form, nullptr);
        form->Model().JoinRefills();
        // The default size is the chart of a new window, as it opens in the document area.
        window = QImage(form->Chart().size(), QImage::Format_RGB32);
        // The painter is declared after the monitor in this block, so painting ends before the
        // monitor is destroyed and before the pixels are compared.
        QPainter painter(&window);
        form->Chart().Render(painter, window.size());
    }
    const QImage tool = QImage(QString::fromStdString(dir.File("chart.png").string()))
                            .convertToFormat(window.format());
    // The sizes must match before the pixel count, and any single differing pixel fails the test.
    ASSERT_EQ(tool.size(), window.size());
    int differing = 0;
    for (int y = 0; y < tool.height(); ++y) {
        for (int x = 0; x < tool.width(); ++x) {
            differing += tool.pixel(x, y) == window.pixel(x, y) ? 0 : 1;
        }
    }
    EXPECT_EQ(differing, 0);
}

// The installed tool in /usr/bin finds the colours the monitor uses: the user's own file when
// there is one, else the package's shared copy; with neither it fails and says where it looked.
// Its painting half in /usr/libexec/voltaris looks where volttool would.
TEST_F(VolttoolImage, InstalledItFindsTheUsersColoursElseTheSharedCopy) {
    // VOLT_BIN_DIR must name the build's bin folder, the one that holds volttool.
    const char* bin = std::getenv("VOLT_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    const std::filesystem::path tool = dir.File("root/usr/bin/volttool");
    const std::filesystem::path shared = dir.File("root/usr/share/voltaris");
    const std::filesystem::path user = dir.File("home/data/Voltaris");
    std::filesystem::create_directories(tool.parent_path());
    std::filesystem::create_directories(shared);
    // The tool is copied into a tree laid out like an installed package, with root/usr/bin for the
    // tool and root/usr/share/voltaris for the shared colours.
    std::filesystem::copy_file(std::filesystem::path(bin) / "volttool", tool);
    // The painting half lies where the package puts it, as in the build tree.
    const std::filesystem::path picture = dir.File("root/usr/libexec/voltaris/volttool-picture");
    std::filesystem::create_directories(picture.parent_path());
    // The helper is taken from libexec/voltaris beside the build's bin folder and placed at the
    // same relative spot in the copied tree.
    std::filesystem::copy_file(
        std::filesystem::path(bin) / ".." / "libexec" / "voltaris" / "volttool-picture", picture);
    // Writes a copy of the shipped colours with only the graph background changed, so the top-left
    // pixel shows which file the tool read.
    const auto saveColours = [this](const std::filesystem::path& path, Color background) {
        ColorScheme colors;
        ASSERT_TRUE(LoadUserColors(colors, dir.File("UserColor.dat")));
        colors.Set(kGraphBackground, background);
        ASSERT_EQ(SaveUserColors(colors, path), std::nullopt);
    };
    constexpr Color kShared{200, 30, 30};
    constexpr Color kUsers{30, 200, 30};
    // HOME and XDG_DATA_HOME point into the temporary folder, so the user's colours are sought
    // under home/data/Voltaris and the real home is left alone.
    const std::string environment =
        "-u DISPLAY -u QT_QPA_PLATFORM LC_ALL=C HOME=" + Quoted(dir.File("home")) +
        " XDG_DATA_HOME=" + Quoted(dir.File("home/data"));
    // Runs the installed copy without --colors and returns the colour of pixel (0, 0), which is
    // compared with the background colour that was saved.
    const auto corner = [&](const char* out) {
        const test::ProgramRun run = test::RunBuiltProgram(
            dir, tool.string(),
            "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File(out)), environment);
        EXPECT_EQ(run.Status, 0) << out << ": " << run.Err;
        return QImage(QString::fromStdString(dir.File(out).string())).pixelColor(0, 0);
    };

    // With no colour file in either place the run exits 1 and names the shared folder in its
    // message; it writes no picture and creates no user folder.
    const test::ProgramRun none = test::RunBuiltProgram(
        dir, tool.string(),
        "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("none.png")),
        environment);
    EXPECT_EQ(none.Status, 1);
    EXPECT_NE(none.Err.find(shared.string()), std::string::npos) << none.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.png")));
    EXPECT_FALSE(std::filesystem::exists(user));

    // Only the shared copy exists at first, so its background shows.
    saveColours(shared / "UserColor.dat", kShared);
    EXPECT_EQ(corner("shared.png"), QColor(kShared.R, kShared.G, kShared.B));
    std::filesystem::create_directories(user);
    // Once the user's own file exists, it wins over the shared copy.
    saveColours(user / "UserColor.dat", kUsers);
    EXPECT_EQ(corner("users.png"), QColor(kUsers.R, kUsers.G, kUsers.B));
    // Reading the colours fills no folder of the user's.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user),
                            std::filesystem::directory_iterator()),
              1);
}

// A copy of the build's bin/ folder is a portable folder: volttool finds its painting half beside
// itself and the colours there.
TEST_F(VolttoolImage, ACopiedBinFolderPaints) {
    const char* bin = std::getenv("VOLT_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // The copied folder holds both programs and the colour file side by side, with nothing else
    // from the build.
    const std::filesystem::path portable = dir.File("stick/Voltaris");
    std::filesystem::create_directories(portable);
    for (const char* program : {"volttool", "volttool-picture"}) {
        std::filesystem::copy_file(std::filesystem::path(bin) / program, portable / program);
    }
    std::filesystem::copy_file(dir.File("UserColor.dat"), portable / "UserColor.dat");
    // HOME points into the temporary folder and no --colors is given, so the colours must come
    // from the file beside the tool.
    const test::ProgramRun run = test::RunBuiltProgram(
        dir, (portable / "volttool").string(),
        "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("portable.png")),
        "-u DISPLAY -u QT_QPA_PLATFORM LC_ALL=C HOME=" + Quoted(dir.File("home")));
    EXPECT_EQ(run.Status, 0) << run.Err;
    // A successful run gives the default 790 by 411 picture.
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("portable.png").string())).size(),
              QSize(790, 411));
}

// volttool itself loads no Qt; without its painting half it says where it looked.
TEST_F(VolttoolImage, WithoutItsPaintingHalfItSaysSo) {
    const char* bin = std::getenv("VOLT_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    // Only volttool is copied, into alone/bin, with no helper beside it or in
    // alone/libexec/voltaris.
    const std::filesystem::path tool = dir.File("alone/bin/volttool");
    std::filesystem::create_directories(tool.parent_path());
    std::filesystem::copy_file(std::filesystem::path(bin) / "volttool", tool);
    const test::ProgramRun run = test::RunBuiltProgram(
        dir, tool.string(),
        "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("alone.png")));
    EXPECT_EQ(run.Status, 1);
    // The message names resolved paths, so the expected paths are built from the canonical folder.
    const std::filesystem::path alone = std::filesystem::canonical(dir.File("alone"));
    // It tries the folder beside itself first, giving the system's reason, then the libexec path,
    // in that order, and writes no picture.
    EXPECT_NE(run.Err.find("volttool image: cannot start " +
                           (alone / "bin" / "volttool-picture").string() +
                           " (No such file or directory) nor " +
                           (alone / "libexec" / "voltaris" / "volttool-picture").string()),
              std::string::npos)
        << run.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("alone.png")));
}

// Usage errors exit 2: an unknown or missing extension, a bad size or no -o. A run or colour file
// that cannot be read, or an output inside a regular file, exits 1.
TEST_F(VolttoolImage, FailuresWriteNothing) {
    test::WriteFile(dir.File("other.CGM"), "not a run file at all");
    const struct {
        const char* Name;
        std::string Arguments;
        int Status;
    } cases[] = {
        {"unknown extension",
         "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("out.gif")), 2},
        {"no extension", "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("out")),
         2},
        {"not a run file",
         "image " + Quoted(dir.File("other.CGM")) + " -o " + Quoted(dir.File("out.png")), 1},
        {"missing run file",
         "image " + Quoted(dir.File("none.CGM")) + " -o " + Quoted(dir.File("out.png")), 1},
        {"missing colour file",
         "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("out.png")) +
             " --colors " + Quoted(dir.File("none.dat")),
         1},
        {"output cannot be created",
         "image " + Quoted(dir.File("run.CGM")) + " -o " +
             Quoted(dir.File("other.CGM") / "out.png"),
         1},
        {"bad size",
         "image " + Quoted(dir.File("run.CGM")) + " -o " + Quoted(dir.File("out.png")) +
             " --size 0x10",
         2},
        {"no output", "image " + Quoted(dir.File("run.CGM")), 2},
    };
    // Every message starts with the command's prefix, and none of the three possible outputs
    // exists after any case.
    for (const auto& c : cases) {
        const test::ProgramRun run =
            test::RunBuiltProgram(dir, "volttool", c.Arguments, "LC_ALL=C");
        EXPECT_EQ(run.Status, c.Status) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find("volttool image: "), std::string::npos) << c.Name << ": " << run.Err;
        for (const char* out : {"out.gif", "out", "out.png"}) {
            EXPECT_FALSE(std::filesystem::exists(dir.File(out))) << c.Name;
        }
    }
    // --help exits 0 and prints the usage line on standard output.
    const test::ProgramRun help = test::RunBuiltProgram(dir, "volttool", "image --help");
    EXPECT_EQ(help.Status, 0);
    EXPECT_NE(help.Out.find("usage: volttool image FILE.CGM -o OUT [--size WxH]"),
              std::string::npos);
}

}  // namespace
}  // namespace volt
