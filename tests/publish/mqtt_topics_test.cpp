/*
 * Checks how device ids are cleaned into one MQTT topic level, and the topic names built from
 * them. SanitiseDeviceId lower-cases ASCII letters and turns each run of other ASCII characters
 * into one dash. It drops bytes outside ASCII, trims dashes from both ends, and falls back to a
 * fixed id when nothing is left. EffectiveDeviceId cleans the DeviceId setting, or the host name
 * when that setting is empty.
 */
#include "publish/mqtt_topics.h"

#include <gtest/gtest.h>

#include <string>

#include "publish/mqtt_settings.h"

namespace volt {
namespace {

TEST(DeviceId, IsOneTopicLevelOfLowerCaseLettersDigitsUnderscoresAndDashes) {
    struct Case {
        std::string Wanted;
        std::string Id;
    };
    // A dash already in the text joins the surrounding run, so a - b gives a-b. The cap is 64
    // characters after cleaning: 63 a's plus ..b become 63 a's, a dash and b. Cutting at 64 leaves
    // a trailing dash, which is trimmed, giving 63 a's.
    const Case cases[] = {
        {"garage", "garage"},
        {"Garage-PC", "garage-pc"},
        {"bench_2", "bench_2"},
        {"my garage.local", "my-garage-local"},
        {"a/b+c#d", "a-b-c-d"},  // MQTT's level separator and wildcards
        {"  lead and trail  ", "lead-and-trail"},
        {"Werkstatt-\xC3\x9C"
         "bung",
         "werkstatt-bung"},  // UTF-8 bytes are dropped
        {"--x--", "x"},
        {"a - b", "a-b"},
        {"", "voltdesk"},
        {"///", "voltdesk"},
        {std::string(70, 'a'), std::string(64, 'a')},
        {std::string(63, 'a') + "..b", std::string(63, 'a')},  // no dash left at the cut
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SanitiseDeviceId(c.Wanted), c.Id) << c.Wanted;
    }
}

TEST(DeviceId, DefaultsToTheHostNameAndASettingWins) {
    MqttSettings settings;
    // Dots in the host name become dashes like any other separator.
    EXPECT_EQ(EffectiveDeviceId(settings, "Bench-PC.fritz.box"), "bench-pc-fritz-box");
    settings.DeviceId = "Garage";
    EXPECT_EQ(EffectiveDeviceId(settings, "Bench-PC"), "garage");
}

// Channels are 0-based in calls and 1-based in the topic, so channel 0 is ch1.
TEST(Topics, AreTheDocumentedNames) {
    EXPECT_EQ(StatusTopic("garage"), "voltaris/garage/status");
    EXPECT_EQ(LinkTopic("garage"), "voltaris/garage/link");
    EXPECT_EQ(StateTopic("garage", 0), "voltaris/garage/ch1/state");
    EXPECT_EQ(StateTopic("garage", 1), "voltaris/garage/ch2/state");
    EXPECT_EQ(RunTopic("garage", 0), "voltaris/garage/ch1/run");
    EXPECT_EQ(RunTopic("garage", 1), "voltaris/garage/ch2/run");
    EXPECT_EQ(AlertTopic("garage"), "voltaris/garage/alert");
}

}  // namespace
}  // namespace volt
