/*
 * Checks the Home Assistant discovery messages for device id "garage" on host "bench-pc". There
 * are thirteen configs in a fixed order: six sensors for each of two channels, then the link's
 * binary_sensor. Payloads are compared byte for byte, so key order is part of what is tested.
 * Every payload ends with the same availability and device block. DiscoveryClears must give the
 * same topics with empty payloads.
 */
#include "publish/ha_discovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace volt {
namespace {

// The closing part shared by every payload, including the final brace. Availability is read from
// the status topic as online or offline. The device name joins "Voltaris on" with the host name.
constexpr const char* kDevice =
    R"("availability_topic":"voltaris/garage/status","payload_available":"online",)"
    R"("payload_not_available":"offline","device":{"identifiers":["voltaris_garage"],)"
    R"("name":"Voltaris on bench-pc","model":"Voltdesk"}})";

TEST(Discovery, OneDeviceWithASensorPerChannelValueAndTheLink) {
    const std::vector<RetainedMessage> configs = DiscoveryConfigs("garage", "bench-pc");
    std::vector<std::string> topics;
    for (const RetainedMessage& config : configs) {
        topics.push_back(config.Topic);
    }
    const std::vector<std::string> expected = {
        "homeassistant/sensor/voltaris_garage/ch1_voltage/config",
        "homeassistant/sensor/voltaris_garage/ch1_current/config",
        "homeassistant/sensor/voltaris_garage/ch1_capacity/config",
        "homeassistant/sensor/voltaris_garage/ch1_temperature/config",
        "homeassistant/sensor/voltaris_garage/ch1_status/config",
        "homeassistant/sensor/voltaris_garage/ch1_cell_spread/config",
        "homeassistant/sensor/voltaris_garage/ch2_voltage/config",
        "homeassistant/sensor/voltaris_garage/ch2_current/config",
        "homeassistant/sensor/voltaris_garage/ch2_capacity/config",
        "homeassistant/sensor/voltaris_garage/ch2_temperature/config",
        "homeassistant/sensor/voltaris_garage/ch2_status/config",
        "homeassistant/sensor/voltaris_garage/ch2_cell_spread/config",
        "homeassistant/binary_sensor/voltaris_garage/link/config",
    };
    EXPECT_EQ(topics, expected);

    // With six sensors per channel, channel 1 fills indexes 0 to 5 and channel 2 fills 6 to 11. So
    // configs[8] below is channel 2's capacity and configs[12] is the link.
    EXPECT_EQ(
        configs[0].Payload,
        std::string(R"({"name":"Channel 1 Voltage","unique_id":"voltaris_garage_ch1_voltage",)"
                    R"("state_topic":"voltaris/garage/ch1/state",)"
                    R"("value_template":"{{ value_json.voltage_v }}","device_class":"voltage",)"
                    R"("unit_of_measurement":"V","state_class":"measurement",)") +
            kDevice);
    // No device class for a capacity in mAh (Home Assistant has none), no unit for the status.
    EXPECT_EQ(
        configs[8].Payload,
        std::string(R"({"name":"Channel 2 Capacity","unique_id":"voltaris_garage_ch2_capacity",)"
                    R"("state_topic":"voltaris/garage/ch2/state",)"
                    R"("value_template":"{{ value_json.capacity_mah }}",)"
                    R"("unit_of_measurement":"mAh","state_class":"measurement",)") +
            kDevice);
    // Channel 1's status carries only name, id, state topic and template before the device block,
    // with no device class or state class.
    EXPECT_EQ(configs[4].Payload,
              std::string(R"({"name":"Channel 1 Status","unique_id":"voltaris_garage_ch1_status",)"
                          R"("state_topic":"voltaris/garage/ch1/state",)"
                          R"("value_template":"{{ value_json.status }}",)") +
                  kDevice);
    // The template converts a Fahrenheit reading to Celsius, rounded to one decimal: 100 gives
    // (100 - 32) * 5 / 9 = 37.8. Other readings pass through unchanged, which keeps the unit °C.
    EXPECT_EQ(configs[3].Payload,
              std::string(R"({"name":"Channel 1 Temperature",)"
                          R"("unique_id":"voltaris_garage_ch1_temperature",)"
                          R"("state_topic":"voltaris/garage/ch1/state","value_template":)"
                          R"("{% if value_json.temperature_unit == 'F' %}{{ ((value_json.)"
                          R"(temperature - 32) * 5 / 9) | round(1) }}{% else %}{{ value_json.)"
                          R"(temperature }}{% endif %}","device_class":"temperature",)"
                          R"("unit_of_measurement":"°C","state_class":"measurement",)") +
                  kDevice);
    // The link sensor maps the payloads "up" and "down" to on and off. It has no value template or
    // state class.
    EXPECT_EQ(configs[12].Payload,
              std::string(R"({"name":"Charger link","unique_id":"voltaris_garage_link",)"
                          R"("state_topic":"voltaris/garage/link","payload_on":"up",)"
                          R"("payload_off":"down","device_class":"connectivity",)") +
                  kDevice);
}

// An empty retained payload removes the message a topic retained, so the clears must match the
// configs index by index to delete each one.
TEST(Discovery, ClearingEmptiesEveryConfigTopic) {
    const std::vector<RetainedMessage> configs = DiscoveryConfigs("garage", "bench-pc");
    const std::vector<RetainedMessage> clears = DiscoveryClears("garage");
    ASSERT_EQ(clears.size(), configs.size());
    for (std::size_t i = 0; i < clears.size(); ++i) {
        EXPECT_EQ(clears[i].Topic, configs[i].Topic);
        EXPECT_EQ(clears[i].Payload, "");
    }
}

}  // namespace
}  // namespace volt
