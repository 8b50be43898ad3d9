#pragma once

#include <optional>
#include <stop_token>

namespace brimvale {

// The handle of a model's running (or last) task: a stop source per task. Starting a new task
// stops the one before; stopping keeps the handle, so the task counts as started until replaced.
class TaskSlot {
public:
    // Stops the current task, if any, and hands out the token of a new one.
    std::stop_token restart() {
        cancel();
        source_.emplace();
        return source_->get_token();
    }

    // Stops the current task without replacing it.
    void cancel() {
        if (source_) {
            source_->request_stop();
        }
    }

    bool hasTask() const { return source_.has_value(); }

    // The current task's token; a token that is never stopped when there is no task.
    std::stop_token token() const { return source_ ? source_->get_token() : std::stop_token{}; }

private:
    std::optional<std::stop_source> source_;
};

} // namespace brimvale
