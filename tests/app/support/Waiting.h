#pragma once

#include <QFuture>

#include <chrono>
#include <functional>
#include <optional>

namespace brimvale::testsupport {

using namespace std::chrono_literals;

// Runs the GUI thread's event loop until the future finishes; false when `timeout` passed first.
bool waitForFinished(const QFuture<void>& future, std::chrono::milliseconds timeout = 10s);

// The future's value once it finished; none (and a failed test) when `timeout` passed first.
template <typename T>
std::optional<T> waitFor(const QFuture<T>& future, std::chrono::milliseconds timeout = 10s) {
    if (!waitForFinished(QFuture<void>(future), timeout)) {
        return std::nullopt;
    }
    return future.result();
}

inline bool waitFor(const QFuture<void>& future, std::chrono::milliseconds timeout = 10s) {
    return waitForFinished(future, timeout);
}

// Handles events until `condition` holds; false (and a failed test) when `timeout` passed first.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 10s);

// Delivers every event already posted to the GUI thread (late progress reports included), so a
// test can assert that they changed nothing.
void drain();

} // namespace brimvale::testsupport
