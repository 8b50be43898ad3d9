#pragma once

#include <QThreadPool>
#include <QtConcurrent/qtconcurrenttask.h>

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

// Runs `job` on the application's pool for `priority` and gives its value as a future; the job
// takes no arguments and must not throw.
template <typename Job> auto detached(Priority priority, Job&& job) {
    return QtConcurrent::task(std::forward<Job>(job))
        .onThreadPool(pools::forPriority(priority))
        .withPriority(pools::queuePriority(priority))
        .spawn();
}

} // namespace brimvale
