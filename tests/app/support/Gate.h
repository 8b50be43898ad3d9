#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <mutex>

namespace brimvale::testsupport {

// A one-time barrier for fakes that must hold a worker until the test lets it go. Copies share
// the gate.
class Gate {
public:
    Gate() : opened_(promise_->get_future().share()) {}

    void open() const {
        if (!isOpen()) {
            promise_->set_value();
        }
    }
    bool isOpen() const {
        return opened_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }
    // Waits until opened; false when `timeout` passed first.
    bool wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        return opened_.wait_for(timeout) == std::future_status::ready;
    }

private:
    std::shared_ptr<std::promise<void>> promise_ = std::make_shared<std::promise<void>>();
    std::shared_future<void> opened_;
};

// Where a fake holds its answers: each call takes the gate in place when it starts and waits for
// it before answering. Open until a test closes it; used from any thread.
class Hold {
public:
    Hold() { gate_.open(); }

    // Calls starting from now wait until the hold opens; calls started before keep the gate they
    // took. Gives the new gate.
    Gate close() {
        const std::scoped_lock lock(mutex_);
        gate_ = Gate{};
        return gate_;
    }
    // Lets go the calls waiting for the gate in place, and the later ones through.
    void open() const { gate().open(); }
    // Lets the later calls through; the calls held so far wait until their gate opens.
    void pass() {
        const std::scoped_lock lock(mutex_);
        gate_ = Gate{};
        gate_.open();
    }
    // The gate a call starting now waits for.
    Gate gate() const {
        const std::scoped_lock lock(mutex_);
        return gate_;
    }

private:
    mutable std::mutex mutex_;
    Gate gate_;
};

} // namespace brimvale::testsupport
