#pragma once
// The messages waiting for the broker, bounded whatever the broker does. A channel's state is
// worth sending only while it is fresh: while the broker is away it is dropped, and while it is
// there only the newest state of each topic waits. Run and alert events matter later too: they
// wait, oldest first, up to kMaxWaitingEvents; beyond that the oldest goes and is counted.
// Not thread-safe: the adapter guards it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace volt {

enum class MessageKind : std::uint8_t { State, Event, Retained };

struct OutgoingMessage {
    std::string Topic;
    std::string Payload;
    int Qos = 0;
    bool Retain = false;
    MessageKind Kind = MessageKind::State;

    friend bool operator==(const OutgoingMessage&, const OutgoingMessage&) = default;
};

inline constexpr std::size_t kMaxWaitingEvents = 256;

class Outbox {
  public:
    explicit Outbox(std::size_t maxEvents = kMaxWaitingEvents) : maxEvents_(maxEvents) {}

    // connected: whether the broker is there now.
    void Offer(OutgoingMessage message, bool connected);
    // The broker went away: the waiting states are stale.
    void DropStates();
    // The oldest waiting message, taken out.
    [[nodiscard]] std::optional<OutgoingMessage> Take();
    // Put back at the front: the client could not take it now.
    void PutBack(OutgoingMessage message);
    [[nodiscard]] std::size_t Size() const noexcept { return waiting_.size(); }
    [[nodiscard]] std::uint64_t DroppedEvents() const noexcept { return droppedEvents_; }

  private:
    std::size_t maxEvents_;
    std::deque<OutgoingMessage> waiting_;
    std::size_t events_ = 0;  // of waiting_, those that are not states
    std::uint64_t droppedEvents_ = 0;
};

}  // namespace volt
