/*
 * Checks the leftover finder against a fake home whose Library the tests fill with files and
 * folders named after applications. leftovers finds one installed application's items by its
 * identifier and name. orphans lists items with reverse-DNS names that belong to no installed or
 * otherwise known application, and isOrphan judges one such name. The fixture redirects the home,
 * data folders and application folder into a temporary tree, and put writes files of set sizes so
 * that reported sizes and order can be checked against the walker.
 */
#include "support/AppFixtures.h"

#include "host/apps/LeftoverFinder.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ferrow {
namespace {

using namespace testsupport;
using ::testing::IsEmpty;

// A fake home whose Library holds the files of installed and removed applications.
class LeftoverTest : public ::testing::Test {
protected:
    LeftoverTest() : scoped_(environment()) {}

    platform::Environment environment() const {
        platform::Environment env = *platform::Environment::current();
        env.home = dir_ / "home";
        env.dataHome = dir_ / "home/.local/share";
        // dataDirs and applicationFolders are where other known applications are found: desktop
        // entries under share/applications and bundles under Applications.
        env.dataDirs = {dir_ / "share"};
        env.applicationFolders = {dir_ / "Applications"};
        return env;
    }
    std::string library(const std::string& relative) const {
        return dir_ / ("home/Library/" + relative);
    }
    // A file of `size` bytes (a folder holding one when `folder`), at a path below the Library.
    std::string put(const std::string& relative, std::int64_t size = 4096, bool folder = false) {
        // Returns the full path; with folder set, size is the size of the data file inside it.
        const std::string path = library(relative);
        if (folder) {
            writeFileOfSize(path + "/data", size);
        } else {
            writeFileOfSize(path, size);
        }
        return path;
    }

