#include "link/frame_scanner.h"

#include <algorithm>

namespace volt {
namespace {

constexpr auto kRingSize = static_cast<std::int32_t>(FrameScanner::kRingBytes);
constexpr auto kFrameCapacity = static_cast<std::int32_t>(FrameScanner::kFrameBufferBytes);

}  // namespace

FrameScanner::FrameScanner(FrameSink& sink, std::int32_t& rxLedCountdown) noexcept
    : sink_(sink), rxLedCountdown_(rxLedCountdown) {}

void FrameScanner::ComPortRxChar(std::span<const std::uint8_t> bytes) {
    do {
        // A pass takes no more than the ring has room for: after a scan the ring holds at most
        // the '}' of the frame it handed over, so a full read would drop its last byte.
        const std::size_t room = kRingBytes - static_cast<std::size_t>(rxCount_);
        const std::size_t take =
            std::min({bytes.size(), kMaxReadBytes, std::max<std::size_t>(room, 1)});
        ReceivePass(bytes.first(take));
        bytes = bytes.subspan(take);
    } while (!bytes.empty());
}

void FrameScanner::ReceivePass(std::span<const std::uint8_t> bytes) {
    // Every event reloads the watchdog, whatever it brings: noise keeps the link alive too.
    linkWatchdog_ = kWatchdogTicks;
    for (const std::uint8_t byte : bytes) {
        if (rxCount_ >= kRingSize) {
            // A full ring drops the byte unseen: it does not count as a brace either.
            continue;
        }
        rxRing_[rxWriteIndex_] = byte;
        rxWriteIndex_ = (rxWriteIndex_ + 1) % kRingSize;
        ++rxCount_;
        if (byte == kFrameStart || byte == kFrameEnd) {
            linkActive_ = true;
        }
    }
    // Every whole frame in the ring goes out now, oldest first: a read that brings whole frames
    // (a stalled event loop, a device that sends a frame at once) must not leave a backlog that
    // no later event catches up on.
    while (ExtractInData()) {
    }
    if (rxLedCountdown_ < kRxLedBlinkBusy) {
        rxLedCountdown_ = kRxLedBlinkStart;
    }
}

void FrameScanner::ConsumeByte() noexcept {
    rxReadIndex_ = (rxReadIndex_ + 1) % kRingSize;
    --rxCount_;
}

void FrameScanner::StoreByte(std::uint8_t byte) noexcept {
    // Payload beyond the buffer is dropped; the frame still ends at its '}'.
    if (frameLength_ < kFrameCapacity) {
        frameBuffer_[frameLength_] = byte;
        ++frameLength_;
    }
}

bool FrameScanner::ExtractInData() {
    if (rxCount_ <= 0) {
        return false;
    }
    if (!frameOpen_) {
        // Bytes outside a frame are thrown away.
        while (rxCount_ > 0 && PeekByte() != kFrameStart) {
            ConsumeByte();
        }
        if (rxCount_ == 0) {
            return false;
        }
        // The '{' is the first byte stored. A '}' already in the ring is handed over by the
        // next step.
        frameLength_ = 0;
        while (rxCount_ > 0 && PeekByte() != kFrameEnd) {
            StoreByte(PeekByte());
            ConsumeByte();
        }
        frameOpen_ = true;
        return rxCount_ > 0;
    }

    // A '{' inside an open frame is payload: a frame that lost its '}' runs on into the next.
    while (rxCount_ > 0 && PeekByte() != kFrameEnd) {
        StoreByte(PeekByte());
        ConsumeByte();
    }
    if (rxCount_ == 0) {
        return false;
    }
    // The '}' stays in the ring; the next hunt discards it.
    const bool fits = frameLength_ < kFrameCapacity;
    if (fits) {
        frameBuffer_[frameLength_] = kFrameEnd;
        ++frameLength_;
    }
    const auto length = static_cast<std::size_t>(frameLength_);
    // The scanner is back in the hunting phase before the hand-over, so a decoder that throws or
    // runs the event loop finds it consistent. A frame with no room left for its '}' is dropped.
    frameLength_ = 0;
    frameOpen_ = false;
    if (fits) {
        sink_.DecodeFrame(std::span<const std::uint8_t>(frameBuffer_).first(length));
    }
    // Bytes behind the '}' may hold the next frame.
    return rxCount_ > 1;
}

}  // namespace volt
