#include "host/junk/JunkCatalog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ferrow {
namespace {

using ::testing::ElementsAreArray;
using Kind = JunkRule::Mode::Kind;

const JunkRule& ruleWithID(const std::vector<JunkRule>& rules, const std::string& id) {
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [&](const JunkRule& rule) { return rule.id == id; });
    EXPECT_NE(found, rules.end()) << id;
    return *found;
}

std::vector<std::string> idsWhere(const std::vector<JunkRule>& rules, auto predicate) {
    std::vector<std::string> ids;
    for (const JunkRule& rule : rules) {
        if (predicate(rule)) {
            ids.push_back(rule.id);
        }
    }
    return ids;
}

bool sameRule(const JunkRule& a, const JunkRule& b) {
    return a.id == b.id && a.title == b.title && a.explanation == b.explanation &&
           a.group == b.group && a.safety == b.safety && a.paths == b.paths && a.mode == b.mode &&
           a.needsFullDiskAccess == b.needsFullDiskAccess && a.needsAdmin == b.needsAdmin &&
           a.excluded == b.excluded && a.minimumItemSize == b.minimumItemSize;
}

TEST(JunkCatalog, HoldsTheTwentyNineRulesInScanOrder) {
    const auto rules = JunkCatalog::rules(14, 90);
    const std::vector<std::string> expected{"xcode-derived",
                                            "xcode-devicesupport",
                                            "xcode-simulators",
                                            "xcode-sim-caches",
                                            "xcode-previews",
                                            "xcode-device-logs",
                                            "xcode-archives",
                                            "gradle",
                                            "gradle-wrapper",
                                            "pub-cache",
                                            "npm",
                                            "cargo-go",
                                            "cocoapods",
                                            "project-deps",
                                            "docker",
                                            "ai-caches",
                                            "ai-vm",
                                            "ai-models",
                                            "user-caches",
                                            "cli-caches",
                                            "user-logs",
                                            "ios-updates",
                                            "ios-backups",
                                            "mail-downloads",
                                            "old-installers",
                                            "old-archives",
                                            "trash",
                                            "system-caches",
                                            "system-logs"};
    EXPECT_THAT(idsWhere(rules, [](const JunkRule&) { return true; }), ElementsAreArray(expected));
}

TEST(JunkCatalog, GroupsFollowTheSectionOrder) {
    // The screen lists sections in group order and rules in catalogue order inside them, so the
    // catalogue never goes back to an earlier group.
    const auto rules = JunkCatalog::rules(14, 90);
    for (std::size_t i = 1; i < rules.size(); ++i) {
        EXPECT_LE(rules[i - 1].group, rules[i].group) << rules[i].id;
    }
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.group == JunkGroup::system; }),
                ElementsAreArray({"system-caches", "system-logs"}));
}

TEST(JunkCatalog, FlagsAndSizesDifferFromTheDefaultsOnlyWhereTheTableSays) {
    const auto rules = JunkCatalog::rules(14, 90);
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.needsFullDiskAccess; }),
                ElementsAreArray({"ios-backups", "mail-downloads", "trash"}));
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.needsAdmin; }),
                ElementsAreArray({"system-caches", "system-logs"}));

    const std::map<std::string, std::int64_t> minimumSizes{{"user-caches", 1'048'576},
                                                           {"cli-caches", 1'048'576},
                                                           {"user-logs", 65'536},
                                                           {"mail-downloads", 0},
                                                           {"old-installers", 0},
                                                           {"old-archives", 0},
                                                           {"trash", 0},
                                                           {"system-caches", 1'048'576},
                                                           {"system-logs", 0}};
    for (const JunkRule& rule : rules) {
        const auto special = minimumSizes.find(rule.id);
        EXPECT_EQ(rule.minimumItemSize, special == minimumSizes.end() ? 262'144 : special->second)
            << rule.id;
    }

    EXPECT_EQ(ruleWithID(rules, "user-caches").excluded, JunkCatalog::protectedCaches());
    EXPECT_EQ(ruleWithID(rules, "cli-caches").excluded,
              (std::set<std::string>{"huggingface", "whisper", "torch", "lm-studio"}));
    EXPECT_EQ(ruleWithID(rules, "system-caches").excluded,
              (std::set<std::string>{"com.apple.iconservices.store", "com.apple.amsd"}));
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return !r.excluded.empty(); }),
                ElementsAreArray({"user-caches", "cli-caches", "system-caches"}));
}

