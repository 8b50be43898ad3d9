#include "models/kit/Pools.h"

#include <algorithm>

namespace brimvale::pools {
namespace {

// Allocated once and never deleted: running jobs are abandoned when the process ends, so nothing
// may wait for them on the way out.
QThreadPool* makePool(int threads) {
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    return pool;
}

} // namespace

QThreadPool& jobs() {
    static QThreadPool* const pool = makePool(std::max(8, 2 * QThread::idealThreadCount()));
    return *pool;
}

QThreadPool& utility() {
    static QThreadPool* const pool = makePool(2);
    return *pool;
}

QThreadPool& forPriority(Priority priority) {
    return priority == Priority::utility ? utility() : jobs();
}

int queuePriority(Priority priority) {
    switch (priority) {
    case Priority::utility:
        return 0;
    case Priority::normal:
        return 1;
    case Priority::userInitiated:
        return 2;
    }
    return 1;
}

} // namespace brimvale::pools
