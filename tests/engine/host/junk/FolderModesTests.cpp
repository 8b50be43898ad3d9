/*
 * Tests the folder-based scan modes of JunkScanner and the device support post-pass. children
 * lists a folder, contents turns each child of a rule's folders into an item, and whole turns each
 * rule path into one item. keepNewestDeviceSupport marks the newest device support folder of each
 * device for review. Rules come from folderRule or from the catalogue, files are written with
 * chosen sizes, and sizes are checked against allocated bytes rather than written bytes. Results
 * are compared by sorted names or by single items.
 */
#include "host/junk/FolderModes.h"

#include "JunkFixture.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ferrow {
namespace {

using namespace testsupport;

// Sorted so comparisons do not depend on the order in which the scanner returns items.
std::vector<std::string> names(const JunkRuleResult& result) {
    std::vector<std::string> out;
    for (const auto& item : result.items) {
        out.push_back(item.name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Returns a pointer into result, which is valid only while result lives, or nullptr when no item
// has that name.
const JunkItem* itemNamed(const JunkRuleResult& result, const std::string& name) {
    for (const auto& item : result.items) {
        if (item.name == name) {
            return &item;
        }
    }
    return nullptr;
}

// A contents-mode rule over the given paths. minimumItemSize defaults to 1, so any non-empty child
// counts.
JunkRule folderRule(std::vector<std::string> paths, std::int64_t minimum = 1) {
    return JunkRule{.id = "test-rule",
                    .title = "Test",
                    .paths = std::move(paths),
                    .mode = JunkRule::Mode::contents(),
                    .minimumItemSize = minimum};
}

// Dot files are listed, except .DS_Store and .localized. A missing path or a regular file gives
// nullopt rather than an empty list.
TEST(JunkChildren, ListsHiddenEntriesButNotFinderFiles) {
    TempDir dir;
    writeFile(dir / ".DS_Store", "x");
    writeFile(dir / ".localized", "x");
    writeFile(dir / ".hidden", "x");
    writeFile(dir / "visible", "x");
    // Entries are full paths, not bare names.
    auto entries = JunkScanner::children(dir.path());
    ASSERT_TRUE(entries.has_value());
    std::sort(entries->begin(), entries->end());
    EXPECT_EQ(*entries, (std::vector<std::string>{dir / ".hidden", dir / "visible"}));
    EXPECT_FALSE(JunkScanner::children(dir / "missing").has_value());
    EXPECT_FALSE(JunkScanner::children(dir / "visible").has_value());
}

// accessDenied is set only when some path could not be listed and no item was found across all
// paths. A missing folder, or one holding only Finder files, is not a refusal.
TEST(ContentsMode, RefusalOnlyWhenNothingWasFound) {
    TempDir dir;
    writeFile(dir / "only-finder/.DS_Store", "x");
    writeFile(dir / "only-finder/.localized", "x");
    writeFile(dir / "not-a-folder", "x"); // exists but cannot be listed
    writeFileOfSize(dir / "full/cache.bin", 10'000);
    makeDirs(dir / "empty");

    struct Case {
        const char* title;
        std::vector<std::string> paths;
        std::size_t items;
        bool refused;
    };
    const Case cases[] = {
        {"finder files only", {dir / "only-finder"}, 0, false},
        {"missing folder", {dir / "missing"}, 0, false},
        {"unlistable and full", {dir / "not-a-folder", dir / "full"}, 1, false},
        {"unlistable and empty", {dir / "not-a-folder", dir / "empty"}, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto result = JunkScanner::contents(folderRule(c.paths));
        EXPECT_EQ(result.items.size(), c.items);
        EXPECT_EQ(result.accessDenied, c.refused);
    }
}

// An item whose size equals the minimum is kept, and one byte more drops it. A minimum of 0 acts
// as 1, so the empty file is still left out.
TEST(ContentsMode, MinimumSizeIsInclusiveAndNeverBelowOneByte) {
    TempDir dir;
    writeFileOfSize(dir / "f/block.bin", 8192);
    writeFile(dir / "f/empty.bin", "");
    // The allocated size, which is what the scanner compares with the minimum, not the 8192 bytes
    // written.
    const std::int64_t size = allocatedBytes(dir / "f/block.bin");
    EXPECT_EQ(names(JunkScanner::contents(folderRule({dir / "f"}, size))),
              (std::vector<std::string>{"block.bin"}));
    EXPECT_TRUE(JunkScanner::contents(folderRule({dir / "f"}, size + 1)).items.empty());
    EXPECT_EQ(names(JunkScanner::contents(folderRule({dir / "f"}, 0))),
              (std::vector<std::string>{"block.bin"}));
}

// An excluded child name is skipped. The rule's safety and id are copied onto the item, and
// needsAdmin turns the action into adminDelete. The detail is the parent folder, and modified is
// the child's own time.
TEST(ContentsMode, ItemFieldsExclusionsAndAdministratorAction) {
    TempDir dir;
    writeFileOfSize(dir / "logs/app/a.log", 20'000);
    writeFileOfSize(dir / "logs/skip-me/b.log", 20'000);
    const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1'650'000'000));
    setTimes(dir / "logs/app", when);
    JunkRule rule = folderRule({dir / "logs"});
    rule.excluded = {"skip-me"};
    rule.safety = Safety::careful;
    rule.needsAdmin = true;
    const auto result = JunkScanner::contents(rule);
    ASSERT_EQ(result.items.size(), 1u);
    const JunkItem& item = result.items.front();
    EXPECT_EQ(item.url, dir / "logs/app");
    EXPECT_EQ(item.name, "app");
    // Outside the home, the detail is the full parent path with no ~.
    EXPECT_EQ(item.detail, dir / "logs");
    EXPECT_EQ(item.size, allocatedBytes(dir / "logs/app/a.log"));
    EXPECT_EQ(item.safety, Safety::careful);
    EXPECT_EQ(item.ruleID, "test-rule");
    EXPECT_EQ(item.action, CleanAction::adminDelete());
    EXPECT_EQ(item.modified, when);
}

// Under the user-caches rule, a cache folder named by a bundle identifier shows the application's
// name, and com.apple.Safari becomes review while the others stay safe.
TEST(ContentsMode, UserCachesSafetyAndApplicationNames) {
    platform::Environment environment = *platform::Environment::current();
    // Points the application folder at the test home so Journal.app is found there.
    environment.applicationFolders = {home("Applications")};
    platform::ScopedEnvironment scoped(environment);
    makeDirs(home("Applications/Journal.app/Contents"));
    ASSERT_TRUE(platform::writeXmlPropertyList(
        home("Applications/Journal.app/Contents/Info.plist"),
        platform::PlistValue(platform::PlistValue::Dictionary{
            {"CFBundleIdentifier", platform::PlistValue(std::string("com.example.journal"))},
            {"CFBundleName", platform::PlistValue(std::string("Journal"))}})));

    // Each folder gets 1100000 bytes, above the rule's 1048576 minimum. The small folder's 1000
    // bytes fall below it, so small is left out.
    for (const char* name : {"com.apple.Safari", "com.apple.dt.Xcode", "com.example.app",
                             "com.example.journal", "Homebrew"}) {
        writeFileOfSize(home("Library/Caches/") + name + "/data", 1'100'000);
    }
    writeFileOfSize(home("Library/Caches/small/data"), 1000);
    const auto result = JunkScanner::contents(catalogRule("user-caches"));
    // Only com.example.journal has a bundle, so it shows as Journal, and the rest keep their
    // folder names. Upper-case names sort first.
    EXPECT_EQ(names(result), (std::vector<std::string>{"Homebrew", "Journal", "com.apple.Safari",
                                                       "com.apple.dt.Xcode", "com.example.app"}));
    EXPECT_EQ(itemNamed(result, "com.apple.Safari")->safety, Safety::review);
    EXPECT_EQ(itemNamed(result, "com.apple.dt.Xcode")->safety, Safety::safe);
    EXPECT_EQ(itemNamed(result, "com.example.app")->safety, Safety::safe);
    // The url still points at the identifier folder. Only the name changes.
    EXPECT_EQ(itemNamed(result, "Journal")->url, home("Library/Caches/com.example.journal"));
    EXPECT_EQ(itemNamed(result, "Journal")->detail, "~/Library/Caches");

    // The same names under the system caches keep that rule's safety.
    JunkRule system = catalogRule("system-caches");
    // The same folder scanned under system-caches. None of the per-name safety of user-caches
    // applies, so every item has this rule's safety.
    system.paths = {home("Library/Caches")};
    for (const auto& item : JunkScanner::contents(system).items) {
        EXPECT_EQ(item.safety, system.safety) << item.name;
    }
}

// MyApp-abcdefghij and My-App-abcdefghij lose their trailing -abcdefghij, and My-App keeps its
// inner hyphen. Project has no such suffix and is kept as is.
TEST(ContentsMode, DerivedDataNamesDropTheHashSuffix) {
    for (const char* name : {"MyApp-abcdefghij", "My-App-abcdefghij", "Project"}) {
        writeFileOfSize(home("Library/Developer/Xcode/DerivedData/") + name + "/Build/x", 300'000);
    }
    EXPECT_EQ(names(JunkScanner::contents(catalogRule("xcode-derived"))),
              (std::vector<std::string>{"My-App", "MyApp", "Project"}));
}

TEST(WholeMode, EachPathWithContentIsOneItem) {
    TempDir dir;
    makeDirs(dir / "empty-folder");
    writeFileOfSize(dir / "model.bin", 50'000);
    writeFileOfSize(dir / "models/a/weights", 70'000);
    // Items follow path order. The empty folder and the missing path give nothing, and a single
    // file is an item. The excluded name models does not drop the path itself, and both items are
    // kept although they are far below minimumItemSize.
    JunkRule rule{
        .id = "whole-rule",
        .paths = {dir / "empty-folder", dir / "model.bin", dir / "missing", dir / "models"},
        .mode = JunkRule::Mode::whole(),
        .excluded = {"models"},
        .minimumItemSize = 1'000'000'000};
    const auto result = JunkScanner::whole(rule);
    ASSERT_EQ(result.items.size(), 2u);
    EXPECT_EQ(result.items[0].url, dir / "model.bin");
    EXPECT_EQ(result.items[0].name, "model.bin");
    EXPECT_EQ(result.items[1].url, dir / "models");
    // A folder's size is the allocated size of the files under it.
    EXPECT_EQ(result.items[1].size, allocatedBytes(dir / "models/a/weights"));
    EXPECT_FALSE(result.accessDenied);
}

// For each device, the text before the first blank, the folder with the highest version becomes
// review with a note in its detail. The other folders keep their safety and detail, and the order
// is unchanged. Versions compare number by number, so 17.10 beats 17.9 and 17.1, and iPhone15,3,
// with a single folder, is newest.
TEST(DeviceSupport, NewestFolderPerDeviceIsKeptForReview) {
    auto item = [](const std::string& name) {
        return JunkItem{.url = "/ds/" + name,
                        .name = name,
                        .detail = "~/ds",
                        .size = 1,
                        .safety = Safety::safe,
                        .ruleID = "xcode-devicesupport"};
    };
    JunkRuleResult result{.rule = catalogRule("xcode-devicesupport"),
                          .items = {item("iPhone14,2 17.0 (21A329)"),
                                    item("iPhone14,2 17.1 (21B74)"),
                                    item("iPhone15,3 16.4 (20E247)"), item("iPhone14,2 17.10 (x)"),
                                    item("iPhone14,2 17.9 (y)")},
                          .accessDenied = false};
    const auto kept = JunkScanner::keepNewestDeviceSupport(result);
    ASSERT_EQ(kept.items.size(), result.items.size());
    const std::string note = "Newest for this device · copied again when you connect it";
    for (std::size_t i = 0; i < kept.items.size(); ++i) {
        SCOPED_TRACE(kept.items[i].name);
        EXPECT_EQ(kept.items[i].url, result.items[i].url); // order unchanged
        const bool newest = kept.items[i].name == "iPhone14,2 17.10 (x)" ||
                            kept.items[i].name == "iPhone15,3 16.4 (20E247)";
        EXPECT_EQ(kept.items[i].safety, newest ? Safety::review : Safety::safe);
        EXPECT_EQ(kept.items[i].detail, newest ? note : "~/ds");
    }
}

} // namespace
} // namespace ferrow
