/*
 * Measures Trash items in parallel, at most six at a time, and writes each size into a shared map
 * under a mutex.
 */
#include "host/trashbin/TrashSizes.h"

#include "core/ParallelFor.h"
#include "platform/trash/ItemSize.h"

#include <mutex>

namespace ferrow {
namespace {

constexpr std::size_t maxConcurrentMeasures = 6;

} // namespace

std::map<std::string, std::int64_t> trashItemSizes(const std::vector<std::string>& items,
                                                   std::stop_token stop) {
    // Pre-filling gives every item an entry, zero when stop came before it was measured; repeated
    // paths share one entry.
    std::map<std::string, std::int64_t> sizes;
    for (const std::string& item : items) {
        sizes[item] = 0;
    }
    std::mutex mutex;
    parallelFor(items.size(), maxConcurrentMeasures, stop, [&](std::size_t index) {
        const std::int64_t size = platform::allocatedSizeOf(items[index], stop);
        const std::lock_guard lock(mutex);
        sizes[items[index]] = size;
    });
    return sizes;
}

} // namespace ferrow