TEST(JunkCatalog, PathsAreHomeRelativeOrAbsoluteAndOnlySelfLocatingModesHaveNone) {
    const auto rules = JunkCatalog::rules(14, 90);
    for (const JunkRule& rule : rules) {
        for (const std::string& path : rule.paths) {
            EXPECT_TRUE(path.starts_with("~/") || path.starts_with("/")) << rule.id << ": " << path;
            EXPECT_FALSE(path.ends_with("/")) << rule.id << ": " << path;
        }
    }
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.paths.empty(); }),
                ElementsAreArray({"xcode-simulators", "project-deps", "docker"}));
    EXPECT_EQ(ruleWithID(rules, "ai-caches").paths.size(), 23u);
    EXPECT_EQ(ruleWithID(rules, "ai-models").paths.size(), 6u);
}

TEST(JunkCatalog, ExplanationsAreWhole) {
    // The long texts are joined from several literals: a lost or doubled blank at a seam shows
    // here.
    for (const JunkRule& rule : JunkCatalog::rules(14, 90)) {
        const std::string& text = rule.explanation;
        EXPECT_FALSE(text.empty()) << rule.id;
        EXPECT_EQ(text.find("  "), std::string::npos) << rule.id << ": " << text;
        EXPECT_FALSE(text.starts_with(" ") || text.ends_with(" ")) << rule.id;
        EXPECT_TRUE(text.ends_with(".")) << rule.id;
    }
    EXPECT_EQ(ruleWithID(JunkCatalog::rules(14, 90), "pub-cache").explanation,
              "Packages for every Flutter project. `flutter pub get` downloads them again.");
}

struct DayCounts {
    int installer;
    int project;
    const char* installerText;
    const char* projectText;
};

class JunkCatalogDays : public ::testing::TestWithParam<DayCounts> {};

TEST_P(JunkCatalogDays, GoIntoTheThreeAgeRulesAsPlainDigits) {
    const DayCounts days = GetParam();
    const auto rules = JunkCatalog::rules(days.installer, days.project);

    const JunkRule& installers = ruleWithID(rules, "old-installers");
    EXPECT_EQ(installers.explanation,
              std::string("Disk images and installer packages in Downloads older than ") +
                  days.installerText + " days.");
    EXPECT_EQ(installers.mode,
              JunkRule::Mode::files({"dmg", "pkg", "mpkg", "xip", "iso"}, days.installer));

    const JunkRule& archives = ruleWithID(rules, "old-archives");
    EXPECT_EQ(archives.explanation, std::string("Zip and app archives in Downloads older than ") +
                                        days.installerText + " days. Check you extracted them.");
    EXPECT_EQ(archives.mode,
              JunkRule::Mode::files({"zip", "rar", "7z", "ipa", "apk", "aab", "tar", "gz"},
                                    days.installer));

    const JunkRule& projects = ruleWithID(rules, "project-deps");
    EXPECT_EQ(projects.explanation,
              std::string("node_modules, CocoaPods Pods and Flutter/Dart build folders in "
                          "projects untouched for ") +
                  days.projectText +
                  " days. Get them back with npm install, pod install or flutter pub get.");
    EXPECT_EQ(projects.mode.kind, Kind::projectDependencies);
    EXPECT_EQ(projects.mode.olderThanDays, days.project);
}

INSTANTIATE_TEST_SUITE_P(Counts, JunkCatalogDays,
                         ::testing::Values(DayCounts{14, 90, "14", "90"}, DayCounts{0, 0, "0", "0"},
                                           DayCounts{-3, -120, "-3", "-120"},
                                           DayCounts{1234567, 1000, "1234567", "1000"}));

TEST(JunkCatalog, DayCountsChangeOnlyTheThreeAgeRules) {
    const auto first = JunkCatalog::rules(14, 90);
    const auto second = JunkCatalog::rules(30, 365);
    ASSERT_EQ(first.size(), second.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (!sameRule(first[i], second[i])) {
            changed.push_back(first[i].id);
        }
    }
    EXPECT_THAT(changed, ElementsAreArray({"project-deps", "old-installers", "old-archives"}));
}

TEST(JunkCatalog, ProtectedCachesAreTheSeventeenExactNamesSharedByEveryCall) {
    const auto& names = JunkCatalog::protectedCaches();
    EXPECT_EQ(names.size(), 17u);
    EXPECT_EQ(&names, &JunkCatalog::protectedCaches());
    EXPECT_TRUE(names.contains("com.tornwell.brimvale"));
    EXPECT_TRUE(names.contains("CloudKit"));
    EXPECT_FALSE(names.contains("cloudkit"));
    EXPECT_FALSE(names.contains("com.apple.homekit"));
}

} // namespace
} // namespace ferrow
