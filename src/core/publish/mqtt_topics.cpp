/*
 * Builds the MQTT topic names of one device and reduces a wanted device id to the characters those
 * names allow. Every topic starts from the same root, the prefix followed by the device id, and
 * channel topics add a one-based channel level after it. SanitiseDeviceId lowers upper case, turns
 * each run of other bytes into a single dash, trims dashes at both ends and caps the length.
 */
#include "publish/mqtt_topics.h"

namespace volt {
namespace {

std::string Root(std::string_view deviceId) {
    std::string root(kTopicPrefix);
    root += '/';
    root += deviceId;
    return root;
}

std::string ChannelLevel(int channel) {
    // Channels count from 0 in code but from 1 in topics: channel 0 gives "/ch1", so
    // StateTopic("box", 0) ends in "box/ch1/state".
    return "/ch" + std::to_string(channel + 1);
}

}  // namespace

std::string SanitiseDeviceId(std::string_view wanted) {
    std::string id;
    bool pendingDash = false;
    for (const char c : wanted) {
        char kept = 0;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            kept = c;
        } else if (c >= 'A' && c <= 'Z') {
            kept = static_cast<char>(c - 'A' + 'a');
        }
        if (kept == 0) {
            // Set only once something has been kept, so unusable bytes before the first kept one
            // add no dash. For example, "My Box!" becomes "my-box", and the '!' at the end adds
            // nothing.
            pendingDash = !id.empty();
            continue;
        }
        // When pendingDash is set, id is not empty, so back() is valid. No dash is added beside a
        // kept '-' or after one already there.
        if (pendingDash && kept != '-' && id.back() != '-') {
            id += '-';
        }
        pendingDash = false;
        id += kept;
        // Cut at the limit, then the dashes are trimmed below, so a dash at the cut can leave
        // fewer than kMaxDeviceIdLength characters.
        if (id.size() >= kMaxDeviceIdLength) {
            id.resize(kMaxDeviceIdLength);
            break;
        }
    }
    while (!id.empty() && id.back() == '-') {
        id.pop_back();
    }
    id.erase(0, id.find_first_not_of('-'));
    return id.empty() ? std::string(kFallbackDeviceId) : id;
}

std::string StatusTopic(std::string_view deviceId) {
    return Root(deviceId) + "/status";
}

std::string LinkTopic(std::string_view deviceId) {
    return Root(deviceId) + "/link";
}

std::string StateTopic(std::string_view deviceId, int channel) {
    return Root(deviceId) + ChannelLevel(channel) + "/state";
}

std::string RunTopic(std::string_view deviceId, int channel) {
    return Root(deviceId) + ChannelLevel(channel) + "/run";
}

std::string AlertTopic(std::string_view deviceId) {
    return Root(deviceId) + "/alert";
}

}  // namespace volt
