#pragma once

#include <QCoreApplication>

#include <chrono>
#include <functional>
#include <thread>

namespace mv::test {

// Polls `condition` until it holds (true) or `limit` has passed (false) without running the event
// loop: for waits on other threads or processes while queued events must stay undelivered.
inline bool pollUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(pause);
    }
    return true;
}

// Polls `condition` with the event loop running until it holds (true) or `limit` has passed
// (false): for tests that wait on other processes, a desktop or a browser.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(50)) {
    return pollUntil(
        [&condition] {
            if (condition()) {
                return true;
            }
            QCoreApplication::processEvents();
            return false;
        },
        limit, pause);
}

} // namespace mv::test
