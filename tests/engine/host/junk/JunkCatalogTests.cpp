/*
 * Tests that JunkCatalog::rules returns the fixed list of junk rules in scan order, each with its
 * documented title, group, safety, mode, paths, flags, minimum size and exclusions. rules takes
 * two day counts: the first goes into the two Downloads age rules and the second into the project
 * dependencies rule. The tests pass 14 and 90 unless the day counts are themselves under test.
 * Further checks cover the wording of the explanations, the group order the screen relies on, and
 * the single shared set of protected cache names that user-caches excludes.
 */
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

// Looks up a rule by id, and reports a missing id as a failure tagged with that id.
const JunkRule& ruleWithID(const std::vector<JunkRule>& rules, const std::string& id) {
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [&](const JunkRule& rule) { return rule.id == id; });
    EXPECT_NE(found, rules.end()) << id;
    return *found;
}

// Collects the ids of matching rules in catalogue order, so the ElementsAreArray checks also check
// order.
std::vector<std::string> idsWhere(const std::vector<JunkRule>& rules, auto predicate) {
    std::vector<std::string> ids;
    for (const JunkRule& rule : rules) {
        if (predicate(rule)) {
            ids.push_back(rule.id);
        }
    }
    return ids;
}

// Compares the fields that DayCountsChangeOnlyTheThreeAgeRules watches. A field left out here
// would change unnoticed there.
bool sameRule(const JunkRule& a, const JunkRule& b) {
    return a.id == b.id && a.title == b.title && a.explanation == b.explanation &&
           a.group == b.group && a.safety == b.safety && a.paths == b.paths && a.mode == b.mode &&
           a.needsFullDiskAccess == b.needsFullDiskAccess && a.needsAdmin == b.needsAdmin &&
           a.excluded == b.excluded && a.minimumItemSize == b.minimumItemSize;
}

// Exactly twenty-nine ids, in the order the scans run.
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
    // A predicate that accepts every rule lists all ids.
    EXPECT_THAT(idsWhere(rules, [](const JunkRule&) { return true; }), ElementsAreArray(expected));
}

// The catalogue as the product documents it: title, group, safety, mode and locations of each
// rule, in scan order.
struct DocumentedRule {
    const char* id;
    const char* title;
    JunkGroup group;
    Safety safety;
    // Only the kind is compared here. Mode parameters such as extensions and day counts are
    // checked in JunkCatalogDays.
    Kind mode;
    // Locations as the catalogue writes them: starting with ~/ for the home, or absolute. The list
    // is empty for modes that find their own targets.
    std::vector<std::string> paths;
};

// Expected locations of the ai-caches rule, in catalogue order. There are 23 entries, and the
// count is checked again in the paths test.
const std::vector<std::string> aiCachePaths{
    "~/.claude/shell-snapshots",
    "~/.claude/debug",
    "~/.claude/statsig",
    "~/.codex/log",
    "~/Library/Application Support/Claude/Cache",
    "~/Library/Application Support/Claude/Code Cache",
    "~/Library/Application Support/Claude/GPUCache",
    "~/Library/Logs/Claude",
    "~/Library/Application Support/Code/Cache",
    "~/Library/Application Support/Code/CachedData",
    "~/Library/Application Support/Code/CachedExtensionVSIXs",
    "~/Library/Application Support/Code/Code Cache",
    "~/Library/Application Support/Code/GPUCache",
    "~/Library/Application Support/Code/logs",
    "~/Library/Application Support/Cursor/Cache",
    "~/Library/Application Support/Cursor/CachedData",
    "~/Library/Application Support/Cursor/Code Cache",
    "~/Library/Application Support/Cursor/GPUCache",
    "~/Library/Application Support/Cursor/logs",
    "~/Library/Application Support/Windsurf/Cache",
    "~/Library/Application Support/Windsurf/CachedData",
    "~/Library/Application Support/Windsurf/Code Cache",
    "~/Library/Application Support/Windsurf/logs",
};

