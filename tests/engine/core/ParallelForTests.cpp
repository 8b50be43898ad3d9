/*
 * Checks that parallelFor calls its body once for each index below the count, on no more threads
 * than asked, and hands out no index once a stop is requested.
 */
#include "core/ParallelFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace ferrow {
namespace {

TEST(ParallelFor, RunsEachIndexOnceOnAtMostTheThreadsAsked) {
    const struct Case {
        std::size_t count;
        std::size_t threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 4}, {50, 0}};
    for (const Case& c : cases) {
        std::mutex mutex;
        std::vector<int> runs(c.count, 0);
        std::set<std::thread::id> threads;
        parallelFor(c.count, c.threads, std::stop_token(), [&](std::size_t index) {
            const std::lock_guard lock(mutex);
            ++runs[index];
            threads.insert(std::this_thread::get_id());
        });
        EXPECT_EQ(std::count(runs.begin(), runs.end(), 1), static_cast<long>(c.count))
            << c.count << " on " << c.threads;
        EXPECT_LE(threads.size(), std::max<std::size_t>(c.threads, 1));
    }
}

TEST(ParallelFor, AStopHandsOutNoFurtherIndex) {
    std::stop_source source;
    std::atomic<std::size_t> ran{0};
    parallelFor(10'000, 1, source.get_token(), [&](std::size_t index) {
        ++ran;
        if (index == 9) {
            source.request_stop();
        }
    });
    // One thread takes the indices in turn, so the stop at index 9 leaves exactly indices 0 to 9
    // run.
    EXPECT_EQ(ran.load(), 10U);
}

} // namespace
} // namespace ferrow
