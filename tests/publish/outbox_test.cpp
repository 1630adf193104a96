/*
 * Tests the queue between the publisher and the MQTT client, the reconnect delay, and the broker
 * status texts. Outbox::Offer takes a message together with whether the broker is connected.
 * States are dropped while away and coalesce per topic, while events queue oldest first up to a
 * bound. Take hands out the front and PutBack returns an untaken message to the front.
 * ReconnectBackoff yields growing waits, and BrokerStatusText and BrokerLampText render a
 * BrokerStatus for the status bar and the link area.
 */
#include "publish/outbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "publish/broker_status.h"
#include "publish/reconnect_backoff.h"

namespace volt {
namespace {

// State messages in these tests differ only by topic and payload; the other fields are fixed.
OutgoingMessage State(const std::string& topic, const std::string& payload) {
    return {topic, payload, 0, false, MessageKind::State};
}

// Every event uses the same topic, so if events coalesced like states the tests below would lose
// them.
OutgoingMessage Event(const std::string& payload) {
    return {"run", payload, 1, false, MessageKind::Event};
}

// Takes until the outbox is empty and keeps the payloads in hand-out order.
std::vector<std::string> Drain(Outbox& box) {
    std::vector<std::string> payloads;
    while (std::optional<OutgoingMessage> m = box.Take()) {
        payloads.push_back(m->Payload);
    }
    return payloads;
}

TEST(Outbox, StatesAreDroppedWhileAwayAndOnlyTheNewestOfATopicWaits) {
    Outbox box;
    // Offered while not connected, a state is thrown away at once rather than queued.
    box.Offer(State("ch1", "away"), false);
    EXPECT_EQ(box.Size(), 0U);
    box.Offer(State("ch1", "a1"), true);
    box.Offer(State("ch2", "b1"), true);
    box.Offer(Event("started"), true);
    // a2 replaces a1 in ch1's existing place, so it comes out before b1 although it was offered
    // after it.
    box.Offer(State("ch1", "a2"), true);
    EXPECT_EQ(Drain(box), (std::vector<std::string>{"a2", "b1", "started"}));

    box.Offer(State("ch1", "a3"), true);
    box.Offer(Event("ended"), true);
    box.DropStates();  // the broker went
    // Only the queued event survives.
    EXPECT_EQ(Drain(box), (std::vector<std::string>{"ended"}));
}

TEST(Outbox, EventsWaitOldestFirstUpToTheBoundAndTheOldestGoFirst) {
    // The bound is 3, and events are queued even while not connected. Offering e4 and e5 into a
    // full queue drops e1 and e2, which are counted in DroppedEvents.
    Outbox box(3);
    for (const char* payload : {"e1", "e2", "e3", "e4", "e5"}) {
        box.Offer(Event(payload), false);
    }
    EXPECT_EQ(box.DroppedEvents(), 2U);
    std::optional<OutgoingMessage> first = box.Take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Payload, "e3");
    box.PutBack(std::move(*first));  // the client could not take it yet
    box.Offer(Event("e6"), false);   // full again: e3 goes
    EXPECT_EQ(Drain(box), (std::vector<std::string>{"e4", "e5", "e6"}));
    // A message put back counts toward the bound like any queued event, so e3 became the third
    // drop.
    EXPECT_EQ(box.DroppedEvents(), 3U);
}

// Waits double from 1 s. The step after 32 would be 64, so it is capped at 60 and stays there;
// Reset starts again at 1.
TEST(ReconnectBackoff, OneSecondDoublingToAMinuteAndBackAfterAConnection) {
    ReconnectBackoff backoff;
    std::vector<long> waits;
    for (int i = 0; i < 9; ++i) {
        waits.push_back(static_cast<long>(backoff.Next().count()));
    }
    EXPECT_EQ(waits, (std::vector<long>{1, 2, 4, 8, 16, 32, 60, 60, 60}));
    backoff.Reset();
    EXPECT_EQ(backoff.Next().count(), 1);
}

// BrokerStatus fields here are state, problem, broker address, detail text, seconds to the next
// try, and events not kept while away.
TEST(BrokerStatus, ReadsPlainlyInTheStatusBarAndTheLinkArea) {
    struct Case {
        BrokerStatus Status;
        std::string Line;
        std::string Lamp;
    };
    // A default status gives no text at all. NoAnswer names a fixed 10 s, the count of events not
    // kept is appended only when it is nonzero, and Other shows the detail text verbatim.
    const Case cases[] = {
        {{}, "", ""},
        {{BrokerState::Connecting, BrokerProblem::None, "broker.lan:1883", "", 0, 0},
         "MQTT: connecting to broker.lan:1883",
         "MQTT ..."},
        {{BrokerState::Connected, BrokerProblem::None, "broker.lan:1883", "", 0, 0},
         "MQTT: connected to broker.lan:1883",
         "MQTT"},
        {{BrokerState::Waiting, BrokerProblem::BadCredentials, "broker.lan:1883", "", 8, 0},
         "MQTT: broker.lan:1883 refused: bad user name or password; next try in 8 s",
         "MQTT off-line"},
        {{BrokerState::Waiting, BrokerProblem::NoAnswer, "h:1", "", 60, 3},
         "MQTT: h:1 no answer within 10 s; next try in 60 s (3 events not kept while away)",
         "MQTT off-line"},
        {{BrokerState::Waiting, BrokerProblem::Other, "h:1", "Protocol error", 1, 0},
         "MQTT: h:1 Protocol error; next try in 1 s",
         "MQTT off-line"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrokerStatusText(c.Status), c.Line);
        EXPECT_EQ(BrokerLampText(c.Status), c.Lamp);
    }
    // ProblemText is called directly for problems with no case above; its second argument is the
    // detail text, empty here.
    EXPECT_EQ(ProblemText(BrokerProblem::Untrusted, ""),
              "certificate not trusted (TLS handshake failed)");
    EXPECT_EQ(ProblemText(BrokerProblem::NoRoute, ""), "no route to the host");
}

}  // namespace
}  // namespace volt
