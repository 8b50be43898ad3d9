#pragma once

#include "models/kit/Scheduler.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

namespace brimvale {

// A scheduler whose clock moves only when told: `advance` runs every call that falls due, in the
// order of their times (equal times in the order they were scheduled). For tests of waits and
// timers without sleeping.
class ManualScheduler final : public Scheduler {
public:
    ManualScheduler();

    void after(int milliseconds, QObject* context, std::function<void()> call) override;
    Repeat every(int milliseconds, QObject* context, std::function<void()> call) override;

    // Moves the clock forward, running what falls due on the way (calls scheduled by those calls
    // run too when they fall due within the same advance).
    void advance(std::int64_t milliseconds);

    // Milliseconds since the scheduler was made.
    std::int64_t now() const { return state_->now; }
    // Calls still to come (single calls not yet run, repeats not stopped).
    std::size_t pending() const;

private:
    struct Entry {
        std::uint64_t id = 0;
        std::int64_t due = 0;
        std::int64_t period = 0; // 0 for a single call
        QPointer<QObject> context;
        std::function<void()> call;
    };
    struct State {
        std::int64_t now = 0;
        std::uint64_t nextID = 0;
        std::vector<Entry> entries;
    };

    std::uint64_t add(std::int64_t due, std::int64_t period, QObject* context,
                      std::function<void()> call);

    std::shared_ptr<State> state_;
};

} // namespace brimvale
