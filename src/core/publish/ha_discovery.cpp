/*
 * Builds the retained MQTT discovery configs for Home Assistant: six sensors for each of the two
 * channels, each reading one field of that channel's state topic through a value template, plus
 * one connectivity binary sensor for the link. Every entity gets a unique id made from NodeId and
 * its object id, and Common appends the availability keys and one shared device object, so all
 * entities group under a single device. DiscoveryClears sends empty payloads on the same topics,
 * which clears those retained configs.
 */
#include "publish/ha_discovery.h"

#include "publish/json_object.h"
#include "publish/mqtt_topics.h"

namespace volt {
namespace {

// Two channels times six kSensors give twelve sensor configs, and the link makes thirteen
// messages.
constexpr int kChannels = 2;

struct SensorKind {
    std::string_view Key;  // in the unique id and the config topic
    std::string_view Name;
    std::string_view Template;
    std::string_view DeviceClass;  // empty: none
    std::string_view Unit;         // empty: none
    bool Measurement;              // state_class measurement
};

// A Fahrenheit reading is converted, so that the sensor keeps one unit across runs.
constexpr std::string_view kTemperatureTemplate =
    "{% if value_json.temperature_unit == 'F' %}"
    "{{ ((value_json.temperature - 32) * 5 / 9) | round(1) }}"
    "{% else %}{{ value_json.temperature }}{% endif %}";

// Each row becomes one entity; an empty DeviceClass or Unit omits that key, and the status row
// sets neither key and no state_class.
constexpr SensorKind kSensors[] = {
    {"voltage", "Voltage", "{{ value_json.voltage_v }}", "voltage", "V", true},
    {"current", "Current", "{{ value_json.current_a }}", "current", "A", true},
    {"capacity", "Capacity", "{{ value_json.capacity_mah }}", "", "mAh", true},
    {"temperature", "Temperature", kTemperatureTemplate, "temperature",
     "\xC2\xB0"
     "C",
     true},
    {"status", "Status", "{{ value_json.status }}", "", "", false},
    {"cell_spread", "Cell spread", "{{ value_json.cell_spread_mv }}", "voltage", "mV", true},
};

// Device id "abc" gives "voltaris_abc"; this node id names the device, its config topics and every
// unique id.
std::string NodeId(std::string_view deviceId) {
    return "voltaris_" + std::string(deviceId);
}

// For sensor, abc and ch1_voltage this gives kDiscoveryPrefix followed by
// /sensor/voltaris_abc/ch1_voltage/config.
std::string ConfigTopic(std::string_view component, std::string_view deviceId,
                        std::string_view objectId) {
    return std::string(kDiscoveryPrefix) + "/" + std::string(component) + "/" + NodeId(deviceId) +
           "/" + std::string(objectId) + "/config";
}

// identifiers goes in raw so it stays a JSON array holding the quoted node id; the host name only
// labels the device.
std::string DeviceObject(std::string_view deviceId, std::string_view hostName) {
    return JsonObject()
        .Raw("identifiers", "[" + JsonString(NodeId(deviceId)) + "]")
        .Text("name", "Voltaris on " + std::string(hostName))
        .Text("model", "Voltdesk")
        .Close();
}

// The keys every entity shares, after its own.
JsonObject& Common(JsonObject& json, std::string_view deviceId, std::string_view hostName) {
    return json.Text("availability_topic", StatusTopic(deviceId))
        .Text("payload_available", kOnlinePayload)
        .Text("payload_not_available", kOfflinePayload)
        .Raw("device", DeviceObject(deviceId, hostName));
}

// Channels count from 0 in the code but from 1 in ids: channel 0 with key voltage gives
// ch1_voltage.
std::string SensorObjectId(int channel, std::string_view key) {
    return "ch" + std::to_string(channel + 1) + "_" + std::string(key);
}

}  // namespace

std::vector<RetainedMessage> DiscoveryConfigs(std::string_view deviceId,
                                              std::string_view hostName) {
    std::vector<RetainedMessage> configs;
    for (int channel = 0; channel < kChannels; ++channel) {
        for (const SensorKind& sensor : kSensors) {
            const std::string objectId = SensorObjectId(channel, sensor.Key);
            JsonObject json;
            json.Text("name",
                      "Channel " + std::to_string(channel + 1) + " " + std::string(sensor.Name))
                .Text("unique_id", NodeId(deviceId) + "_" + objectId)
                .Text("state_topic", StateTopic(deviceId, channel))
                .Text("value_template", sensor.Template);
            if (!sensor.DeviceClass.empty()) {
                json.Text("device_class", sensor.DeviceClass);
            }
            if (!sensor.Unit.empty()) {
                json.Text("unit_of_measurement", sensor.Unit);
            }
            if (sensor.Measurement) {
                json.Text("state_class", "measurement");
            }
            Common(json, deviceId, hostName);
            configs.push_back({ConfigTopic("sensor", deviceId, objectId), json.Close()});
        }
    }
    JsonObject link;
    link.Text("name", "Charger link")
        .Text("unique_id", NodeId(deviceId) + "_link")
        .Text("state_topic", LinkTopic(deviceId))
        .Text("payload_on", kLinkUpPayload)
        .Text("payload_off", kLinkDownPayload)
        .Text("device_class", "connectivity");
    Common(link, deviceId, hostName);
    // The link exists once per device, so its object id carries no channel prefix.
    configs.push_back({ConfigTopic("binary_sensor", deviceId, "link"), link.Close()});
    return configs;
}

std::vector<RetainedMessage> DiscoveryClears(std::string_view deviceId) {
    // An empty host name changes only the payloads, which are cleared next, so the topics match
    // those DiscoveryConfigs publishes.
    std::vector<RetainedMessage> clears = DiscoveryConfigs(deviceId, {});
    for (RetainedMessage& message : clears) {
        // An empty retained payload makes the broker drop the retained message on that topic.
        message.Payload.clear();
    }
    return clears;
}

}  // namespace volt
