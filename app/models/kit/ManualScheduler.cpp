/*
 * Keeps a test clock in a shared State. add appends entries with rising ids, after and every set
 * due times from now, and advance repeatedly runs the earliest due entry, ties going to the lower
 * id. Because State is shared, a Repeat handle cancels through a weak pointer and does nothing
 * once the scheduler is gone. Entries whose context was destroyed are purged before each pick and
 * are not counted by pending.
 */
#include "models/kit/ManualScheduler.h"

#include <algorithm>

namespace brimvale {

ManualScheduler::ManualScheduler() : state_(std::make_shared<State>()) {}

std::uint64_t ManualScheduler::add(std::int64_t due, std::int64_t period, QObject* context,
                                   std::function<void()> call) {
    const std::uint64_t id = state_->nextID++;
    state_->entries.push_back(Entry{id, due, period, QPointer<QObject>(context), std::move(call)});
    return id;
}

void ManualScheduler::after(int milliseconds, QObject* context, std::function<void()> call) {
    // A negative delay clamps to 0, so the call is due now and runs even on advance(0).
    add(state_->now + std::max(0, milliseconds), 0, context, std::move(call));
}

Scheduler::Repeat ManualScheduler::every(int milliseconds, QObject* context,
                                         std::function<void()> call) {
    // A period of 0 would mark a single call, so every(0) repeats at now+1, now+2, and so on.
    const std::int64_t period = std::max(1, milliseconds);
    const std::uint64_t id = add(state_->now + period, period, context, std::move(call));
    return Repeat([weak = std::weak_ptr<State>(state_), id] {
        if (const auto state = weak.lock()) {
            std::erase_if(state->entries, [id](const Entry& entry) { return entry.id == id; });
        }
    });
}

void ManualScheduler::advance(std::int64_t milliseconds) {
    // A negative step clamps to 0, so the clock never goes back.
    const std::int64_t target = state_->now + std::max<std::int64_t>(0, milliseconds);
    for (;;) {
        // Entries whose context has gone are dropped without running.
        std::erase_if(state_->entries, [](const Entry& entry) { return entry.context.isNull(); });
        const auto next = std::min_element(state_->entries.begin(), state_->entries.end(),
                                           [](const Entry& a, const Entry& b) {
                                               return a.due != b.due ? a.due < b.due : a.id < b.id;
                                           });
        if (next == state_->entries.end() || next->due > target) {
            break;
        }
        // Running at due 30, a call that schedules after(10) gets due 40, which runs within this
        // advance when the target is at least 40.
        state_->now = next->due;
        // The call is copied first: erase invalidates next, and the call may add entries and
        // reallocate the vector.
        std::function<void()> call = next->call;
        if (next->period == 0) {
            state_->entries.erase(next);
        } else {
            // Due 5 with period 5 under advance(12): it runs at 5 and 10, then waits at 15.
            next->due += next->period;
        }
        call();
    }
    state_->now = target;
}

std::size_t ManualScheduler::pending() const {
    return static_cast<std::size_t>(
        std::count_if(state_->entries.begin(), state_->entries.end(),
                      [](const Entry& entry) { return !entry.context.isNull(); }));
}

} // namespace brimvale
