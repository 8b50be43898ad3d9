/*
 * Tests JunkScanner::backups, which turns each entry under the MobileSync backup folder in the
 * home into one item to review and trash, named after its device. A fixed clock makes the relative
 * age in each detail predictable. Backups whose Info.plist is missing, corrupt or lacks a string
 * device name fall back to Unknown device, with the age taken from the folder's times. The second
 * test separates an absent folder, which yields nothing, from a path that exists but cannot be
 * listed, which is reported as access denied.
 */
#include "host/junk/DeviceBackups.h"

#include "JunkFixture.h"
#include "core/Paths.h"
#include "host/walker/FileWalker.h"
#include "platform/plist/PropertyList.h"

#include <map>

#include <gtest/gtest.h>

namespace ferrow {
namespace {

using namespace testsupport;
using platform::PlistValue;
using std::chrono::hours;
using std::chrono::seconds;

// Relative to the home. Each entry below it is one backup.
const std::string backupFolder = "Library/Application Support/MobileSync/Backup/";

// Creates the entry folder and writes an XML Info.plist inside it with the given keys.
void writeInfo(const std::string& entry, PlistValue::Dictionary values) {
    makeDirs(home(backupFolder + entry));
    ASSERT_TRUE(platform::writeXmlPropertyList(home(backupFolder + entry + "/Info.plist"),
                                               PlistValue(std::move(values))));
}

TEST(DeviceBackups, NamesAndDetailsFromEachBackup) {
    // All ages below are measured from this fixed instant. For example, 48 hours before it reads
    // as 2 days ago.
    const FixedClock clock(std::chrono::system_clock::time_point(seconds(1'750'000'000)));
    writeInfo("full", {{"Device Name", PlistValue(std::string("Anna's iPhone"))},
                       {"Product Name", PlistValue(std::string("iPhone 15"))},
                       {"Last Backup Date", PlistValue(PlistValue::Date(clock.ago(hours(48))))}});
    // Device Name is an integer rather than a string, and Product Name is empty. The expected
    // result is Unknown device with no product before the age, and 21 days reads as 3 weeks.
    writeInfo("numeric-name",
              {{"Device Name", PlistValue(std::int64_t{42})},
               {"Product Name", PlistValue(std::string(""))},
               {"Last Backup Date", PlistValue(PlistValue::Date(clock.ago(hours(24 * 21))))}});
    // No Info.plist here, so the size must come from the folder's allocated size and the age from
    // its times: 3 hours.
    writeFileOfSize(home(backupFolder + "no-info/Manifest.db"), 300'000);
    setTimes(home(backupFolder + "no-info"), clock.ago(hours(3)));
    // Truncated XML that cannot be parsed. The folder time of 400 days ago gives 1 year ago.
    writeFile(home(backupFolder + "corrupt/Info.plist"), "<plist><dict><key>Device");
    setTimes(home(backupFolder + "corrupt"), clock.ago(hours(24 * 400)));

    const auto result = JunkScanner::backups(catalogRule("ios-backups"));
    EXPECT_FALSE(result.accessDenied);
    ASSERT_EQ(result.items.size(), 4u);
    // Items are keyed by their entry folder name, so the test does not depend on the order in
    // which backups are returned.
    std::map<std::string, JunkItem> byEntry;
    for (const auto& item : result.items) {
        byEntry[paths::lastComponent(item.url)] = item;
        EXPECT_EQ(item.safety, Safety::review);
        EXPECT_EQ(item.action, CleanAction::trash());
        EXPECT_EQ(item.ruleID, "ios-backups");
    }
    const struct {
        const char* entry;
        const char* name;
        const char* detail;
    } expected[] = {
        {"full", "Anna's iPhone", "iPhone 15 · Backed up 2 days ago"},
        {"numeric-name", "Unknown device", "Backed up 3 weeks ago"},
        {"no-info", "Unknown device", "Backed up 3 hours ago"},
        {"corrupt", "Unknown device", "Backed up 1 year ago"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.entry);
        EXPECT_EQ(byEntry[e.entry].name, e.name);
        EXPECT_EQ(byEntry[e.entry].detail, e.detail);
    }
    // When Info.plist gives a Last Backup Date, the item's modified time is that date.
    EXPECT_EQ(byEntry["full"].modified, clock.ago(hours(48)));
    // Compared against the walker's allocated size of the folder, which can differ from the 300000
    // bytes written.
    EXPECT_EQ(byEntry["no-info"].size, FileWalker::allocatedSize(home(backupFolder + "no-info")));
    EXPECT_GT(byEntry["no-info"].size, 0);
}

// Nothing has been written yet, so the backup folder does not exist: no items and no refusal.
TEST(DeviceBackups, MissingFolderIsNothingAndUnlistableIsRefused) {
    auto result = JunkScanner::backups(catalogRule("ios-backups"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.accessDenied);

    // A plain file at the folder path exists but cannot be listed, and the scanner reports it as
    // refused.
    writeFile(home("Library/Application Support/MobileSync/Backup"), "not a folder");
    result = JunkScanner::backups(catalogRule("ios-backups"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_TRUE(result.accessDenied);
}

} // namespace
} // namespace ferrow
