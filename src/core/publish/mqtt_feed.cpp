/*
 * Turns events into OutgoingMessage values for the BrokerOutlet. MqttFeed keeps one recording flag
 * per channel, so a run's start goes out once, on the tick where recording begins. It also keeps
 * the last link state, so only changes are sent. The free functions build the retained set a new
 * connection sends, the offline message and the discovery clears, all through Retained.
 */
#include "publish/mqtt_feed.h"

#include "publish/ha_discovery.h"
#include "publish/mqtt_topics.h"

namespace volt {
namespace {

// Every retained message goes at the event QoS with the retain flag set.
OutgoingMessage Retained(std::string topic, std::string payload) {
    return {std::move(topic), std::move(payload), kEventQos, true, MessageKind::Retained};
}

std::vector<OutgoingMessage> AsRetained(std::vector<RetainedMessage> messages) {
    std::vector<OutgoingMessage> out;
    out.reserve(messages.size());
    for (RetainedMessage& m : messages) {
        out.push_back(Retained(std::move(m.Topic), std::move(m.Payload)));
    }
    return out;
}

}  // namespace

void MqttFeed::ChannelTick(const PublishedState& state, bool recording, const LocalDateTime& now) {
    // Only channels 0 and 1 have a flag; a tick for any other index sends nothing, not even the
    // state.
    if (state.Channel < 0 || state.Channel >= static_cast<int>(recording_.size())) {
        return;
    }
    bool& was = recording_[static_cast<std::size_t>(state.Channel)];
    // On the tick where recording begins, the start event is sent before that tick's state
    // message.
    if (recording && !was) {
        PublishedRunStart start;
        start.Channel = state.Channel;
        start.Mode = state.Status;
        start.BatteryType = state.BatteryType;
        start.Title = state.Title;
        start.Start = now;
        outlet_.Send({RunTopic(deviceId_, state.Channel), RunStartedPayload(start), kEventQos,
                      false, MessageKind::Event});
    }
    was = recording;
    // State is sent on every tick at QoS 0 and is not retained, so the broker keeps no last state.
    outlet_.Send(
        {StateTopic(deviceId_, state.Channel), StatePayload(state), 0, false, MessageKind::State});
}

void MqttFeed::ChannelUnlinked(int channel) {
    if (channel >= 0 && channel < static_cast<int>(recording_.size())) {
        // With the flag cleared, the first recording tick after the channel links again sends a
        // fresh start.
        recording_[static_cast<std::size_t>(channel)] = false;
    }
}

void MqttFeed::RunFiled(const PublishedRunEnd& run) {
    outlet_.Send({RunTopic(deviceId_, run.Channel), RunEndedPayload(run), kEventQos, false,
                  MessageKind::Event});
}

void MqttFeed::Alert(const AlertEvent& event) {
    outlet_.Send(
        {AlertTopic(deviceId_), AlertPayload(event), kEventQos, false, MessageKind::Event});
}

void MqttFeed::LinkChanged(bool up) {
    // linkUp_ starts false, so a first report of a down link sends nothing.
    if (up == linkUp_) {
        return;
    }
    linkUp_ = up;
    outlet_.Send(
        Retained(LinkTopic(deviceId_), std::string(up ? kLinkUpPayload : kLinkDownPayload)));
}

std::vector<OutgoingMessage> SessionMessages(const std::string& deviceId,
                                             const std::string& hostName, bool discovery,
                                             bool linkUp) {
    std::vector<OutgoingMessage> messages;
    messages.push_back(Retained(StatusTopic(deviceId), std::string(kOnlinePayload)));
    messages.push_back(
        Retained(LinkTopic(deviceId), std::string(linkUp ? kLinkUpPayload : kLinkDownPayload)));
    std::vector<OutgoingMessage> configs = discovery
                                               ? AsRetained(DiscoveryConfigs(deviceId, hostName))
                                               : DiscoveryClearMessages(deviceId);
    messages.insert(messages.end(), std::make_move_iterator(configs.begin()),
                    std::make_move_iterator(configs.end()));
    return messages;
}

OutgoingMessage OfflineMessage(const std::string& deviceId) {
    return Retained(StatusTopic(deviceId), std::string(kOfflinePayload));
}

std::vector<OutgoingMessage> DiscoveryClearMessages(const std::string& deviceId) {
    return AsRetained(DiscoveryClears(deviceId));
}

}  // namespace volt
