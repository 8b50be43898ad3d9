#pragma once

#include "models/kit/ThreadHandoff.h"

#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

#include <type_traits>
#include <utility>

namespace brimvale {

// How urgent a background job is. User-initiated jobs (scans the user is waiting for) go before
// jobs of default priority on the jobs pool; utility jobs (measuring the Trash) have a small pool
// of their own.
enum class Priority { utility, normal, userInitiated };

// The thread pools the application owns. Never the global pool: jobs block on the disk and on
// commands for minutes. The pools live until the process ends and are never waited for.
namespace pools {

// Scans, removals, emptying the Trash: about two threads per core, at least eight.
QThreadPool& jobs();
// The Trash summary: two threads.
QThreadPool& utility();

// The pool a job of that priority runs on.
QThreadPool& forPriority(Priority priority);
// The queue priority of a job on its pool.
int queuePriority(Priority priority);

} // namespace pools

// Runs `job` on `pool` (at `queuePriority` among the jobs waiting there) and gives its value as a
// future; the job takes no arguments and must not throw. The pool thread moves the job before it
// starts, ahead of the hand-off the thread sanitizer sees: a job captures shared handles such as
// stop tokens from variables that are not const, so that the move takes them rather than copying
// them (a copy touches the shared state).
template <typename Job> auto detached(QThreadPool& pool, int queuePriority, Job&& job) {
    auto handed = [job = std::forward<Job>(job)]() mutable {
        handoff::receive(handoff::toWorkers);
        if constexpr (std::is_void_v<std::invoke_result_t<Job&>>) {
            job();
            handoff::send(handoff::toGui);
        } else {
            auto value = job();
            handoff::send(handoff::toGui);
            return value;
        }
    };
    handoff::send(handoff::toWorkers);
    return QtConcurrent::task(std::move(handed))
        .onThreadPool(pool)
        .withPriority(queuePriority)
        .spawn();
}

// Runs `job` on the application's pool for `priority`.
template <typename Job> auto detached(Priority priority, Job&& job) {
    return detached(pools::forPriority(priority), pools::queuePriority(priority),
                    std::forward<Job>(job));
}

} // namespace brimvale
