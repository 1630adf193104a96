#pragma once
// Waiting for a condition while the Qt event loop runs, for the tests that drive real processes.

#include <QTest>
#include <chrono>
#include <functional>

namespace volt::test {

// Runs the event loop until pred holds or the timeout passes; false on the timeout.
inline bool WaitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!pred()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

}  // namespace volt::test
