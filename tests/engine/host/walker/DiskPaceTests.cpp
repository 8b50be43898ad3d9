#include "host/walker/DiskPace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace ferrow::walker {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// A run of reads fed to the pace in turn: `count` reads of `duration`, fetching or not.
struct Reads {
    int count;
    DiskPace::Duration duration;
    bool fetched;
};

bool judged(const std::vector<Reads>& pattern, int repeats = 1) {
    DiskPace pace;
    for (int round = 0; round < repeats; ++round) {
        for (const Reads& reads : pattern) {
            for (int i = 0; i < reads.count; ++i) {
                pace.add(reads.duration, reads.fetched);
            }
        }
    }
    return pace.diskIsTheLimit();
}

// Only a sustained run of fetches that are slow for the device, against the walk's own cached
// reads, makes the disk the limit; a few slow fetches, fast fetches, or reads slowed by busy
// processors (which fetch nothing) never do.
TEST(DiskPace, TakesTheDiskAsTheLimitOnlyForSustainedSlowFetches) {
    const microseconds cached{40};
    const struct {
        std::string name;
        std::vector<Reads> pattern;
        int repeats;
        bool limit;
    } cases[] = {
        {"a cold tree on a seeking disk",
         {{3, cached, false}, {1, milliseconds(9), true}},
         40,
         true},
        {"one file from the disk once",
         {{500, cached, false}, {1, milliseconds(30), true}, {500, cached, false}},
         1,
         false},
        {"three slow fetches in a warm walk",
         {{200, cached, false}, {3, milliseconds(12), true}, {200, cached, false}},
         1,
         false},
        {"fifteen slow fetches, too few to judge", {{15, milliseconds(12), true}}, 1, false},
        {"a fast disk that calls itself rotational",
         {{1, cached, false}, {1, microseconds(1500), true}},
         400,
         false},
        {"slow fetches but rare among the reads",
         {{20, cached, false}, {1, milliseconds(10), true}},
         40,
         false},
        {"busy processors: slow reads that fetch nothing",
         {{1, milliseconds(20), false}},
         400,
         false},
        {"fetches no slower than the walk's cached reads",
         {{1, milliseconds(8), false}, {1, milliseconds(10), true}},
         400,
         false},
        {"a cached start, then a cold part of the tree",
         {{1000, cached, false}, {100, milliseconds(8), true}},
         1,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(judged(c.pattern, c.repeats), c.limit) << c.name;
    }
}

// Once the disk was found to be the limit, a warm stretch of the tree does not take it back:
// the readers already started stay.
TEST(DiskPace, KeepsItsJudgementForTheWalk) {
    DiskPace pace;
    for (int i = 0; i < 40; ++i) {
        pace.add(milliseconds(9), true);
    }
    ASSERT_TRUE(pace.diskIsTheLimit());
    for (int i = 0; i < 10'000; ++i) {
        pace.add(microseconds(30), false);
    }
    EXPECT_TRUE(pace.diskIsTheLimit());
}

} // namespace
} // namespace ferrow::walker
