/*
 * Checks the project-dependencies step of the junk scan: JunkScanner::projectDependencies runs the
 * catalogue's project-deps rule with a 90-day limit under a fixed clock. It turns each dependency
 * folder of an old project into an item named after the project and kind, measured in allocated
 * bytes and dated by the project's last activity. Safety becomes careful when the project has no
 * lockfile. The cases also cover searching the home folder by default, exclusions from the
 * settings and the rule that a folder smaller than one mebibyte is left out.
 */
#include "host/junk/OldProjectDependencies.h"

#include "JunkFixture.h"
#include "ProjectFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace ferrow {
namespace {

using namespace testsupport;
using std::chrono::hours;
using std::chrono::seconds;

constexpr std::chrono::system_clock::time_point fixedNow{seconds(1'750'000'000)};
// 150 days back is well past the 90-day limit and reads as five months in the detail text.
const auto fiveMonthsAgo = fixedNow - hours(24 * 150);

// Keys items by display name; the size check fails if two items share a name and one was dropped
// by emplace.
std::map<std::string, JunkItem> byName(const JunkRuleResult& result) {
    std::map<std::string, JunkItem> items;
    for (const auto& item : result.items) {
        items.emplace(item.name, item);
    }
    EXPECT_EQ(items.size(), result.items.size());
    return items;
}

class OldProjectDependenciesTest : public ::testing::Test {
protected:
    // Every scan in these cases uses the 90-day limit; only the options change.
    JunkRuleResult scan(JunkScanOptions options) {
        return JunkScanner::projectDependencies(catalogRule("project-deps"), 90, options);
    }

    const FixedClock clock_{fixedNow};
    TempDir dir_;
};

TEST_F(OldProjectDependenciesTest, ItemsOfOldProjectsWithMeasuredFolders) {
    const std::string code = dir_ / "Code";
    makeProject(code + "/WebShop", {"package.json", "package-lock.json"}, fiveMonthsAgo);
    writeFileOfSize(code + "/WebShop/node_modules/react/index.js", 900'000);
    writeFileOfSize(code + "/WebShop/node_modules/react/lib/big.js", 700'000);
    writeFileOfSize(code + "/WebShop/node_modules/.bin/tool", 10);
    makeProject(code + "/NoLock", {"package.json"}, fiveMonthsAgo);
    writeFileOfSize(code + "/NoLock/node_modules/x/a.js", 2'000'000);
    makeProject(code + "/Flutter", {"pubspec.yaml", "build/.last_build_id"}, fiveMonthsAgo);
    writeFileOfSize(code + "/Flutter/build/app.bin", 3'000'000);
    makeProject(code + "/Recent", {"package.json", "yarn.lock"}, fixedNow - hours(24));
    writeFileOfSize(code + "/Recent/node_modules/x/a.js", 2'000'000);
    // Writing the dependency files added entries to the project folders and so changed their
    // modification times; the dates are set again here, leaving Recent one day old and the others
    // five months old.
    for (const char* project : {"/WebShop", "/NoLock", "/Flutter", "/Recent"}) {
        setTimes(code + project,
                 project == std::string("/Recent") ? fixedNow - hours(24) : fiveMonthsAgo);
    }

    const auto result = scan({.projectRoots = {code}});
    EXPECT_FALSE(result.accessDenied);
    auto items = byName(result);
    // WebShop, NoLock and Flutter are old enough; Recent is one day old and gives no item.
    ASSERT_EQ(items.size(), 3u);

    const JunkItem& web = items.at("WebShop · node_modules");
    EXPECT_EQ(web.url, code + "/WebShop/node_modules");
    // Every file below node_modules counts, hidden folders such as .bin included.
    EXPECT_EQ(web.size, allocatedBytes(code + "/WebShop/node_modules/react/index.js") +
                            allocatedBytes(code + "/WebShop/node_modules/react/lib/big.js") +
                            allocatedBytes(code + "/WebShop/node_modules/.bin/tool"));
    // The detail joins the age, the restore command for the kind and the project's full path with
    // " · ".
    EXPECT_EQ(web.detail, "Untouched 5 months ago · restore with npm install (or yarn / pnpm "
                          "install) · " +
                              code + "/WebShop");
    EXPECT_EQ(web.safety, Safety::review);
    EXPECT_EQ(web.action, CleanAction::trash());
    EXPECT_EQ(web.modified, fiveMonthsAgo);
    EXPECT_EQ(web.ruleID, "project-deps");

    const JunkItem& noLock = items.at("NoLock · node_modules");
    // Without a lockfile the item is careful and its detail opens with a warning before the usual
    // text.
    EXPECT_EQ(noLock.safety, Safety::careful);
    EXPECT_TRUE(noLock.detail.starts_with(
        "No lockfile: a reinstall may pick newer versions · Untouched 5 months ago · "))
        << noLock.detail;
    EXPECT_EQ(noLock.size, allocatedBytes(code + "/NoLock/node_modules/x/a.js"));

    const JunkItem& flutter = items.at("Flutter · Flutter build");
    EXPECT_EQ(flutter.safety, Safety::review);
    // The Flutter build folder's size includes its .last_build_id marker file.
    EXPECT_EQ(flutter.size, allocatedBytes(code + "/Flutter/build/app.bin") +
                                allocatedBytes(code + "/Flutter/build/.last_build_id"));
}

TEST_F(OldProjectDependenciesTest, DefaultRootsSearchTheHomeFolder) {
    makeProject(home("Code/App"), {"Podfile", "Podfile.lock"}, fiveMonthsAgo);
    writeFileOfSize(home("Code/App/Pods/Alamofire/lib.a"), 1'500'000);
    setTimes(home("Code/App"), fiveMonthsAgo);

    // Empty options mean the default roots, which take in the home folder; the project path in the
    // detail is shortened with ~.
    const auto result = scan({});
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].name, "App · CocoaPods Pods");
    EXPECT_EQ(result.items[0].detail,
              "Untouched 5 months ago · restore with pod install · ~/Code/App");
    // An exclusion from the settings keeps everything below it out.
    EXPECT_TRUE(scan({.exclusions = {home("Code")}}).items.empty());
}

// The size floor is inclusive: exactly 1,048,576 bytes is offered, while 4,096 bytes fewer is not.
TEST_F(OldProjectDependenciesTest, FoldersBelowOneMebibyteAreLeftOut) {
    const std::string code = dir_ / "Code";
    makeProject(code + "/Exact", {"package.json", "yarn.lock"}, fiveMonthsAgo);
    writeFileOfSize(code + "/Exact/node_modules/a.js", 1'048'576);
    makeProject(code + "/Smaller", {"package.json", "yarn.lock"}, fiveMonthsAgo);
    writeFileOfSize(code + "/Smaller/node_modules/a.js", 1'048'576 - 4'096);
    for (const char* project : {"/Exact", "/Smaller"}) {
        setTimes(code + project, fiveMonthsAgo);
    }
    // The boundary holds only if the file system allocates exactly the written length; the
    // assertion stops the test on one that rounds differently.
    ASSERT_EQ(allocatedBytes(code + "/Exact/node_modules/a.js"), 1'048'576)
        << "file system allocates differently";

    const auto result = scan({.projectRoots = {code}});
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].name, "Exact · node_modules");
    EXPECT_EQ(result.items[0].size, 1'048'576);
}

} // namespace
} // namespace ferrow