    TempDir dir_;
    platform::ScopedEnvironment scoped_;
};

struct Expected {
    std::string relative;
    std::string kind;
    Safety safety;
};

TEST_F(LeftoverTest, FindsTheLeftoversOfOneApplicationByTheNamingRules) {
    const std::string id = "com.example.editor";
    // Listed in the finder's output order, one row per rule. The name rule rates Application
    // Support/Editor as review, while identifier matches are safe.
    const std::vector<Expected> byRule{
        {"Application Support/" + id, "Application Support", Safety::safe},
        {"Application Support/Editor", "Application Support", Safety::review},
        {"Caches/" + id, "Cache", Safety::safe},
        {"HTTPStorages/" + id, "Web storage", Safety::safe},
        {"HTTPStorages/" + id + ".binarycookies", "Cookies", Safety::safe},
        {"Preferences/" + id + ".plist", "Preferences", Safety::safe},
        {"Saved Application State/" + id + ".savedState", "Saved state", Safety::safe},
        {"Containers/" + id, "Container", Safety::safe},
        {"Application Scripts/" + id, "Scripts", Safety::safe},
        {"WebKit/" + id, "WebKit data", Safety::safe},
        {"Logs/" + id, "Logs", Safety::safe},
        {"Cookies/" + id + ".binarycookies", "Cookies", Safety::safe},
        {"Preferences/ByHost/" + id + ".0F3A-11C2.plist", "Preferences", Safety::safe},
        {"LaunchAgents/" + id + ".helper.plist", "Launch agent", Safety::safe},
    };
    // Both group-container forms, team-prefixed and identifier-suffixed, are rated review, and
    // their order is not fixed.
    const std::vector<Expected> groupContainers{
        {"Group Containers/TEAM123." + id, "Group container", Safety::review},
        {"Group Containers/" + id + ".shared", "Group container", Safety::review},
    };
    // Created in reverse so that nothing depends on creation order; the cache is an empty folder.
    std::int64_t size = 4096;
    for (auto it = groupContainers.rbegin(); it != groupContainers.rend(); ++it) {
        // Each item grows by 4096 bytes, so the group containers get 8192 and 12288 and every
        // later item is larger still.
        put(it->relative, size += 4096, true);
    }
    for (auto it = byRule.rbegin(); it != byRule.rend(); ++it) {
        // The cache is created as an empty folder and must still be found.
        if (it->kind == "Cache") {
            makeDirs(library(it->relative));
        } else {
            put(it->relative, size += 4096);
        }
    }
    // Near misses that must not be reported: a longer identifier in ByHost, a launch agent without
    // .plist, a team-prefixed launch agent and another application's cache.
    put("Preferences/ByHost/com.example.editorial.0F3A.plist");
    put("LaunchAgents/" + id);
    put("LaunchAgents/TEAM123." + id);
    put("Caches/com.example.other");

    const auto leftovers = LeftoverFinder::leftovers(installedApp("Editor", id));

    ASSERT_EQ(leftovers.size(), byRule.size() + groupContainers.size());
    for (std::size_t i = 0; i < leftovers.size(); ++i) {
        const Leftover& leftover = leftovers[i];
        SCOPED_TRACE(leftover.url);
        // The folder scans keep the listing order; only the last scan has two matches.
        const Expected* expected = i < byRule.size() ? &byRule[i] : nullptr;
        if (!expected) {
            // The two group containers may come in either order, but each must match one expected
            // path.
            const auto match = std::find_if(
                groupContainers.begin(), groupContainers.end(),
                [&](const Expected& e) { return library(e.relative) == leftover.url; });
            ASSERT_NE(match, groupContainers.end());
            expected = &*match;
        }
        EXPECT_EQ(leftover.url, library(expected->relative));
        EXPECT_EQ(leftover.bundleID, id);
        EXPECT_EQ(leftover.kind, expected->kind);
        EXPECT_EQ(leftover.safety, expected->safety);
        EXPECT_EQ(leftover.size, FileWalker::allocatedSize(leftover.url));
    }
    // The two group containers must be different items, not one found twice.
    EXPECT_NE(leftovers[14].url, leftovers[15].url);
    // Application Support by identifier is a file with content, so the first item reports a size
    // above zero.
    EXPECT_GT(leftovers[0].size, 0);
}

TEST_F(LeftoverTest, NameRuleOnlyForDistinctiveSingleComponentNames) {
    struct Case {
        std::string name;
        bool nameRule;
    };
    // Go is too short while Abc passes. Two capitalised names are refused while the same word in
    // lower case passes. E with a combining accent followed by e is two characters on screen and
    // is refused like Go, while three such characters pass, so length counts characters rather
    // than code points. Dot names never qualify.
    const std::vector<Case> cases{
        {"Go", false}, {"Adobe", false},    {"Apple", false},          {"adobe", true},
        {"Abc", true}, {"E\u0301e", false}, {"E\u0301e\u0301e", true}, {"..", false},
        {".", false},
    };
    // The identifier's folder is always found, so each case expects it first and the name folder
    // only when the rule applies.
    put("Application Support/com.example.tool", 4096, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A dot name would resolve to Application Support itself or its parent, so no folder is
        // made for it.
        if (c.name != ".." && c.name != ".") {
            put("Application Support/" + c.name, 4096, true);
        }
        const auto leftovers = LeftoverFinder::leftovers(installedApp(c.name, "com.example.tool"));
        std::vector<std::string> urls;
        for (const Leftover& leftover : leftovers) {
            urls.push_back(leftover.url);
        }
        std::vector<std::string> expected{library("Application Support/com.example.tool")};
        if (c.nameRule) {
            expected.push_back(library("Application Support/" + c.name));
        }
        EXPECT_EQ(urls, expected);
    }
}

TEST_F(LeftoverTest, NoRulePointsOutsideTheApplicationsOwnItems) {
    // Decoys that a rule given an empty or climbing identifier would reach: a document outside the
    // Library, a shared cache, a global ByHost file and a bare team prefix.
    put("Documents/letter.txt");
    put("Caches/shared.db");
    put("Preferences/ByHost/.global.plist");
    put("Group Containers/TEAM123.", 4096, true);
    // An identifier that is empty or not one path component would name a shared folder or a
    // folder outside the Library.
    for (const std::string id : {"", ".", "..", "../Documents", "com.example/../.."}) {
        SCOPED_TRACE(id);
        EXPECT_THAT(LeftoverFinder::leftovers(installedApp("Editor", id)), IsEmpty());
        EXPECT_THAT(LeftoverFinder::leftovers(installedApp("../Documents", id)), IsEmpty());
    }
    // A name that climbs out of "Application Support" gets no name rule.
    EXPECT_THAT(LeftoverFinder::leftovers(installedApp("../Documents", "com.example.editor")),
                IsEmpty());
}

TEST_F(LeftoverTest, ShortIdentifiersClaimNoOtherApplicationsItems) {
    // Items of other applications that an identifier of one or two labels would match by prefix
    // or suffix.
    for (const std::string relative :
         {"LaunchAgents/com.other.agent.plist", "Preferences/ByHost/com.other.app.0F3A.plist",
          "Group Containers/com.other.shared", "Group Containers/TEAM123.com",
          "Group Containers/TEAM123.com.example", "LaunchAgents/com.example.updater.plist"}) {
        put(relative);
    }
    struct Case {
        std::string id;
        std::vector<std::string> found;
    };
    // Identifiers of one or two labels, or with empty labels, claim nothing; a three-label
    // identifier finds only its own launch agent.
    const std::vector<Case> cases{
        {"com", {}},
        {"com.example", {}},
        {"com..example.", {}},
        {"com.example.updater", {library("LaunchAgents/com.example.updater.plist")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<std::string> urls;
        for (const Leftover& leftover : LeftoverFinder::leftovers(installedApp("Tool", c.id))) {
            urls.push_back(leftover.url);
        }
        EXPECT_EQ(urls, c.found);
    }
}

struct ExpectedOrphan {
    std::string relative;
    std::string bundleID;
    std::string kind;
    Safety safety;
};

TEST_F(LeftoverTest, OrphansOfRemovedApplicationsMatchTheTable) {
    // Installed identifiers, matched in any letter case and also covering names that extend them
    // by a dot.
    const std::vector<InstalledApp> installed{installedApp("App", "com.example.App"),
                                              installedApp("Mail", "net.mailer.client")};
    // Largest first: sizes fall by 4 KiB from one row to the next.
    const std::vector<ExpectedOrphan> orphans{
        {"Containers/com.example.tool", "com.example.tool", "Container", Safety::careful},
        {"Caches/org.other.tool", "org.other.tool", "Cache", Safety::review},
        {"HTTPStorages/org.gone.app.binarycookies", "org.gone.app", "Web storage", Safety::review},
        {"HTTPStorages/org.gone.app", "org.gone.app", "Web storage", Safety::review},
        {"Saved Application State/org.gone.app.savedState", "org.gone.app", "Saved state",
         Safety::review},
        {"Preferences/org.gone.app.plist", "org.gone.app", "Preferences", Safety::review},
        {"Application Scripts/NET.Mailer.helper", "NET.Mailer.helper", "Scripts", Safety::careful},
        {"Application Support/io.gone-co.App_2", "io.gone-co.App_2", "Application Support",
         Safety::review},
        {"WebKit/com.gone.browser", "com.gone.browser", "WebKit data", Safety::review},
    };
    // Sizes start at 4096 times one more than the row count and fall by 4096 per row: with 9 rows
    // the first is 36864 and the last 4096.
    std::int64_t size = 4096 * static_cast<std::int64_t>(orphans.size() + 1);
    for (const ExpectedOrphan& orphan : orphans) {
        // Cookie and plist names are written as files; the rest are folders holding a data file.
        put(orphan.relative, size -= 4096,
            !orphan.relative.ends_with("cookies") && !orphan.relative.ends_with(".plist"));
    }
    // Not orphans: installed (any letter case, or a dot-prefix of the name), not reverse-DNS,
    // excluded by prefix, empty, known to the system elsewhere, or without the required ending.
    for (const std::string relative : {
             "Containers/com.example.app",
             "Application Support/com.example.app.agent",
             "Caches/example.app",
             "Caches/My App.x.y",
             "Caches/com_example.app.x",
             "Caches/com..example",
             "Caches/io.sentry-cli.x",
             "Containers/com.apple.Safari",
             "Caches/com.tornwell.brimvale.helper",
             "Caches/org.registered.app",
             "Caches/org.desktop.app",
             "Preferences/org.gone.other",
             "Saved Application State/org.gone.other",
             "Logs/org.gone.app",
         }) {
        put(relative, 8192, true);
    }
    // A ByHost preference is not reported, even though org.gone.app is an orphan elsewhere.
    put("Preferences/ByHost/org.gone.app.0F3A.plist");
    // An empty folder is not reported as an orphan.
    makeDirs(library("Application Support/org.empty.app"));
    // A bundle two folders below Applications still makes its identifier known.
    makeBundle(dir_ / "Applications/Tools/More/Registered.app",
               {{"CFBundleIdentifier", "org.registered.app"}});
    // A desktop entry named after the identifier makes it known as well.
    writeFile(dir_ / "share/applications/org.desktop.app.desktop", "[Desktop Entry]\n");

    const auto found = LeftoverFinder::orphans(installed);

    // Orphans come largest first, which is the table's order given the falling sizes.
    ASSERT_EQ(found.size(), orphans.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(orphans[i].relative);
        EXPECT_EQ(found[i].url, library(orphans[i].relative));
        EXPECT_EQ(found[i].bundleID, orphans[i].bundleID);
        EXPECT_EQ(found[i].kind, orphans[i].kind);
        EXPECT_EQ(found[i].safety, orphans[i].safety);
        EXPECT_EQ(found[i].size, FileWalker::allocatedSize(found[i].url));
    }
}

TEST_F(LeftoverTest, IsOrphanJudgesOneCleanedName) {
    const std::set<std::string> installedIDs{"com.example.app"};
    makeBundle(dir_ / "Applications/Other.app", {{"CFBundleIdentifier", "org.known.app"}});
    // An installed identifier matches in any letter case and covers dotted extensions, but an
    // identifier known only from a bundle must match exactly, so org.known.App is an orphan. Names
    // that are not reverse-DNS, such as a single label, an underscore in the first label, or a
    // leading or trailing dot, are never orphans; hyphens and underscores in later labels are
    // allowed. An excluded prefix applies only to its exact first label, so a longer first label
    // that starts the same way is an orphan.
    const std::vector<std::pair<std::string, bool>> cases{
        {"com.example.App", false},   {"com.example.app.agent", false}, {"com.example.tool", true},
        {"org.other.tool", true},     {"example.app", false},           {"My App.x.y", false},
        {"com_example.app.x", false}, {"com-example.a_b.c-d", true},    {"com.example.", false},
        {".com.example.x", false},    {"io.sentry-cli.x", false},       {"IO.Sentry.cli", false},
        {"com.apple.Safari", false},  {"jetbrainsx.tool.a", true},      {"jetbrains.tool.a", false},
        {"org.known.app", false},     {"org.known.App", true},
    };
    for (const auto& [name, orphan] : cases) {
        EXPECT_EQ(LeftoverFinder::isOrphan(name, installedIDs), orphan) << name;
    }
}

} // namespace
} // namespace ferrow
