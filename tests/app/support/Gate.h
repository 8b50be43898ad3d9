#pragma once

#include <chrono>
#include <future>
#include <memory>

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

} // namespace brimvale::testsupport