TEST(JunkCatalog, TitlesGroupsSafetyModesAndPathsAreTheDocumentedOnes) {
    using enum JunkGroup;
    const Safety safe = Safety::safe;
    const Safety review = Safety::review;
    const Safety careful = Safety::careful;
    // One entry per rule in scan order, so entry i must match rules[i].
    const std::vector<DocumentedRule> documented{
        {"xcode-derived",
         "Xcode DerivedData",
         developer,
         safe,
         Kind::contents,
         {"~/Library/Developer/Xcode/DerivedData"}},
        {"xcode-devicesupport",
         "Device support files",
         developer,
         safe,
         Kind::contents,
         {"~/Library/Developer/Xcode/iOS DeviceSupport",
          "~/Library/Developer/Xcode/watchOS DeviceSupport",
          "~/Library/Developer/Xcode/tvOS DeviceSupport",
          "~/Library/Developer/Xcode/visionOS DeviceSupport"}},
        {"xcode-simulators",
         "Unavailable simulators",
         developer,
         safe,
         Kind::unavailableSimulators,
         {}},
        {"xcode-sim-caches",
         "Simulator caches",
         developer,
         safe,
         Kind::contents,
         {"~/Library/Developer/CoreSimulator/Caches"}},
        {"xcode-previews",
         "SwiftUI preview data",
         developer,
         safe,
         Kind::whole,
         {"~/Library/Developer/Xcode/UserData/Previews"}},
        {"xcode-device-logs",
         "Device logs & docs cache",
         developer,
         safe,
         Kind::whole,
         {"~/Library/Developer/Xcode/iOS Device Logs",
          "~/Library/Developer/Xcode/DocumentationCache"}},
        {"xcode-archives",
         "Xcode Archives",
         developer,
         careful,
         Kind::contents,
         {"~/Library/Developer/Xcode/Archives"}},
        {"gradle",
         "Gradle caches",
         developer,
         safe,
         Kind::whole,
         {"~/.gradle/caches", "~/.android/cache"}},
        {"gradle-wrapper",
         "Gradle distributions",
         developer,
         review,
         Kind::contents,
         {"~/.gradle/wrapper/dists"}},
        {"pub-cache", "Dart & Flutter pub cache", developer, review, Kind::whole, {"~/.pub-cache"}},
        {"npm",
         "npm, pnpm & Yarn caches",
         developer,
         safe,
         Kind::whole,
         {"~/.npm/_cacache", "~/.npm/_npx", "~/Library/pnpm/store", "~/.yarn/berry/cache"}},
        {"cargo-go",
         "Cargo & Go module caches",
         developer,
         review,
         Kind::whole,
         {"~/.cargo/registry/cache", "~/go/pkg/mod/cache"}},
        {"cocoapods", "CocoaPods specs", developer, review, Kind::contents, {"~/.cocoapods/repos"}},
        {"project-deps",
         "Dependencies of old projects",
         developer,
         review,
         Kind::projectDependencies,
         {}},
        {"docker", "Docker", developer, review, Kind::docker, {}},
        {"ai-caches", "AI app & editor caches", ai, safe, Kind::whole, aiCachePaths},
        {"ai-vm",
         "Claude virtual machine image",
         ai,
         review,
         Kind::contents,
         {"~/Library/Application Support/Claude/vm_bundles"}},
        {"ai-models",
         "Downloaded AI models",
         ai,
         review,
         Kind::whole,
         {"~/.ollama/models", "~/.lmstudio/models", "~/.cache/lm-studio/models",
          "~/.cache/huggingface/hub", "~/.cache/whisper", "~/.cache/torch"}},
        {"user-caches", "App caches", caches, safe, Kind::contents, {"~/Library/Caches"}},
        {"cli-caches", "Command-line tool caches", caches, safe, Kind::contents, {"~/.cache"}},
        {"user-logs", "App logs & crash reports", logs, safe, Kind::contents, {"~/Library/Logs"}},
        {"ios-updates",
         "iOS & iPadOS update files",
         iPhone,
         safe,
         Kind::contents,
         {"~/Library/iTunes/iPhone Software Updates", "~/Library/iTunes/iPad Software Updates"}},
        {"ios-backups",
         "iPhone & iPad backups",
         iPhone,
         review,
         Kind::iPhoneBackups,
         {"~/Library/Application Support/MobileSync/Backup"}},
        {"mail-downloads",
         "Mail attachment copies",
         mail,
         safe,
         Kind::contents,
         {"~/Library/Containers/com.apple.mail/Data/Library/Mail Downloads"}},
        {"old-installers", "Old installers", downloads, safe, Kind::files, {"~/Downloads"}},
        {"old-archives", "Old archives", downloads, review, Kind::files, {"~/Downloads"}},
        {"trash", "Trash", trash, review, Kind::trash, {"~/.Trash"}},
        {"system-caches", "System caches", system, review, Kind::contents, {"/Library/Caches"}},
        {"system-logs",
         "System logs & reports",
         system,
         safe,
         Kind::contents,
         {"/Library/Logs/DiagnosticReports", "/Library/Logs/CrashReporter"}},
    };
    const auto rules = JunkCatalog::rules(14, 90);
    // Asserted first so the index loop below cannot read past either vector.
    ASSERT_EQ(rules.size(), documented.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const DocumentedRule& expected = documented[i];
        const JunkRule& rule = rules[i];
        // The index tags the id check and the id tags the rest, so a failure names the rule.
        EXPECT_EQ(rule.id, expected.id) << i;
        EXPECT_EQ(rule.title, expected.title) << expected.id;
        EXPECT_EQ(rule.group, expected.group) << expected.id;
        EXPECT_EQ(rule.safety, expected.safety) << expected.id;
        EXPECT_EQ(rule.mode.kind, expected.mode) << expected.id;
        EXPECT_EQ(rule.paths, expected.paths) << expected.id;
    }
}

