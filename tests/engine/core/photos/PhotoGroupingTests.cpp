/*
 * Checks the steps that group photos. timeWindows cuts dated photos into runs by the gap to the
 * previous photo, cluster chains feature prints whose distance stays within a threshold,
 * FeaturePrint::distance measures two prints, and similarGroup picks the photo a group keeps and
 * the reasons shown for it. Items are built at offsets from one base instant, and groups are
 * reduced to id lists so results compare as nested string lists.
 */
#include "core/photos/PhotoGrouping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ferrow {
namespace {

using std::chrono::system_clock;

// Builds an item whose creation date lies the given seconds after a fixed base instant; nullopt
// leaves it undated. The seconds pass through a double duration that is cast to the clock's own,
// so an offset like 182.5 keeps its fraction down to the clock's tick.
PhotoItem takenAt(std::string id, std::optional<double> seconds) {
    PhotoItem item;
    item.id = std::move(id);
    if (seconds) {
        item.creationDate = system_clock::time_point{} +
                            std::chrono::duration_cast<system_clock::duration>(
                                std::chrono::duration<double>(1'700'000'000.0 + *seconds));
    }
    return item;
}

// Keeps each group's ids in order and drops everything else about the items.
std::vector<std::vector<std::string>> ids(const std::vector<std::vector<PhotoItem>>& groups) {
    std::vector<std::vector<std::string>> out;
    for (const auto& group : groups) {
        out.emplace_back();
        for (const auto& item : group) {
            out.back().push_back(item.id);
        }
    }
    return out;
}

struct WindowCase {
    const char* name;
    std::vector<std::optional<double>> seconds; // photo i is called "p<i>"
    double window;
    std::vector<std::vector<std::string>> expected;
};

TEST(TimeWindows, CutsRunsByGapToThePreviousPhoto) {
    using V = std::vector<std::vector<std::string>>;
    // The gaps in the first case are 60, 90, 250 and 30: only the 250 s gap exceeds the window of
    // 90, and a gap equal to the window joins. An undated photo is skipped and the next gap is
    // taken from the last dated photo, so the step from 60 to 150 still joins. Runs of one photo
    // are not returned, so a lone photo between two windows vanishes.
    const std::vector<WindowCase> cases{
        {"two windows, gaps from the previous photo",
         {0, 60, 150, 400, 430},
         90,
         V{{"p0", "p1", "p2"}, {"p3", "p4"}}},
        {"undated photo changes nothing",
         {0, 60, std::nullopt, 150, 400, 430},
         90,
         V{{"p0", "p1", "p3"}, {"p4", "p5"}}},
        {"single photo", {0}, 90, V{}},
        {"no photos", {}, 90, V{}},
        {"all further apart than the window", {0, 91, 182.5}, 90, V{}},
        {"gap of exactly the window joins", {0, 90}, 90, V{{"p0", "p1"}}},
        {"same instant", {5, 5}, 0, V{{"p0", "p1"}}},
        {"undated only", {std::nullopt, std::nullopt}, 90, V{}},
        {"singleton between windows is dropped",
         {0, 10, 200, 400, 410},
         90,
         V{{"p0", "p1"}, {"p3", "p4"}}},
    };
    for (const auto& c : cases) {
        std::vector<PhotoItem> photos;
        for (std::size_t i = 0; i < c.seconds.size(); ++i) {
            photos.push_back(takenAt("p" + std::to_string(i), c.seconds[i]));
        }
        EXPECT_EQ(ids(timeWindows(photos, c.window)), c.expected) << c.name;
    }
}

// Every printed photo gets the same date, so only the print values differ between cases.
PrintedPhoto printed(std::string id, std::vector<float> values) {
    return PrintedPhoto{takenAt(std::move(id), 0), FeaturePrint{std::move(values)}};
}

struct ClusterCase {
    const char* name;
    std::vector<PrintedPhoto> prints;
    float threshold;
    std::vector<std::vector<std::string>> expected;
};

TEST(Cluster, ChainsSuccessivePrintsWithinTheThreshold) {
    using V = std::vector<std::vector<std::string>>;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One-component prints: A-B 0.40, B-C 0.44, A-C 0.84.
    const std::vector<ClusterCase> cases{
        {"chain joins although A-C is far",
         {printed("A", {0}), printed("B", {0.40F}), printed("C", {0.84F})},
         0.45F,
         V{{"A", "B", "C"}}},
        {"distance equal to the threshold joins",
         {printed("A", {0}), printed("B", {0.25F}), printed("C", {0.5F})},
         0.25F,
         V{{"A", "B", "C"}}},
        {"distance above the threshold starts a singleton",
         {printed("A", {0}), printed("B", {0.40F}), printed("C", {0.86F})},
         0.45F,
         V{{"A", "B"}, {"C"}}},
        {"NaN distance splits",
         {printed("A", {0}), printed("B", {nan}), printed("C", {nan})},
         0.45F,
         V{{"A"}, {"B"}, {"C"}}},
        {"distance that cannot be computed splits",
         {printed("A", {0}), printed("B", {0, 0}), printed("C", {0.1F, 0})},
         0.45F,
         V{{"A"}, {"B", "C"}}},
        {"threshold at the largest float joins incomparable prints",
         {printed("A", {0}), printed("B", {0, 0})},
         std::numeric_limits<float>::max(),
         V{{"A", "B"}}},
        {"NaN threshold splits everything",
         {printed("A", {0}), printed("B", {0})},
         nan,
         V{{"A"}, {"B"}}},
        {"compared with the predecessor only",
         {printed("A", {0}), printed("B", {1}), printed("C", {0})},
         0.45F,
         V{{"A"}, {"B"}, {"C"}}},
        {"empty list", {}, 0.45F, V{}},
    };
    // Each print is measured against the one just before it, not against the cluster's first. At
    // or below the threshold it joins; above it, it starts a new cluster, and clusters of one are
    // kept. A NaN distance or a NaN threshold splits. A distance that cannot be computed, as
    // between prints of unequal length, splits at 0.45 but joins at a threshold of the largest
    // float.
    for (const auto& c : cases) {
        EXPECT_EQ(ids(cluster(c.prints, c.threshold)), c.expected) << c.name;
    }
}

// From (0,0,0) to (1,2,2) the squared differences sum to 1 + 4 + 4 = 9, whose root is 3. Unequal
// lengths, and even two empty prints, give nullopt, while a NaN component gives a NaN value rather
// than nullopt.
TEST(FeaturePrint, DistanceIsEuclideanAndNeedsEqualLengths) {
    const FeaturePrint a{{0, 0, 0}};
    const FeaturePrint b{{1, 2, 2}};
    EXPECT_FLOAT_EQ(*a.distance(b), 3.0F);
    EXPECT_FLOAT_EQ(*b.distance(a), 3.0F);
    EXPECT_EQ(*a.distance(a), 0.0F);
    EXPECT_EQ(a.distance(FeaturePrint{{0, 0}}), std::nullopt);
    EXPECT_EQ(FeaturePrint{}.distance(FeaturePrint{}), std::nullopt);
    EXPECT_TRUE(std::isnan(*a.distance(FeaturePrint{{0, std::nanf(""), 0}})));
}

struct KeptCase {
    const char* name;
    std::vector<std::optional<float>> scores; // item i is called "i<i>"
    std::string expectedBest;
    std::vector<std::string> expectedReasons;
};

TEST(SimilarGroup, KeepsTheFirstBestScoredItem) {
    // The highest score is kept and the first wins a tie. An item without a score counts as -1, so
    // it loses to -0.9 but beats -1.5, and placed first it ties -1.0 and stays. "Score" with two
    // decimals follows only when the kept item has a score: -0.125 prints as -0.12.
    const std::vector<KeptCase> cases{
        {"first of the equal best",
         {0.1F, 0.3F, 0.3F},
         "i1",
         {"Best aesthetics score", "Score 0.30"}},
        {"no scores keeps the first",
         {std::nullopt, std::nullopt},
         "i0",
         {"Best aesthetics score"}},
        {"score of 0.5", {0.5F, std::nullopt}, "i0", {"Best aesthetics score", "Score 0.50"}},
        {"negative score, rounded as the format does",
         {-0.9F, -0.125F},
         "i1",
         {"Best aesthetics score", "Score -0.12"}},
        {"missing score counts -1", {-1.5F, std::nullopt}, "i1", {"Best aesthetics score"}},
        {"missing score ties with -1", {std::nullopt, -1.0F}, "i0", {"Best aesthetics score"}},
        {"best last", {-0.2F, 0.0F, 0.75F}, "i2", {"Best aesthetics score", "Score 0.75"}},
    };
    for (const auto& c : cases) {
        std::vector<PhotoItem> items;
        std::unordered_map<std::string, float> scores;
        for (std::size_t i = 0; i < c.scores.size(); ++i) {
            items.push_back(takenAt("i" + std::to_string(i), double(i)));
            if (c.scores[i]) {
                scores["i" + std::to_string(i)] = *c.scores[i];
            }
        }
        const PhotoGroup group = similarGroup(items, scores);
        EXPECT_EQ(group.bestID, c.expectedBest) << c.name;
        // The group's id is "sim-" followed by the kept item's id, and the group holds every item
        // in input order.
        EXPECT_EQ(group.id, "sim-" + c.expectedBest) << c.name;
        EXPECT_EQ(group.kind, PhotoGroup::Kind::similar) << c.name;
        EXPECT_EQ(group.items, items) << c.name;
        EXPECT_EQ(group.reasons, c.expectedReasons) << c.name;
    }
}

TEST(SimilarGroup, ScoresWithinTheNoiseLeaveTheChoiceToPixelsThenBytes) {
    struct Candidate {
        std::optional<float> score;
        int width;
        std::int64_t bytes;
    };
    // With a noise of 0.1, scores closer than that count as equal, and the larger pixel count
    // decides, then the larger file. So 0.55 against 0.50 keeps the 4032-wide shot whichever comes
    // first, and a same-size recompressed copy loses to the 3'000'000-byte file. At 0.30 against
    // 0.41 the gap of 0.11 passes the noise, so the higher score wins even at one byte.
    const struct {
        const char* name;
        std::vector<Candidate> items; // item i is called "i<i>"
        std::string expectedBest;
    } cases[] = {
        {"a half-size copy scoring a little higher",
         {{0.50F, 4032, 3'000'000}, {0.55F, 2016, 800'000}},
         "i0"},
        {"the original after its copy", {{0.55F, 2016, 800'000}, {0.50F, 4032, 3'000'000}}, "i1"},
        {"a recompressed copy of the same size",
         {{0.52F, 4032, 900'000}, {0.50F, 4032, 3'000'000}},
         "i1"},
        {"a clearly sharper smaller shot",
         {{0.20F, 4032, 3'000'000}, {0.60F, 2016, 800'000}},
         "i1"},
        {"just beyond the noise", {{0.30F, 4032, 3'000'000}, {0.41F, 2016, 1}}, "i1"},
        {"equal in every way keeps the first", {{0.5F, 4032, 10}, {0.5F, 4032, 10}}, "i0"},
        {"no scores: the most pixels", {{std::nullopt, 2016, 10}, {std::nullopt, 4032, 10}}, "i1"},
    };
    for (const auto& c : cases) {
        std::vector<PhotoItem> items;
        std::unordered_map<std::string, float> scores;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            PhotoItem item = takenAt("i" + std::to_string(i), double(i));
            item.pixelWidth = c.items[i].width;
            // Height is three quarters of the width, so the widths alone set the pixel counts:
            // 4032 wide is 4032 × 3024.
            item.pixelHeight = c.items[i].width * 3 / 4;
            item.size = c.items[i].bytes;
            items.push_back(item);
            if (c.items[i].score) {
                scores[item.id] = *c.items[i].score;
            }
        }
        EXPECT_EQ(similarGroup(items, scores, 0.1F).bestID, c.expectedBest) << c.name;
    }
}

TEST(SimilarGroup, AtOnePixelSizeTheLessCompressedJpegIsKept) {
    struct Candidate {
        float score;
        int width;
        std::optional<int> quality;
        std::int64_t bytes;
    };
    // At equal pixel sizes with a JPEG quality on each item, the highest quality is kept ahead of
    // any score, and the first reason reads "Least compressed". Equal qualities, another pixel
    // size or an item without a quality leave the choice to the score.
    const struct {
        const char* name;
        std::vector<Candidate> items; // item i is called "i<i>"
        std::string expectedBest;
        std::string expectedReason;
    } cases[] = {
        {"a quality-30 re-save scoring far higher comes first",
         {{0.60F, 4032, 30, 600'000}, {0.20F, 4032, 92, 3'000'000}},
         "i1",
         "Least compressed"},
        {"the original first",
         {{0.20F, 4032, 92, 3'000'000}, {0.60F, 4032, 30, 600'000}},
         "i0",
         "Least compressed"},
        {"equal qualities leave it to the score",
         {{0.20F, 4032, 92, 3'000'000}, {0.60F, 4032, 92, 2'000'000}},
         "i1",
         "Best aesthetics score"},
        {"another pixel size leaves it to the score",
         {{0.20F, 4032, 92, 3'000'000}, {0.60F, 2016, 30, 400'000}},
         "i1",
         "Best aesthetics score"},
        {"a file without quality leaves it to the score",
         {{0.20F, 4032, std::nullopt, 3'000'000}, {0.60F, 4032, 30, 600'000}},
         "i1",
         "Best aesthetics score"},
        {"the original between two re-saves",
         {{0.60F, 4032, 40, 700'000}, {0.25F, 4032, 95, 3'500'000}, {0.70F, 4032, 30, 500'000}},
         "i1",
         "Least compressed"},
    };
    for (const auto& c : cases) {
        std::vector<PhotoItem> items;
        std::unordered_map<std::string, float> scores;
        for (std::size_t i = 0; i < c.items.size(); ++i) {
            PhotoItem item = takenAt("i" + std::to_string(i), double(i));
            item.pixelWidth = c.items[i].width;
            item.pixelHeight = c.items[i].width * 3 / 4;
            item.jpegQuality = c.items[i].quality;
            item.size = c.items[i].bytes;
            items.push_back(item);
            scores[item.id] = c.items[i].score;
        }
        const PhotoGroup group = similarGroup(items, scores, 0.1F);
        EXPECT_EQ(group.bestID, c.expectedBest) << c.name;
        // ASSERT ends this case before front() would read an empty list.
        ASSERT_FALSE(group.reasons.empty()) << c.name;
        EXPECT_EQ(group.reasons.front(), c.expectedReason) << c.name;
    }
}

} // namespace
} // namespace ferrow
