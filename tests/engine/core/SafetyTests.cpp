/*
 * Checks small core types: the order and text forms of Safety, a ScanProgress with only a message,
 * and the overflow check in sum.
 */
#include "core/Safety.h"
#include "core/ScanProgress.h"
#include "core/Sum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace ferrow {
namespace {

TEST(Safety, OrdersByDeclaration) {
    std::vector<Safety> list{Safety::careful, Safety::safe, Safety::review};
    // std::sort uses the enum's own order, which follows declaration: safe, review, careful.
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, (std::vector<Safety>{Safety::safe, Safety::review, Safety::careful}));
    EXPECT_LT(Safety::review, Safety::careful);
    EXPECT_FALSE(Safety::careful < Safety::safe);
}

TEST(Safety, RawValuesAndTitlesRoundTripOnlyExactText) {
    for (const Safety safety : allSafetyCases) {
        EXPECT_EQ(safetyFromRawValue(rawValue(safety)), safety);
    }
    EXPECT_EQ(rawValue(Safety::review), "review");
    EXPECT_EQ(title(Safety::careful), "Careful");
    // Parsing is exact and case-sensitive: safetyFromRawValue gives nullopt for unknown text,
    // where decodeSafety throws DecodingError.
    EXPECT_EQ(safetyFromRawValue("Safe"), std::nullopt);
    EXPECT_EQ(safetyFromRawValue(""), std::nullopt);
    EXPECT_THROW(decodeSafety("Safe"), DecodingError);
    EXPECT_EQ(decodeSafety("safe"), Safety::safe);
}

TEST(ScanProgress, MessageOnlyIsIndeterminate) {
    const ScanProgress progress{.fraction = {}, .message = "Scanning"};
    EXPECT_FALSE(progress.fraction.has_value());
}

TEST(Sum, AddsKeysInOrder) {
    const std::vector<std::int64_t> empty;
    EXPECT_EQ(sum(empty, [](std::int64_t v) { return v; }), 0);
    const std::vector<std::int64_t> sizes{1, 2, 3};
    EXPECT_EQ(sum(sizes, [](std::int64_t v) { return v; }), 6);
}

TEST(SumDeathTest, OverflowIsFatal) {
    const std::vector<std::int64_t> sizes{INT64_MAX, 1};
    // sum aborts instead of wrapping, so INT64_MAX + 1 must end the process with a message
    // containing "overflow".
    EXPECT_DEATH(sum(sizes, [](std::int64_t v) { return v; }), "overflow");
}

} // namespace
} // namespace ferrow
