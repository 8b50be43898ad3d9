/*
 * Checks the junk value types on their own, with no scan. Group raw values must round-trip exactly
 * and map to fixed headings and symbol names; clean actions compare and hash by kind plus
 * simulator identifier; items are identified by path alone while equality and hashing use every
 * field; a rule result's size is the sum of its items; scan options have fixed defaults.
 */
#include "host/junk/JunkGroup.h"
#include "host/junk/JunkItem.h"
#include "host/junk/JunkRuleResult.h"
#include "host/junk/JunkScanOptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unordered_set>

namespace ferrow {
namespace {

// Every group round-trips through its raw value and its id equals that raw value; parsing is
// exact, so different case, an empty string, trailing space or a heading all give no group.
TEST(JunkGroup, RawValuesAreTheCaseNamesAndNothingElse) {
    for (const JunkGroup group : allJunkGroups) {
        EXPECT_EQ(junkGroupFromRawValue(rawValue(group)), group) << rawValue(group);
        EXPECT_EQ(id(group), rawValue(group));
    }
    EXPECT_EQ(junkGroupFromRawValue("developer"), JunkGroup::developer);
    EXPECT_EQ(junkGroupFromRawValue("iPhone"), JunkGroup::iPhone);
    for (const char* text : {"Developer", "iphone", "", "system ", "AI tools"}) {
        EXPECT_EQ(junkGroupFromRawValue(text), std::nullopt) << text;
    }
}

TEST(JunkGroup, HeadingsAndSymbols) {
    struct Case {
        JunkGroup group;
        const char* title;
        const char* symbol;
    };
    // Each case pairs a group with its heading and symbol name.
    for (const Case& c : {Case{JunkGroup::ai, "AI tools", "sparkles"},
                          Case{JunkGroup::iPhone, "iPhone & iPad", "iphone"},
                          Case{JunkGroup::downloads, "Downloads", "arrow.down.circle"},
                          Case{JunkGroup::system, "System", "gearshape.2"}}) {
        EXPECT_EQ(title(c.group), c.title);
        EXPECT_EQ(symbol(c.group), c.symbol);
    }
}

// Equal actions must hash equally, and a simulator deletion compares its identifier as well as its
// kind.
TEST(CleanAction, EqualityAndHashFollowKindAndSimulator) {
    const std::hash<CleanAction> hash;
    EXPECT_EQ(CleanAction::trash(), CleanAction::trash());
    EXPECT_EQ(hash(CleanAction::trash()), hash(CleanAction::trash()));
    EXPECT_NE(CleanAction::trash(), CleanAction::deletePermanently());
    EXPECT_NE(CleanAction::adminDelete(), CleanAction::dockerPrune());

    const CleanAction first = CleanAction::deleteSimulator("A1B2");
    EXPECT_EQ(first, CleanAction::deleteSimulator("A1B2"));
    EXPECT_EQ(hash(first), hash(CleanAction::deleteSimulator("A1B2")));
    EXPECT_NE(first, CleanAction::deleteSimulator("C3D4"));
    EXPECT_EQ(first.kind(), CleanAction::Kind::deleteSimulator);
    EXPECT_EQ(first.udid(), "A1B2");
    // A simulator without an identifier is still not the plain Trash action.
    EXPECT_NE(CleanAction::deleteSimulator(""), CleanAction::trash());
}

JunkItem sampleItem() {
    return JunkItem{.url = "/home/u/Library/Caches/com.example",
                    .name = "Example",
                    .detail = "",
                    .size = 4096,
                    .safety = Safety::safe,
                    .ruleID = "user-caches",
                    .action = CleanAction::trash(),
                    .modified = std::nullopt};
}

// `id()` is the path alone, so it cannot tell items apart that equality does: a changed detail, a
// date one second later or a different simulator identifier each make a new value.
TEST(JunkItem, IdIsThePathWhileEqualityTakesEveryField) {
    const JunkItem plain = sampleItem();
    JunkItem inUse = plain;
    inUse.detail = "In use · ";
    EXPECT_NE(plain, inUse);
    EXPECT_EQ(plain.id(), inUse.id());
    EXPECT_EQ(plain.id(), "/home/u/Library/Caches/com.example");

    JunkItem dated = plain;
    dated.modified = std::chrono::system_clock::time_point{std::chrono::seconds{1'700'000'000}};
    EXPECT_NE(plain, dated);
    JunkItem datedLater = dated;
    datedLater.modified = *dated.modified + std::chrono::seconds{1};
    EXPECT_NE(dated, datedLater);

    JunkItem firstSimulator = plain;
    firstSimulator.action = CleanAction::deleteSimulator("1111");
    JunkItem secondSimulator = plain;
    secondSimulator.action = CleanAction::deleteSimulator("2222");
    EXPECT_NE(firstSimulator, secondSimulator);

    const std::unordered_set<JunkItem> set{plain, sampleItem(),   inUse,
                                           dated, firstSimulator, secondSimulator};
    // `plain` and a fresh `sampleItem()` are equal, so six inserted values leave five.
    EXPECT_EQ(set.size(), 5u);
}

TEST(JunkRuleResult, SizeSumsTheItemsAndIdIsTheRules) {
    // With no items the size is 0 and the id is taken from the rule.
    JunkRuleResult result{.rule = JunkRule{.id = "user-logs"}, .items = {}, .accessDenied = false};
    EXPECT_EQ(result.size(), 0);
    EXPECT_EQ(result.id(), "user-logs");

    JunkItem big = sampleItem();
    // Three billion exceeds a 32-bit int, so the sum must be 64-bit: 3,000,000,000 + 512 =
    // 3,000,000,512.
    big.size = 3'000'000'000;
    JunkItem small = sampleItem();
    small.url += "2";
    small.size = 512;
    result.items = {big, small};
    EXPECT_EQ(result.size(), 3'000'000'512);
}

// The default ages, 14 and 90 days, match the ones `catalogRule` builds the catalogue with, and
// system junk is included unless turned off.
TEST(JunkScanOptions, DefaultsAreFourteenAndNinetyDaysWithSystemJunk) {
    const JunkScanOptions options;
    EXPECT_EQ(options.installerAgeDays, 14);
    EXPECT_EQ(options.nodeModulesAgeDays, 90);
    EXPECT_TRUE(options.projectRoots.empty());
    EXPECT_TRUE(options.includeSystem);
    EXPECT_TRUE(options.exclusions.empty());
}

} // namespace
} // namespace ferrow
