/*
 * Checks how the MQTT settings file is read, checked and saved. ParseMqttSettings turns INI text
 * into MqttSettings plus a list of problems, keeping the default for any key it cannot use.
 * LoadMqttSettings and SaveMqttSettings read and write Mqtt.ini in a given folder, and
 * MqttSettingsNote turns the problems into one status line. ClearsDiscovery decides, from the old
 * settings, the new settings and the host name, whether a change calls for clearing discovery.
 */
#include "publish/mqtt_settings_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace volt {
namespace {

using namespace std::string_literals;

// One parse case: the input text, the settings expected after parsing, and the problem strings in
// the order they are reported.
struct SettingsCase {
    const char* Name;
    std::string Text;
    MqttSettings Expected;
    std::vector<std::string> Problems;
};

// GoogleTest calls this to print a parameter, so a failing case shows its name instead of a byte
// dump of the struct.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.Name;
}

// Starts from the default settings and applies one change, so each case states only what differs
// from the defaults.
MqttSettings With(void (*change)(MqttSettings&)) {
    MqttSettings s;
    change(s);
    return s;
}

// Expected settings are aggregates in field order: Enabled, Host, Port, Tls, CaFile, User,
// Password, DeviceId, Discovery. A value is everything after the first =, so =, ; and # inside the
// password are kept. A bad flag or port is reported as Key=value while the default stays. A value
// over 1024 characters is reported as Password=..., and the User line after it is still read. Text
// with binary bytes is refused as a whole even though an [Mqtt] section follows.
const std::vector<SettingsCase> kSettingsCases = {
    {"EmptyGivesMqttOff", "", {}, {}},
    {"EveryKeySet",
     "[Mqtt]\nEnabled=1\nHost=broker.lan\nPort=8883\nTls=1\nCaFile=/etc/ca.pem\nUser=garage\n"
     "Password=s3cr=t;#x\nDeviceId=bench\nDiscovery=0\n",
     {true, "broker.lan", 8883, true, "/etc/ca.pem", "garage", "s3cr=t;#x", "bench", false},
     {}},
    {"NamesInAnyCaseAndCrLf",
     "[MQTT]\r\nenabled=1\r\nport=1884\r\n",
     With([](MqttSettings& s) {
         // Section and key names match regardless of case, and the \r of a CRLF line end is not
         // taken into the value.
         s.Enabled = true;
         s.Port = 1884;
     }),
     {}},
    {"BadFlagsAndPortsKeepTheirDefaults",
     "[Mqtt]\nEnabled=yes\nTls=2\nPort=0\nDiscovery=0\n",
     With([](MqttSettings& s) { s.Discovery = false; }),
     {"Enabled=yes", "Tls=2", "Port=0"}},
    {"APortAboveTheRangeOrNotANumber", "[Mqtt]\nPort=65536\n", {}, {"Port=65536"}},
    {"ATooLongPasswordIsNeverQuoted",
     "[Mqtt]\nPassword=" + std::string(1025, 'p') + "\nUser=u\n",
     With([](MqttSettings& s) { s.User = "u"; }),
     {"Password=..."}},
    {"KeysOfAnotherSectionAreNotMqtt", "[Alerts]\nEnabled=1\n", {}, {}},
    {"BinaryIsNotASettingsFile",
     "\x7F"
     "ELF\x02\x01\x01\0\0[Mqtt]\nEnabled=1\n"s,
     {},
     {"not a text file"}},
};

// Each SettingsCase is one parameter, and the name generator below turns its Name into the test
// name.
class MqttSettingsParse : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(MqttSettingsParse, GivesTheSettingsAndWhatWasNotUnderstood) {
    const MqttSettingsRead read = ParseMqttSettings(GetParam().Text);
    EXPECT_EQ(read.Settings, GetParam().Expected);
    EXPECT_EQ(read.Problems, GetParam().Problems);
}

INSTANTIATE_TEST_SUITE_P(Texts, MqttSettingsParse, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& param) { return std::string(param.param.Name); });

// Enabled with no Host leaves the stored host empty, and EffectiveHost supplies localhost. Port
// and Discovery keep their defaults of 1883 and on.
TEST(MqttSettings, OnWithoutAHostIsLocalhostOnTheDefaultPort) {
    const MqttSettings on = ParseMqttSettings("[Mqtt]\nEnabled=1\n").Settings;
    EXPECT_TRUE(on.Enabled);
    EXPECT_EQ(EffectiveHost(on), "localhost");
    EXPECT_EQ(on.Port, 1883);
    EXPECT_TRUE(on.Discovery);
}

