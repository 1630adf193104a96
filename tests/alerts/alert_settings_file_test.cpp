/*
 * Tests reading alert settings from INI text and from Alerts.ini in a folder. Each recognised key
 * overrides one default. Each entry that cannot be read is kept word for word as a problem, and
 * its default stays. A table of texts drives a parameterised parse test. Two file tests cover a
 * save that reads back, a damaged file that gives defaults and a one-line note, and a directory
 * standing where the file would be.
 */
#include "alerts/alert_settings_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace volt {
namespace {

using namespace std::string_literals;

struct SettingsCase {
    const char* Name;
    std::string Text;
    AlertSettings Expected;
    std::vector<std::string> Problems;
};

// Lets gtest print a failing case by its Name instead of dumping its bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.Name;
}

// Builds the expected settings as the defaults changed by one captureless lambda, so each case
// spells out only what differs.
AlertSettings With(void (*change)(AlertSettings&)) {
    AlertSettings s;
    change(s);
    return s;
}

const std::vector<SettingsCase> kSettingsCases = {
    {"EmptyGivesDefaults", "", {}, {}},
    {"EveryKeySet",
     "[Alerts]\nRunEnded=0\nLinkLost=0\nTemperature=0\nCells=0\nStatus3=0\nSound=1\n"
     "TemperatureC=50\nCellSpreadMv=0\n",
     {false, false, false, false, false, true, 50, 0},
     {}},
    {"NamesInAnyCaseAndCrLf",
     "[ALERTS]\r\nsound=1\r\ntemperaturec=40\r\n",
     With([](AlertSettings& s) {
         // The section and key names match whatever their case, and the CR of CRLF line ends is
         // not taken into the values.
         s.Sound = true;
         s.TemperatureC = 40;
     }),
     {}},
    {"AFlagOtherThanOneOrZeroKeepsItsDefault",
     "[Alerts]\nCells=yes\nSound=2\nStatus3=0\n",
     With([](AlertSettings& s) { s.Status3 = false; }),
     {"Cells=yes", "Sound=2"}},
    {"NumbersOutOfRangeOrNotNumbersKeepTheirDefaults",
     "[Alerts]\nTemperatureC=hot\nCellSpreadMv=-5\n",
     {},
     {"TemperatureC=hot", "CellSpreadMv=-5"}},
    {"KeysOfAnotherSectionAreNotAlerts", "[Ports]\nSound=1\n", {}, {}},
    {"BinaryIsNotASettingsFile",
     "\x7F"
     "ELF\x02\x01\x01\0\0[Alerts]\nSound=1\n"s,
     {},
     {"not a text file"}},
};

class AlertSettingsParse : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(AlertSettingsParse, GivesTheSettingsAndWhatWasNotUnderstood) {
    // Settings and Problems are compared separately, so a case shows whether a bad entry was
    // wrongly applied or wrongly not reported.
    const AlertSettingsRead read = ParseAlertSettings(GetParam().Text);
    EXPECT_EQ(read.Settings, GetParam().Expected);
    EXPECT_EQ(read.Problems, GetParam().Problems);
}

// The name generator turns each case's Name into the test's suffix, so the names must be unique
// valid identifiers.
INSTANTIATE_TEST_SUITE_P(Texts, AlertSettingsParse, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& param) { return std::string(param.param.Name); });

TEST(AlertSettingsFile, SavedSettingsReadBackAndADamagedFileGivesDefaultsAndANote) {
    const test::TempDir dir;
    // Before any save the folder has no Alerts.ini, and loading gives the defaults.
    EXPECT_EQ(LoadAlertSettings(dir.Path()).Settings, AlertSettings{});

    AlertSettings changed;
    changed.Temperature = false;
    changed.Sound = true;
    changed.TemperatureC = 52;
    changed.CellSpreadMv = 40;
    ASSERT_EQ(SaveAlertSettings(dir.Path(), changed), std::nullopt);
    const AlertSettingsRead back = LoadAlertSettings(dir.Path());
    EXPECT_EQ(back.Settings, changed);
    EXPECT_TRUE(back.Problems.empty());
    // A file with no problems gives an empty note, so nothing is shown.
    EXPECT_EQ(AlertSettingsNote(back), "");

    // The value 999 is not accepted, so the file's only setting falls back to its default, and the
    // note quotes the entry as written.
    test::WriteFile(dir.File("Alerts.ini"), "[Alerts]\nTemperatureC=999\n");
    const AlertSettingsRead damaged = LoadAlertSettings(dir.Path());
    EXPECT_EQ(damaged.Settings, AlertSettings{});
    EXPECT_EQ(AlertSettingsNote(damaged),
              "Alerts.ini: TemperatureC=999 not understood; the defaults stand in.");
}

TEST(AlertSettingsFile, AFolderUnderTheNameCountsAsMissing) {
    const test::TempDir dir;
    // A directory at the file's path reads like no file: defaults and no problems, with no error
    // reported.
    std::filesystem::create_directory(dir.File("Alerts.ini"));
    const AlertSettingsRead read = LoadAlertSettings(dir.Path());
    EXPECT_EQ(read.Settings, AlertSettings{});
    EXPECT_TRUE(read.Problems.empty());
}

}  // namespace
}  // namespace volt
