#pragma once
// How long to wait before the next attempt at a broker: 1 s after the first failure, doubling up
// to 60 s, and 1 s again once a connection has held.

#include <chrono>

namespace volt {

class ReconnectBackoff {
  public:
    static constexpr std::chrono::seconds kFirst{1};
    static constexpr std::chrono::seconds kLongest{60};

    // The wait after a failed attempt; each call doubles the next.
    [[nodiscard]] std::chrono::seconds Next() noexcept {
        const std::chrono::seconds wait = next_;
        next_ = std::min(next_ * 2, kLongest);
        return wait;
    }
    void Reset() noexcept { next_ = kFirst; }

  private:
    std::chrono::seconds next_ = kFirst;
};

}  // namespace volt
