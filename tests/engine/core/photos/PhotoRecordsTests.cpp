/*
 * Checks the plain photo records: a group's reclaimable bytes, the text form of a group's kind,
 * equality and hashing of items and groups, how a scan result sums and splits its groups, and the
 * scan options' defaults. Two helpers build items with only an id and a size, and groups with a
 * chosen kept item, so each test sets only the fields it measures.
 */
#include "core/photos/PhotoGroup.h"
#include "core/photos/PhotoScanOptions.h"
#include "core/photos/PhotoScanResult.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace ferrow {
namespace {

// Every field but id and size keeps its default, so two items built with the same arguments
// compare equal, which the equality test relies on.
PhotoItem sized(std::string id, std::int64_t size) {
    PhotoItem item;
    item.id = std::move(id);
    item.size = size;
    return item;
}

// The group id is derived from the kept id (bestID "a" gives "sim-a"), so two groups built from
// the same arguments are equal.
PhotoGroup groupOf(std::vector<PhotoItem> items, std::string bestID,
                   PhotoGroup::Kind kind = PhotoGroup::Kind::similar) {
    PhotoGroup group;
    group.id = "sim-" + bestID;
    group.kind = kind;
    group.items = std::move(items);
    group.bestID = std::move(bestID);
    return group;
}

struct ReclaimableCase {
    const char* name;
    std::vector<PhotoItem> items;
    std::string bestID;
    std::int64_t expected;
};

TEST(PhotoGroup, ReclaimableCountsEveryItemButTheKeptOne) {
    const std::vector<PhotoItem> three{sized("a", 10), sized("b", 20), sized("c", 30)};
    // Items a, b and c weigh 10, 20 and 30. Keeping c leaves 10+20 = 30, keeping a leaves 20+30 =
    // 50, and a kept id that matches no item leaves all 60. When every item carries the kept id,
    // all are excluded, giving 0.
    const std::vector<ReclaimableCase> cases{
        {"largest kept", three, "c", 30},
        {"smallest kept", three, "a", 50},
        {"kept id matches none", three, "x", 60},
        {"kept id shared by all", {sized("a", 10), sized("a", 20)}, "a", 0},
        {"no items", {}, "a", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupOf(c.items, c.bestID).reclaimable(), c.expected) << c.name;
    }
}

TEST(PhotoGroup, KindRawValuesRoundTripOnlyExactText) {
    EXPECT_EQ(photoGroupKindFromRawValue("similar"), PhotoGroup::Kind::similar);
    EXPECT_EQ(photoGroupKindFromRawValue("duplicate"), PhotoGroup::Kind::duplicate);
    EXPECT_EQ(rawValue(PhotoGroup::Kind::duplicate), "duplicate");
    // Matching is exact: a different letter case, a prefix, an extra letter or the empty string
    // yields no kind.
    for (const char* bad : {"Similar", "dup-", "", "duplicates"}) {
        EXPECT_EQ(photoGroupKindFromRawValue(bad), std::nullopt) << bad;
    }
}

TEST(PhotoGroup, EqualityAndHashCoverEveryField) {
    PhotoItem plain = sized("a", 10);
    // A copy that differs only in the favourite flag must compare unequal, so that flag takes part
    // in equality.
    PhotoItem favourite = plain;
    favourite.isFavorite = true;
    EXPECT_NE(plain, favourite);
    EXPECT_EQ(plain, sized("a", 10));
    EXPECT_EQ(std::hash<PhotoItem>{}(plain), std::hash<PhotoItem>{}(sized("a", 10)));

    const PhotoGroup one = groupOf({plain, sized("b", 5)}, "a");
    PhotoGroup other = one;
    // This group differs from one only in reasons, so reasons must count in both equality and
    // hashing.
    other.reasons = {"Best aesthetics score"};
    EXPECT_NE(one, other);
    EXPECT_EQ(one, groupOf({plain, sized("b", 5)}, "a"));

    // one is given twice, so a hash set built from three elements keeps two.
    const std::unordered_set<PhotoGroup> set{one, other, one};
    EXPECT_EQ(set.size(), 2U);
}

TEST(PhotoScanResult, EmptyResultReclaimsNothing) {
    const PhotoScanResult empty;
    EXPECT_EQ(empty.reclaimable(), 0);
    EXPECT_TRUE(empty.duplicateGroups().empty());
    EXPECT_TRUE(empty.similarGroups().empty());
    EXPECT_EQ(empty.totalCount, 0);
    EXPECT_EQ(empty.totalBytes, 0);
}

TEST(PhotoScanResult, ReclaimableAddsGroupsScreenshotsVideosAndBlurry) {
    PhotoScanResult result;
    result.groups = {groupOf({sized("a", 10), sized("b", 20), sized("c", 30)}, "c")};
    result.screenshots = {sized("s", 5)};
    result.largeVideos = {sized("v", 300'000'000)};
    result.blurry = {sized("z", 7)};
    // The group gives 10+20 = 30 with c kept; adding 5, 300,000,000 and 7 gives 300,000,042, so
    // screenshots, large videos and blurry items are counted in full.
    EXPECT_EQ(result.reclaimable(), 300'000'042);
}

TEST(PhotoScanResult, GroupsSplitByKindKeepingOrder) {
    PhotoScanResult result;
    result.groups = {groupOf({sized("a", 1)}, "a", PhotoGroup::Kind::similar),
                     groupOf({sized("b", 1)}, "b", PhotoGroup::Kind::duplicate),
                     groupOf({sized("c", 1)}, "c", PhotoGroup::Kind::similar)};
    // Both filters keep the order of result.groups, so the similar groups come out as a then c.
    const auto similar = result.similarGroups();
    ASSERT_EQ(similar.size(), 2U);
    EXPECT_EQ(similar[0].bestID, "a");
    EXPECT_EQ(similar[1].bestID, "c");
    ASSERT_EQ(result.duplicateGroups().size(), 1U);
    EXPECT_EQ(result.duplicateGroups()[0].bestID, "b");
}

TEST(PhotoScanResultDeathTest, OverflowingSumIsFatal) {
    PhotoScanResult result;
    result.screenshots = {sized("a", INT64_MAX)};
    result.blurry = {sized("b", 1)};
    // INT64_MAX plus 1 does not fit a signed 64-bit sum; the sum must end the process with a
    // message holding "overflow" rather than wrap.
    EXPECT_DEATH(result.reclaimable(), "overflow");
}

TEST(PhotoScanOptions, DefaultsAreExact) {
    const PhotoScanOptions options;
    EXPECT_EQ(options.burstWindow, 90.0);
    EXPECT_EQ(options.largeVideoBytes, 209'715'200);
    // The fields must be float, not double, for the exact comparisons with 0.45F and -0.35F to
    // hold without rounding.
    static_assert(std::is_same_v<decltype(options.similarDistance), float>);
    static_assert(std::is_same_v<decltype(options.blurryScore), float>);
    EXPECT_EQ(options.similarDistance, 0.45F);
    EXPECT_EQ(options.blurryScore, -0.35F);
    EXPECT_TRUE(options.detectBlurry);
}

} // namespace
} // namespace ferrow
