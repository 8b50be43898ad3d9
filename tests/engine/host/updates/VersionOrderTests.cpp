#include "host/updates/VersionOrder.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

namespace ferrow {
namespace {

int sign(int order) {
    return (order > 0) - (order < 0);
}

// Version texts as they come from feeds, Flatpak remotes and file names: an optional tag letter,
// a release of one to three numbers (some with leading zeros), then nothing, a pre-release in any
// of its spellings, or a build suffix; and a share of odd texts from the same pieces.
class VersionMaker {
public:
    explicit VersionMaker(unsigned seed) : random_(seed) {}

    std::string release() {
        std::string text = pick(prefixes);
        const std::size_t parts = 1 + below(3);
        for (std::size_t i = 0; i < parts; ++i) {
            text += (i > 0 ? "." : "") + pick(numbers);
        }
        return text;
    }

    // A pre-release of `stage` (an index into stageSpellings) numbered `number` (none when
    // negative), spelled any of the ways feeds write it.
    std::string preRelease(const std::string& release, std::size_t stage, int number) {
        std::string word = pick(stageSpellings[stage]);
        if (number < 0 && word.size() == 1) {
            word = stageSpellings[stage].back(); // a lone letter needs its number
        }
        if (below(2) == 0) {
            for (char& c : word) {
                c = static_cast<char>(c - 'a' + 'A');
            }
        }
        std::string text = release + pick(separators) + word;
        if (number >= 0) {
            text += (word.size() == 1 ? "" : pick(separators)) + std::to_string(number);
        }
        return text;
    }

    std::string any() {
        switch (below(4)) {
        case 0:
            return release();
        case 1:
            return preRelease(release(), below(stageSpellings.size()),
                              static_cast<int>(below(4)) - 1);
        case 2:
            return release() + pick(buildSuffixes);
        default: {
            std::string text;
            for (std::size_t n = below(6); n > 0; --n) {
                text += pick(oddPieces);
            }
            return text;
        }
        }
    }

    static constexpr std::size_t stages = 5;

private:
    using Words = std::vector<std::string>;
    inline static const Words prefixes{"", "", "", "v", "V"};
    inline static const Words numbers{"0", "1", "2", "9", "10", "01", "007", "2024"};
    inline static const Words separators{"", "-", ".", "_", "~"};
    // Lowest stage first.
    inline static const std::array<Words, stages> stageSpellings{{
        {"dev"},
        {"a", "alpha"},
        {"b", "beta"},
        {"pre", "preview"},
        {"rc"},
    }};
    inline static const Words buildSuffixes{"-1", "+build5", ".post", "a", "-2ubuntu1", "build3"};
    inline static const Words oddPieces{"1",  "0",    "10",  ".", "-", "_", "~", "+",  "a", "b",
                                        "rc", "beta", "dev", "v", "x", " ", "/", "00", ".."};

    std::size_t below(std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
    }
    const std::string& pick(const Words& words) { return words[below(words.size())]; }

    std::mt19937 random_;
};

// A total order over many versions: every pair ranks one way seen from both sides, equal versions
// rank alike against every third, and the order is transitive over every triple.
TEST(VersionOrderTest, IsATotalOrder) {
    VersionMaker maker(20240611);
    std::vector<std::string> versions;
    for (int i = 0; i < 160; ++i) {
        versions.push_back(maker.any());
    }
    const std::size_t count = versions.size();
    std::vector<int> order(count * count);
    for (std::size_t a = 0; a < count; ++a) {
        for (std::size_t b = 0; b < count; ++b) {
            order[a * count + b] = sign(compareVersions(versions[a], versions[b]));
        }
    }
    for (std::size_t a = 0; a < count; ++a) {
        ASSERT_EQ(order[a * count + a], 0) << versions[a];
        for (std::size_t b = 0; b < count; ++b) {
            ASSERT_EQ(order[a * count + b], -order[b * count + a])
                << "'" << versions[a] << "' against '" << versions[b] << "'";
            for (std::size_t c = 0; c < count; ++c) {
                const int ab = order[a * count + b];
                const int bc = order[b * count + c];
                if (ab > 0 || bc > 0) {
                    continue;
                }
                // a <= b <= c: a < c unless all three are equal.
                const int expected = ab == 0 && bc == 0 ? 0 : -1;
                ASSERT_EQ(order[a * count + c], expected)
                    << "'" << versions[a] << "' <= '" << versions[b] << "' <= '" << versions[c]
                    << "'";
            }
        }
    }
}

// Every pre-release comes before its release, that release's builds and later releases, and
// after every release below its own; whatever the spelling of its stage and number.
TEST(VersionOrderTest, PreReleaseComesBeforeItsRelease) {
    EXPECT_LT(compareVersions("1.2-beta", "1.2"), 0);
    EXPECT_GT(compareVersions("1.2", "1.2-beta"), 0);
    VersionMaker maker(7);
    std::vector<std::string> others;
    for (int i = 0; i < 40; ++i) {
        others.push_back(maker.release());
    }
    for (int i = 0; i < 400; ++i) {
        const std::string release = maker.release();
        const std::string pre = maker.preRelease(
            release, static_cast<std::size_t>(i) % VersionMaker::stages, i % 3 - 1);
        SCOPED_TRACE("'" + pre + "' of '" + release + "'");
        EXPECT_LT(compareVersions(pre, release), 0);
        EXPECT_GT(compareVersions(release, pre), 0);
        EXPECT_LT(compareVersions(pre, release + "-1"), 0);
        EXPECT_LT(compareVersions(pre, release + ".1"), 0);
        for (const std::string& other : others) {
            if (compareVersions(other, release) < 0) {
                EXPECT_LT(compareVersions(other, pre), 0) << other;
            }
        }
    }
}

// Pre-releases of one release rank by stage, then by number, however each is spelled.
TEST(VersionOrderTest, PreReleasesRankByStageThenNumber) {
    const std::vector<std::pair<std::string, std::string>> ordered{
        {"1.0b1", "1.0-beta.2"},     {"1.0-beta.2", "1.0beta3"}, {"1.0beta_9", "1.0-BETA-10"},
        {"1.0-rc", "1.0-rc.1"},      {"1.0dev7", "1.0a1"},       {"1.0-preview.4", "1.0rc1"},
        {"v2.0-beta.2", "v2.0-rc1"}, {"v2.0-rc1", "2.0"},
    };
    for (const auto& [lower, higher] : ordered) {
        EXPECT_LT(compareVersions(lower, higher), 0) << lower << " < " << higher;
        EXPECT_GT(compareVersions(higher, lower), 0) << higher << " > " << lower;
    }
    VersionMaker maker(99);
    for (int i = 0; i < 400; ++i) {
        const std::string release = maker.release();
        const auto stage = static_cast<std::size_t>(i) % VersionMaker::stages;
        const int number = i % 12;
        const std::string first = maker.preRelease(release, stage, number);
        const std::string sameNumber = maker.preRelease(release, stage, number);
        const std::string laterNumber = maker.preRelease(release, stage, number + 1 + i % 5);
        SCOPED_TRACE("'" + first + "', '" + sameNumber + "', '" + laterNumber + "'");
        EXPECT_EQ(compareVersions(first, sameNumber), 0);
        EXPECT_LT(compareVersions(first, laterNumber), 0);
        if (stage + 1 < VersionMaker::stages) {
            EXPECT_LT(compareVersions(laterNumber, maker.preRelease(release, stage + 1, 0)), 0);
        }
    }
}

} // namespace
} // namespace ferrow
