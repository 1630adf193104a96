/*
 * Queues outgoing MQTT messages for the session thread. Only the non-state messages are counted in
 * events_, which Offer, Take and PutBack keep in step. States are taken only while connected, and
 * one waits per topic. Events and retained messages wait in order, and the oldest one is evicted
 * when the cap is reached.
 */
#include "publish/outbox.h"

#include <algorithm>

namespace volt {

void Outbox::Offer(OutgoingMessage message, bool connected) {
    if (message.Kind == MessageKind::State) {
        if (!connected) {
            return;
        }
        // A newer state replaces the waiting one in its place in the queue, so it keeps that
        // place.
        const auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& m) {
            return m.Kind == MessageKind::State && m.Topic == message.Topic;
        });
        if (same != waiting_.end()) {
            *same = std::move(message);
            return;
        }
        waiting_.push_back(std::move(message));
        return;
    }
    // When the cap is reached, the oldest non-state message is evicted. For example, with a cap of
    // 2 and A, B waiting, offering C leaves B, C and one dropped event.
    if (events_ == maxEvents_) {
        const auto oldest = std::find_if(waiting_.begin(), waiting_.end(), [](const auto& m) {
            return m.Kind != MessageKind::State;
        });
        // With a cap of 0, nothing can be evicted, so the new event itself is the one counted as
        // dropped.
        if (oldest == waiting_.end() || maxEvents_ == 0) {
            ++droppedEvents_;
            return;
        }
        waiting_.erase(oldest);
        --events_;
        ++droppedEvents_;
    }
    waiting_.push_back(std::move(message));
    ++events_;
}

void Outbox::DropStates() {
    std::erase_if(waiting_, [](const auto& m) { return m.Kind == MessageKind::State; });
}

std::optional<OutgoingMessage> Outbox::Take() {
    if (waiting_.empty()) {
        return std::nullopt;
    }
    OutgoingMessage message = std::move(waiting_.front());
    waiting_.pop_front();
    // Only non-state messages leave the count, matching what Offer and PutBack add.
    if (message.Kind != MessageKind::State) {
        --events_;
    }
    return message;
}

void Outbox::PutBack(OutgoingMessage message) {
    if (message.Kind != MessageKind::State) {
        ++events_;
    }
    waiting_.push_front(std::move(message));
}

}  // namespace volt
