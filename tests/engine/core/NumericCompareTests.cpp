/*
 * Checks compareNumeric, which returns -1, 0 or 1 and compares runs of digits by value rather than
 * by character.
 */
#include "core/NumericCompare.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

TEST(NumericCompare, DigitRunsCompareByValue) {
    struct Case {
        const char* left;
        const char* right;
        int expected;
    };
    // Leading zeros drop out ("007" equals "7"), "B" sorts before "a", and digit runs too long for
    // any integer still compare by value.
    const Case cases[] = {
        {"17.9", "17.10", -1},
        {"17.10", "17.9", 1},
        {"1.2.3", "1.2.3", 0},
        {"file9", "file10", -1},
        {"iPhone14,2 17.0 (21A329)", "iPhone14,2 17.1 (21B74)", -1},
        {"2.0", "2.0.1", -1},
        {"007", "7", 0},
        {"a", "b", -1},
        {"B", "a", -1},
        {"", "", 0},
        {"", "1", -1},
        {"99999999999999999999999", "100000000000000000000000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compareNumeric(c.left, c.right), c.expected) << c.left << " vs " << c.right;
    }
}

} // namespace
} // namespace ferrow
