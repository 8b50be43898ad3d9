#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stop_token>
#include <thread>
#include <vector>

namespace ferrow {

// Calls `body(index)` once for every index in [0, count), on at most `threads` threads with the
// calling thread among them. Indices are handed out in order, one at a time, so uneven items
// balance themselves; once `stop` is requested no further index is handed out (bodies already
// running finish). Returns when every body has returned.
template <typename Body>
void parallelFor(std::size_t count, std::size_t threads, std::stop_token stop, const Body& body) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < count && !stop.stop_requested(); index = next++) {
            body(index);
        }
    };
    const std::size_t helpers = std::min(std::max<std::size_t>(threads, 1), count) - (count > 0);
    std::vector<std::jthread> workers;
    workers.reserve(helpers);
    for (std::size_t i = 0; i < helpers; ++i) {
        workers.emplace_back(work);
    }
    work();
}

} // namespace ferrow