TEST(JunkCatalog, GroupsFollowTheSectionOrder) {
    // The screen lists sections in group order and rules in catalogue order inside them, so the
    // catalogue never goes back to an earlier group.
    const auto rules = JunkCatalog::rules(14, 90);
    // Adjacent rules compare with <=, which relies on JunkGroup's declared order.
    for (std::size_t i = 1; i < rules.size(); ++i) {
        EXPECT_LE(rules[i - 1].group, rules[i].group) << rules[i].id;
    }
    // Only the last two rules are in the system group.
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.group == JunkGroup::system; }),
                ElementsAreArray({"system-caches", "system-logs"}));
}

TEST(JunkCatalog, FlagsAndSizesDifferFromTheDefaultsOnlyWhereTheTableSays) {
    const auto rules = JunkCatalog::rules(14, 90);
    // Exactly these three rules need Full Disk Access, and only the two system rules need an
    // administrator.
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.needsFullDiskAccess; }),
                ElementsAreArray({"ios-backups", "mail-downloads", "trash"}));
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.needsAdmin; }),
                ElementsAreArray({"system-caches", "system-logs"}));

    // Rules absent from this map must have the default minimum of 262144 bytes. The listed rules
    // use 1048576, 65536 or 0 instead.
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

    // user-caches excludes exactly the protected set. cli-caches scans ~/.cache and excludes the
    // four children of it that ai-models already covers.
    EXPECT_EQ(ruleWithID(rules, "user-caches").excluded, JunkCatalog::protectedCaches());
    EXPECT_EQ(ruleWithID(rules, "cli-caches").excluded,
              (std::set<std::string>{"huggingface", "whisper", "torch", "lm-studio"}));
    EXPECT_EQ(ruleWithID(rules, "system-caches").excluded,
              (std::set<std::string>{"com.apple.iconservices.store", "com.apple.amsd"}));
    // No other rule has exclusions.
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return !r.excluded.empty(); }),
                ElementsAreArray({"user-caches", "cli-caches", "system-caches"}));
}

