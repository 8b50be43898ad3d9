#pragma once

#include <QObject>

#include <functional>

namespace brimvale {

// Delays and repeats for the models and the shell (the waits before quitting, the sampling
// timers, the toast's dismissal). Calls run on the GUI thread and are dropped once their context
// object is gone. Production uses Qt's timers; tests use ManualScheduler and move its clock.
class Scheduler {
public:
    // The handle of a repeating call: stops it when stopped or destroyed.
    class Repeat {
    public:
        Repeat() = default;
        explicit Repeat(std::function<void()> stop) : stop_(std::move(stop)) {}
        Repeat(Repeat&& other) noexcept : stop_(std::exchange(other.stop_, nullptr)) {}
        Repeat& operator=(Repeat&& other) noexcept {
            if (this != &other) {
                stop();
                stop_ = std::exchange(other.stop_, nullptr);
            }
            return *this;
        }
        Repeat(const Repeat&) = delete;
        Repeat& operator=(const Repeat&) = delete;
        ~Repeat() { stop(); }

        void stop() {
            if (stop_) {
                std::exchange(stop_, nullptr)();
            }
        }
        bool isActive() const { return static_cast<bool>(stop_); }

    private:
        std::function<void()> stop_;
    };

    virtual ~Scheduler() = default;

    // Calls `call` once, `milliseconds` from now.
    virtual void after(int milliseconds, QObject* context, std::function<void()> call) = 0;
    // Calls `call` every `milliseconds` (the first time one period from now) until the handle
    // is stopped.
    virtual Repeat every(int milliseconds, QObject* context, std::function<void()> call) = 0;

    // The application's scheduler, on Qt's timers.
    static Scheduler& system();
};

} // namespace brimvale