// In these cases clearing is asked for when discovery was live before, meaning MQTT and Discovery
// were both on, and the new settings switch either one off or change the effective device id.
TEST(MqttSettings, DiscoveryIsClearedWhenItOrMqttGoesOrTheDeviceIdChanges) {
    MqttSettings on;
    on.Enabled = true;
    struct Case {
        const char* Name;
        void (*Before)(MqttSettings&);
        void (*After)(MqttSettings&);
        bool Clears;
    };
    const Case cases[] = {
        {"unchanged", [](MqttSettings&) {}, [](MqttSettings&) {}, false},
        {"mqtt off", [](MqttSettings&) {}, [](MqttSettings& s) { s.Enabled = false; }, true},
        {"discovery off", [](MqttSettings&) {}, [](MqttSettings& s) { s.Discovery = false; }, true},
        {"new device id", [](MqttSettings&) {}, [](MqttSettings& s) { s.DeviceId = "garage"; },
         true},
        {"the host name's id set by hand", [](MqttSettings&) {},
         [](MqttSettings& s) { s.DeviceId = "Bench-PC"; }, false},
        {"new host only", [](MqttSettings&) {}, [](MqttSettings& s) { s.Host = "broker.lan"; },
         false},
        {"discovery was off", [](MqttSettings& s) { s.Discovery = false; },
         [](MqttSettings& s) { s.Enabled = false; }, false},
        {"mqtt was off", [](MqttSettings& s) { s.Enabled = false; },
         [](MqttSettings& s) { s.Enabled = false; }, false},
    };
    for (const Case& c : cases) {
        MqttSettings before = on;
        MqttSettings after = on;
        c.Before(before);
        c.After(after);
        // With host name bench-pc, a DeviceId of Bench-PC cleans to the same id, so nothing
        // changes and no clearing is asked for.
        EXPECT_EQ(ClearsDiscovery(before, after, "bench-pc"), c.Clears) << c.Name;
    }
}

TEST(MqttSettingsFile, SavedOnlyForItsOwnerAndReadBack) {
    const test::TempDir dir;
    // With no file in the folder, loading gives the defaults.
    EXPECT_EQ(LoadMqttSettings(dir.Path()).Settings, MqttSettings{});

    // An older file anyone could read: the save takes that away.
    test::WriteFile(dir.File("Mqtt.ini"), "[Mqtt]\n");
    // The file is made readable by everyone first, to show that a save narrows an existing file's
    // mode rather than keeping it.
    ASSERT_EQ(::chmod(dir.File("Mqtt.ini").c_str(), 0644), 0);
    // The password has an inner space, which must survive the save and the load unchanged.
    const MqttSettings changed{true,     "broker.lan", 8883,    true, "",
                               "garage", "pa ss",      "bench", true};
    ASSERT_EQ(SaveMqttSettings(dir.Path(), changed), std::nullopt);
    struct stat info {};
    ASSERT_EQ(::stat(dir.File("Mqtt.ini").c_str(), &info), 0);
    // Only the permission bits are compared: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
    const MqttSettingsRead back = LoadMqttSettings(dir.Path());
    EXPECT_EQ(back.Settings, changed);
    // Settings read without problems give an empty note.
    EXPECT_EQ(MqttSettingsNote(back), "");

    // A port that is not a number yields a note naming the file and quoting the raw line.
    test::WriteFile(dir.File("Mqtt.ini"), "[Mqtt]\nPort=http\n");
    EXPECT_EQ(MqttSettingsNote(LoadMqttSettings(dir.Path())),
              "Mqtt.ini: Port=http not understood; the defaults stand in.");
}

TEST(MqttSettingsFile, AValueALineCannotHoldIsRefusedAndTheOldFileStays) {
    const test::TempDir dir;
    ASSERT_EQ(SaveMqttSettings(dir.Path(), {}), std::nullopt);
    // Each password cannot be written as one line unchanged: it has an embedded newline, a leading
    // space, or more than 1024 characters. The save must fail, its message must not contain the
    // password, and the defaults saved before must still load.
    for (const std::string& password : {"two\nlines"s, " lead"s, std::string(1025, 'x')}) {
        MqttSettings settings;
        settings.Password = password;
        const std::optional<std::string> error = SaveMqttSettings(dir.Path(), settings);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->find(password), std::string::npos) << "the message quotes the password";
        EXPECT_EQ(LoadMqttSettings(dir.Path()).Settings, MqttSettings{});
    }
}

// A directory named Mqtt.ini is handled like no file at all: defaults and no problems, not an
// error.
TEST(MqttSettingsFile, AFolderUnderTheNameCountsAsMissing) {
    const test::TempDir dir;
    std::filesystem::create_directory(dir.File("Mqtt.ini"));
    const MqttSettingsRead read = LoadMqttSettings(dir.Path());
    EXPECT_EQ(read.Settings, MqttSettings{});
    EXPECT_TRUE(read.Problems.empty());
}

}  // namespace
}  // namespace volt
