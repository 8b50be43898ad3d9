/*
 * Exercises the download-folder scan for old installers and archives, always under a fixed clock
 * so that ages are exact. Most cases go through JunkScanner::files with the catalogue rule's own
 * extensions and age limit. They cover the strict age boundary, extension matching, the
 * top-level-only search, empty files and compound extensions. They also cover dates and limits the
 * clock cannot represent, and a file standing where the Downloads folder should be. The last case
 * goes through the full scan to show that the download folder named in the user's user-dirs.dirs
 * is searched beside ~/Downloads.
 */
#include "host/junk/OldDownloads.h"

#include "JunkFixture.h"
#include "core/Paths.h"
#include "host/junk/JunkScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>

namespace ferrow {
namespace {

using namespace testsupport;
using std::chrono::hours;
using std::chrono::seconds;

// Takes the extensions and the day limit from the catalogue's old-installers rule, so these cases
// follow whatever the catalogue sets rather than copies of it.
JunkRuleResult scanInstallers() {
    const JunkRule rule = catalogRule("old-installers");
    return JunkScanner::files(rule, rule.mode.extensions, rule.mode.olderThanDays);
}

TEST(OldDownloads, AgeLimitExtensionsAndDepth) {
    // A fixed clock makes every setTimes offset an exact age, which the one-second boundary case
    // below depends on.
    const FixedClock clock(std::chrono::system_clock::time_point(seconds(1'750'000'000)));
    // Fourteen days is 1,209,600 seconds; the cases around it show the rule's limit is this and
    // that an item must be strictly older than it.
    const seconds limit(14 * 86'400);
    // Each case is a name under Downloads and its age. The cases show extensions match in any
    // letter case (Setup.DMG), a name that is only the extension is not matched, a fresh installer
    // is left alone and a file in a subfolder is never offered.
    const struct {
        const char* name;
        seconds age;
        bool found;
    } cases[] = {
        {"exactly-at-limit.dmg", limit, false},
        {"one-second-older.dmg", limit + seconds(1), true},
        {"Setup.DMG", limit * 2, true},
        {"tool.pkg", limit * 2, true},
        {"dmg", limit * 2, false},
        {"notes.txt", limit * 2, false},
        {"fresh.iso", seconds(60), false},
        {"sub/nested.dmg", limit * 2, false},
    };
    for (const auto& c : cases) {
        writeFileOfSize(home("Downloads/") + c.name, 3000);
        setTimes(home("Downloads/") + c.name, clock.now() - c.age);
    }
    // A zero-byte installer thirty days old is still offered; size plays no part in choosing
    // downloads.
    writeFile(home("Downloads/empty.xip"), "");
    setTimes(home("Downloads/empty.xip"), clock.ago(hours(24 * 30)));

    const auto result = scanInstallers();
    EXPECT_FALSE(result.accessDenied);
    std::vector<std::string> found;
    for (const auto& item : result.items) {
        found.push_back(item.name);
        EXPECT_EQ(item.url, home("Downloads/") + item.name);
        EXPECT_EQ(item.ruleID, "old-installers");
        EXPECT_EQ(item.action, CleanAction::trash());
        EXPECT_EQ(item.safety, Safety::safe);
        // Size is what the file system allocated for the file, not its length.
        EXPECT_EQ(item.size, allocatedBytes(item.url));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"Setup.DMG", "empty.xip", "one-second-older.dmg",
                                               "tool.pkg"}));
    const auto empty = std::find_if(result.items.begin(), result.items.end(),
                                    [](const JunkItem& item) { return item.name == "empty.xip"; });
    EXPECT_EQ(empty->size, 0);
    // Thirty days back is worded as one month in the detail text.
    EXPECT_EQ(empty->detail, "Downloaded 1 month ago");
    EXPECT_EQ(empty->modified, clock.ago(hours(24 * 30)));
}

// backup.tar.gz is matched through its final ".gz" by old-archives; sixty days back reads as two
// months, and archives are marked review where installers are safe.
TEST(OldDownloads, CompoundExtensionMatchesItsLastPart) {
    const FixedClock clock(std::chrono::system_clock::time_point(seconds(1'750'000'000)));
    writeFileOfSize(home("Downloads/backup.tar.gz"), 100);
    setTimes(home("Downloads/backup.tar.gz"), clock.ago(hours(24 * 60)));
    const JunkRule rule = catalogRule("old-archives");
    const auto result = JunkScanner::files(rule, rule.mode.extensions, rule.mode.olderThanDays);
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].detail, "Downloaded 2 months ago");
    EXPECT_EQ(result.items[0].safety, Safety::review);
}

// Each of these day counts lies beyond what the clock can subtract; the month-old installer must
// not become old through an overflowing limit.
TEST(OldDownloads, DatesAndAgeLimitsBeyondTheClocksRangeAreNeverOld) {
    const FixedClock clock(std::chrono::system_clock::time_point(seconds(1'750'000'000)));
    writeFileOfSize(home("Downloads/month-old.dmg"), 3000);
    setTimes(home("Downloads/month-old.dmg"), clock.ago(hours(24 * 30)));
    const JunkRule rule = catalogRule("old-installers");
    for (const int days : {106'752, 200'000, std::numeric_limits<int>::max()}) {
        EXPECT_TRUE(JunkScanner::files(rule, rule.mode.extensions, days).items.empty()) << days;
    }

    // An installer dated after 2262 is brand new, not centuries old.
    writeFileOfSize(home("Downloads/from-the-future.dmg"), 3000);
    // Access and modification times are both set to this far-future moment; utimensat with flags 0
    // follows a link at the path.
    const timespec year2300{10'413'792'000, 0};
    const timespec times[2] = {year2300, year2300};
    ASSERT_EQ(::utimensat(AT_FDCWD, home("Downloads/from-the-future.dmg").c_str(), times, 0), 0);
    const auto result = scanInstallers();
    // A future date counts as new, so only the month-old installer remains.
    ASSERT_EQ(result.items.size(), 1u);
    EXPECT_EQ(result.items[0].name, "month-old.dmg");
}

// With a plain file in place of Downloads, listing fails; the scan returns nothing and does not
// report it as a permissions refusal.
TEST(OldDownloads, UnlistableDownloadsIsNotARefusal) {
    writeFile(home("Downloads"), "a file where the folder should be");
    const auto result = scanInstallers();
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.accessDenied);
}

TEST(OldDownloads, TheDownloadFolderOfTheUsersLanguageIsLookedInToo) {
    const FixedClock clock(std::chrono::system_clock::time_point(seconds(1'750'000'000)));
    const std::string configHome = platform::Environment::current()->configHome;
    // The download entry names a folder under $HOME in the user's language; the desktop entry is
    // there to show it is not searched.
    writeFile(configHome + "/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                              "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n"
                                              "XDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n");
    const auto plant = [&clock](const std::string& relative) {
        writeFileOfSize(home(relative), 3000);
        setTimes(home(relative), clock.ago(hours(24 * 60)));
    };
    plant("Téléchargements/debian-12.iso");
    plant("Téléchargements/paquet.deb");
    plant("Téléchargements/photos.zip");
    plant("Downloads/left-over.dmg");
    plant("Bureau/on-the-desktop.iso");

    std::map<std::string, std::string> found;
    // Default options run every rule; only items from the downloads group are kept, so caches in
    // the test home do not disturb the comparison.
    for (const auto& result : JunkScanner::scan(JunkScanOptions{})) {
        for (const auto& item : result.items) {
            if (result.rule.group == JunkGroup::downloads) {
                found[item.url] = item.ruleID;
            }
        }
    }
    // Both the usual Downloads folder and the language's download folder are searched, the zip
    // goes to old-archives, and the desktop ISO is not offered.
    EXPECT_EQ(found, (std::map<std::string, std::string>{
                         {home("Downloads/left-over.dmg"), "old-installers"},
                         {home("Téléchargements/debian-12.iso"), "old-installers"},
                         {home("Téléchargements/paquet.deb"), "old-installers"},
                         {home("Téléchargements/photos.zip"), "old-archives"},
                     }));
}

} // namespace
} // namespace ferrow
