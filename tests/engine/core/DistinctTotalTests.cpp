/*
 * Checks that DistinctTotal counts each file once when a path repeats or lies inside or around a
 * path already counted. Each add returns what it put into the total, and total must equal the sum
 * of those returns.
 */
#include "core/DistinctTotal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ferrow {
namespace {

TEST(DistinctTotal, CountsEachFileOnce) {
    using Items = std::vector<std::pair<std::string, std::int64_t>>;
    struct Case {
        std::string name;
        Items items;
        std::vector<std::int64_t> added; // what each item added, in order
    };
    // A folder added after its contents adds only what is not yet counted: cache 30 and data.db
    // 20, then the folder at 100, adds 100 - 50 = 50. A folder smaller than its counted contents
    // adds 0, and so does a negative size. "/h/cache-old" and "/h/cache2" are not inside
    // "/h/cache", so containment must end at a separator.
    const std::vector<Case> cases{
        {"different files", {{"/h/a.iso", 10}, {"/h/b.iso", 5}}, {10, 5}},
        {"one file found twice",
         {{"/h/Downloads/setup.iso", 10}, {"/h/Downloads/setup.iso", 10}},
         {10, 0}},
        {"a file inside a folder counted before",
         {{"/h/.var/app/org.x", 100}, {"/h/.var/app/org.x/cache", 30}},
         {100, 0}},
        {"a folder holding files counted before",
         {{"/h/.var/app/org.x/cache", 30},
          {"/h/.var/app/org.x/data.db", 20},
          {"/h/.var/app/org.x", 100}},
         {30, 20, 50}},
        {"a folder measured smaller than its counted contents",
         {{"/h/f/a", 30}, {"/h/f", 10}, {"/h/f/b", 5}},
         {30, 0, 0}},
        {"names that only begin alike",
         {{"/h/cache", 10},
          {"/h/cache-old", 5},
          {"/h/cache2", 7},
          {"/h/cache.d/x", 1},
          {"/h/cache/x", 3}},
         {10, 5, 7, 1, 0}},
        {"nested twice, outer first", {{"/h", 50}, {"/h/a", 20}, {"/h/a/b", 5}}, {50, 0, 0}},
        {"nested twice, inner first", {{"/h/a/b", 5}, {"/h/a", 20}, {"/h", 50}}, {5, 15, 30}},
        {"a size below zero", {{"/h/a", -4}, {"/h/b", 3}}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DistinctTotal total;
        std::vector<std::int64_t> added;
        std::int64_t sum = 0;
        for (const auto& [path, size] : c.items) {
            added.push_back(total.add(path, size));
            sum += added.back();
        }
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(total.total(), sum);
    }
}

} // namespace
} // namespace ferrow
