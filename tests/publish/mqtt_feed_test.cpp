/*
 * Unit tests for MqttFeed and the session message builders, run against an outlet that records
 * messages instead of sending them. They fix which ticks and link changes produce messages and the
 * topics under voltaris/<device>. They also fix each message's QoS, retain flag and kind.
 */
#include "publish/mqtt_feed.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace volt {
namespace {

// Send only appends, so `sent` holds every message in call order.
class RecordingOutlet final : public BrokerOutlet {
  public:
    void Send(OutgoingMessage message) override { sent.push_back(std::move(message)); }
    std::vector<OutgoingMessage> sent;

    std::vector<std::string> Topics() const {
        std::vector<std::string> topics;
        for (const OutgoingMessage& m : sent) {
            topics.push_back(m.Topic);
        }
        return topics;
    }
};

// Channel is zero-based, so 0 publishes under ch1. Status 2 is reported as mode "charge".
PublishedState Charging(int channel) {
    PublishedState s;
    s.Channel = channel;
    s.Status = 2;
    s.BatteryType = "LiPo";
    s.Title = "3S";
    return s;
}

// Traced: the tick that is not recording sends a state. The first recording tick sends the run
// start, then a state, and the next sends a state. Channel index 1 starts its own run.
// ChannelUnlinked sends nothing but lets the next recording tick start a new run, giving eight
// messages.
TEST(MqttFeed, ARunStartsOnceWhenItsChannelBeginsToRecordAndStatesFollowEveryTick) {
    RecordingOutlet outlet;
    MqttFeed feed("garage", outlet);
    const LocalDateTime now{2026, 12, 13, 10, 0, 0};
    feed.ChannelTick(Charging(0), false, now);
    feed.ChannelTick(Charging(0), true, now);
    feed.ChannelTick(Charging(0), true, now);
    feed.ChannelTick(Charging(1), true, now);
    feed.ChannelUnlinked(0);
    feed.ChannelTick(Charging(0), true, now);  // a new run after the link came back
    EXPECT_EQ(outlet.Topics(),
              (std::vector<std::string>{"voltaris/garage/ch1/state", "voltaris/garage/ch1/run",
                                        "voltaris/garage/ch1/state", "voltaris/garage/ch1/state",
                                        "voltaris/garage/ch2/run", "voltaris/garage/ch2/state",
                                        "voltaris/garage/ch1/run", "voltaris/garage/ch1/state"}));
    EXPECT_EQ(outlet.sent[1].Payload,
              R"({"v":1,"event":"started","channel":1,"mode":"charge","battery_type":"LiPo",)"
              R"("title":"3S","start":"2026-12-13T10:00:00"})");
    EXPECT_EQ(outlet.sent[1].Kind, MessageKind::Event);
    EXPECT_EQ(outlet.sent[1].Qos, 1);
    EXPECT_EQ(outlet.sent[0].Kind, MessageKind::State);
    EXPECT_EQ(outlet.sent[0].Qos, 0);
    EXPECT_FALSE(outlet.sent[0].Retain);
}

// The first false sends nothing, so the feed starts out taking the link as down. The repeated true
// is dropped as well.
TEST(MqttFeed, TheLinkIsRetainedAndToldOnlyWhenItChanges) {
    RecordingOutlet outlet;
    MqttFeed feed("garage", outlet);
    feed.LinkChanged(false);
    feed.LinkChanged(true);
    feed.LinkChanged(true);
    feed.LinkChanged(false);
    ASSERT_EQ(outlet.sent.size(), 2U);
    EXPECT_EQ(outlet.sent[0],
              (OutgoingMessage{"voltaris/garage/link", "up", 1, true, MessageKind::Retained}));
    EXPECT_EQ(outlet.sent[1].Payload, "down");
}

// Fifteen messages: status, then link, then the thirteen discovery topics. With both flags false
// the link says "down", and the discovery topics get empty retained payloads.
TEST(MqttFeed, ASessionSaysOnlineThenTheLinkThenDiscoveryOrItsClearing) {
    const std::vector<OutgoingMessage> on = SessionMessages("garage", "bench", true, true);
    ASSERT_EQ(on.size(), 15U);
    EXPECT_EQ(on[0], (OutgoingMessage{"voltaris/garage/status", "online", 1, true,
                                      MessageKind::Retained}));
    EXPECT_EQ(on[1].Payload, "up");
    EXPECT_EQ(on[2].Topic, "homeassistant/sensor/voltaris_garage/ch1_voltage/config");
    EXPECT_FALSE(on[2].Payload.empty());

    const std::vector<OutgoingMessage> off = SessionMessages("garage", "bench", false, false);
    ASSERT_EQ(off.size(), 15U);
    EXPECT_EQ(off[1].Payload, "down");
    for (std::size_t i = 2; i < off.size(); ++i) {
        EXPECT_EQ(off[i].Topic, on[i].Topic);
        EXPECT_TRUE(off[i].Payload.empty());
        EXPECT_TRUE(off[i].Retain);
    }
    EXPECT_EQ(OfflineMessage("garage"), (OutgoingMessage{"voltaris/garage/status", "offline", 1,
                                                         true, MessageKind::Retained}));
}

}  // namespace
}  // namespace volt