TEST(JunkCatalog, PathsAreHomeRelativeOrAbsoluteAndOnlySelfLocatingModesHaveNone) {
    const auto rules = JunkCatalog::rules(14, 90);
    for (const JunkRule& rule : rules) {
        for (const std::string& path : rule.paths) {
            // Every path starts with ~/ or /, and none ends with a slash.
            EXPECT_TRUE(path.starts_with("~/") || path.starts_with("/")) << rule.id << ": " << path;
            EXPECT_FALSE(path.ends_with("/")) << rule.id << ": " << path;
        }
    }
    // Only the three modes that locate their own targets carry no paths. Any other rule without
    // paths would appear in this list.
    EXPECT_THAT(idsWhere(rules, [](const JunkRule& r) { return r.paths.empty(); }),
                ElementsAreArray({"xcode-simulators", "project-deps", "docker"}));
    EXPECT_EQ(ruleWithID(rules, "ai-caches").paths.size(), 23u);
    EXPECT_EQ(ruleWithID(rules, "ai-models").paths.size(), 6u);
}

TEST(JunkCatalog, ExplanationsAreWhole) {
    // The long texts are joined from several literals: a lost or doubled blank at a seam shows
    // here.
    for (const JunkRule& rule : JunkCatalog::rules(14, 90)) {
        // Each explanation is non-empty, has no doubled blank and no blank at either end, and ends
        // with a full stop.
        const std::string& text = rule.explanation;
        EXPECT_FALSE(text.empty()) << rule.id;
        EXPECT_EQ(text.find("  "), std::string::npos) << rule.id << ": " << text;
        EXPECT_FALSE(text.starts_with(" ") || text.ends_with(" ")) << rule.id;
        EXPECT_TRUE(text.ends_with(".")) << rule.id;
    }
    // One explanation compared in full, including the backticked command and the blank between its
    // two sentences.
    EXPECT_EQ(ruleWithID(JunkCatalog::rules(14, 90), "pub-cache").explanation,
              "Packages for every Flutter project. `flutter pub get` downloads them again.");
}

// One parameter set: the two day counts passed to rules and the text each must show in the
// explanations.
struct DayCounts {
    int installer;
    int project;
    // Written as literal text, so the conversion from number to text is itself checked.
    const char* installerText;
    const char* projectText;
};

class JunkCatalogDays : public ::testing::TestWithParam<DayCounts> {};

// The installer count appears in both Downloads rules, in their text and their mode. The project
// count appears in project-deps, in its text and in olderThanDays.
TEST_P(JunkCatalogDays, GoIntoTheThreeAgeRulesAsPlainDigits) {
    const DayCounts days = GetParam();
    const auto rules = JunkCatalog::rules(days.installer, days.project);

    const JunkRule& installers = ruleWithID(rules, "old-installers");
    EXPECT_EQ(installers.explanation,
              std::string("Disk images and installer packages in Downloads older than ") +
                  days.installerText + " days.");
    // Mode equality checks the extension list and the day count together.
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

// Covers the defaults, zero, negative counts and a seven-digit count. Each must appear as plain
// decimal digits, with a leading minus for negatives and no digit grouping, for example 1234567.
INSTANTIATE_TEST_SUITE_P(Counts, JunkCatalogDays,
                         ::testing::Values(DayCounts{14, 90, "14", "90"}, DayCounts{0, 0, "0", "0"},
                                           DayCounts{-3, -120, "-3", "-120"},
                                           DayCounts{1234567, 1000, "1234567", "1000"}));

// Changing both counts must alter exactly these three rules in the fields that sameRule compares.
// The list follows catalogue order.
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
    // protectedCaches returns a reference to one set, so the address is the same on every call.
    EXPECT_EQ(&names, &JunkCatalog::protectedCaches());
    EXPECT_TRUE(names.contains("com.tornwell.brimvale"));
    EXPECT_TRUE(names.contains("CloudKit"));
    // Names match exactly and case-sensitively, so CloudKit is protected and cloudkit is not.
    EXPECT_FALSE(names.contains("cloudkit"));
    EXPECT_FALSE(names.contains("com.apple.homekit"));
}

} // namespace
} // namespace ferrow
