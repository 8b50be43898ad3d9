/*
 * Checks JunkScanner::simulators, which runs `xcrun simctl list devices -j` and offers an item for
 * each device marked unavailable whose identifier passes isSimulatorUDID. The helpers
 * isSimulatorUDID, runtimeLabel and parseSimctlList are also checked. Each fixture test writes a
 * FakeCommand that prints a prepared output with a chosen exit status, installs it as the xcrun
 * command through a ScopedEnvironment, and reads back the arguments it was called with. Device
 * folders sit under the test home, so the sizes and dates of items are compared with files the
 * test plants there. Any malformed answer or failing exit status must give an empty result that is
 * not marked as access denied.
 */
#include "host/junk/Simulators.h"

#include "JunkFixture.h"
#include "host/walker/FileWalker.h"
#include "support/FakeCommand.h"

#include <gtest/gtest.h>

namespace ferrow {
namespace {

using namespace testsupport;

// The three devices in the listing that are unavailable and have a well-formed UUID. Exactly these
// must come back as items.
const std::string unavailableWithError = "0A1B2C3D-4E5F-6789-ABCD-EF0123456789";
const std::string unavailableWatch = "11111111-2222-3333-4444-555555555555";
const std::string lowerCaseUnavailable = "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee";

// A listing with every sort of device: available, without availability, unavailable with and
// without a reason, and unavailable ones whose identifiers are not UUIDs.
const std::string listing = R"({
  "devices": {
    "com.apple.CoreSimulator.SimRuntime.iOS-17-0": [
      {"udid": "9F2E1C3A-0000-4000-8000-000000000001", "name": "iPhone 15", "isAvailable": true,
       "state": "Shutdown", "dataPath": "/somewhere"},
      {"udid": "0A1B2C3D-4E5F-6789-ABCD-EF0123456789", "name": "iPhone 12",
       "isAvailable": false, "availabilityError": "runtime profile not found",
       "deviceTypeIdentifier": "x", "logPathSize": 12},
      {"udid": "9F2E1C3A-0000-4000-8000-000000000002", "name": "iPad", "dataPathSize": 1},
      {"udid": "all", "name": "all", "isAvailable": false},
      {"udid": "unavailable", "name": "Trap", "isAvailable": false},
      {"udid": "../../Documents", "name": "Escape", "isAvailable": false},
      {"udid": "0A1B2C3D-4E5F-6789-ABCD-EF012345678", "name": "Short", "isAvailable": false},
      {"udid": "{0A1B2C3D-4E5F-6789-ABCD-EF0123456789}", "name": "Braced", "isAvailable": false}
    ],
    "com.apple.CoreSimulator.SimRuntime.watchOS-10-2": [
      {"udid": "11111111-2222-3333-4444-555555555555", "name": "Watch", "isAvailable": false,
       "availabilityError": null},
      {"udid": "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee", "name": "Watch 2", "isAvailable": false}
    ],
    "com.apple.CoreSimulator.SimRuntime.tvOS-17-0": []
  },
  "extra": {"anything": [1, 2, 3]}
})";

class SimulatorsTest : public ::testing::Test {
protected:
    // Runs the rule against an xcrun that prints `output` and exits with `status`. The recorded
    // calls are copied into calls_ here because the FakeCommand and the environment scope are both
    // locals that end when this returns.
    JunkRuleResult scan(const std::string& output, int status = 0) {
        const FakeCommand xcrun(dir_, "xcrun", output, status);
        const platform::ScopedEnvironment scoped(withCommand("xcrun", xcrun.path()));
        auto result = JunkScanner::simulators(catalogRule("xcode-simulators"));
        calls_ = xcrun.calls();
        return result;
    }

    // The folder the rule is expected to report for a device: its UDID under CoreSimulator/Devices
    // in the test home.
    static std::string deviceFolder(const std::string& udid) {
        return home("Library/Developer/CoreSimulator/Devices/" + udid);
    }

    // Holds the FakeCommand scripts for the length of one test.
    TempDir dir_;
    std::vector<std::vector<std::string>> calls_;
};

TEST_F(SimulatorsTest, OffersExactlyTheUnavailableDevicesWithUUIDs) {
    // The clock is fixed at 1,750,000,000 seconds, so the expected date of 40 days earlier (24 *
    // 40 hours) can be compared exactly.
    const FixedClock clock(
        std::chrono::system_clock::time_point(std::chrono::seconds(1'750'000'000)));
    // The two files add up to 300,000 + 1,000 bytes, which is where the lower bound of 301,000
    // below comes from.
    writeFileOfSize(deviceFolder(unavailableWithError) + "/data/disk.img", 300'000);
    writeFileOfSize(deviceFolder(unavailableWithError) + "/device.plist", 1'000);
    // The folder is dated after its files are written, because writing into a folder changes its
    // own date.
    setTimes(deviceFolder(unavailableWithError), clock.ago(std::chrono::hours(24 * 40)));
    // The folders of the refused identifiers exist, so only the identifier check keeps them out.
    makeDirs(deviceFolder("all"));
    makeDirs(deviceFolder("unavailable"));

    // The listing's "extra" member and the empty tvOS runtime must not disturb parsing.
    const auto result = scan(listing);
    ASSERT_EQ(calls_.size(), 1u);
    // The rule asks for the JSON device list exactly once.
    EXPECT_EQ(calls_[0], (std::vector<std::string>{"simctl", "list", "devices", "-j"}));
    EXPECT_FALSE(result.accessDenied);

    // Keyed by UDID, so a duplicated item would leave the map smaller than the item count checked
    // just below.
    std::map<std::string, JunkItem> byUDID;
    for (const auto& item : result.items) {
        byUDID.emplace(item.action.udid(), item);
        EXPECT_EQ(item.action.kind(), CleanAction::Kind::deleteSimulator);
        EXPECT_TRUE(JunkScanner::isSimulatorUDID(item.action.udid()));
        EXPECT_EQ(item.ruleID, "xcode-simulators");
    }
    ASSERT_EQ(byUDID.size(), 3u);
    ASSERT_EQ(result.items.size(), 3u);

    const JunkItem& phone = byUDID.at(unavailableWithError);
    EXPECT_EQ(phone.url, deviceFolder(unavailableWithError));
    EXPECT_EQ(phone.name, "iPhone 12");
    EXPECT_EQ(phone.detail, "runtime profile not found");
    // Size is the allocated size of the whole device folder, not the number of bytes written.
    EXPECT_EQ(phone.size, FileWalker::allocatedSize(deviceFolder(unavailableWithError)));
    EXPECT_GE(phone.size, 301'000);
    // The item's date is the folder's own date set above, not the date of its newest file.
    EXPECT_EQ(phone.modified, clock.ago(std::chrono::hours(24 * 40)));

    // A null reason counts as none: the runtime names the device instead.
    const JunkItem& watch = byUDID.at(unavailableWatch);
    // runtimeLabel turns the runtime key of the watch into its detail. The watch has no folder on
    // disk, so its size is 0 and it has no date.
    EXPECT_EQ(watch.detail, "watchOS 10 2");
    EXPECT_EQ(watch.size, 0);
    EXPECT_EQ(watch.modified, std::nullopt);
    // Lower-case hex digits pass the identifier check as well.
    EXPECT_EQ(byUDID.at(lowerCaseUnavailable).name, "Watch 2");
}

// The rule is set to careful, yet every item must report Safety::safe, so the scanner sets item
// safety itself instead of taking it from the rule.
TEST_F(SimulatorsTest, EveryItemIsSafeWhateverTheRuleSays) {
    JunkRule rule = catalogRule("xcode-simulators");
    rule.safety = Safety::careful;
    const FakeCommand xcrun(dir_, "xcrun", listing);
    const platform::ScopedEnvironment scoped(withCommand("xcrun", xcrun.path()));
    const auto result = JunkScanner::simulators(rule);
    ASSERT_FALSE(result.items.empty());
    for (const auto& item : result.items) {
        EXPECT_EQ(item.safety, Safety::safe);
    }
}

// An answer is rejected as a whole. One bad device, such as the nameless one next to a valid
// device, leaves no items at all. None of these cases counts as access denied.
TEST_F(SimulatorsTest, UnreadableAnswersFindNothing) {
    const struct {
        const char* what;
        std::string output;
        int status;
    } cases[] = {
        {"not JSON", "xcrun: error: unable to find utility \"simctl\"", 0},
        {"empty output", "", 0},
        {"cut short", listing.substr(0, listing.size() / 2), 0},
        {"a device without a name",
         R"({"devices": {"r": [{"udid": ")" + unavailableWatch +
             R"(", "isAvailable": false}, {"udid": ")" + unavailableWithError +
             R"(", "name": "n", "isAvailable": false}]}})",
         0},
        {"availability as text",
         R"({"devices": {"r": [{"udid": ")" + unavailableWatch +
             R"(", "name": "n", "isAvailable": "false"}]}})",
         0},
        {"identifier as a number", R"({"devices": {"r": [{"udid": 7, "name": "n"}]}})", 0},
        {"reason as a number",
         R"({"devices": {"r": [{"udid": ")" + unavailableWatch +
             R"(", "name": "n", "isAvailable": false, "availabilityError": 3}]}})",
         0},
        {"devices as a list", R"({"devices": []})", 0},
        {"runtime not a list", R"({"devices": {"r": {}}})", 0},
        {"no devices", R"({"runtimes": {}})", 0},
        {"top level a list", R"([{"devices": {}}])", 0},
        {"failed command", listing, 1},
    };
    // SCOPED_TRACE tags any failure with the case that caused it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto result = scan(c.output, c.status);
        EXPECT_TRUE(result.items.empty());
        EXPECT_FALSE(result.accessDenied);
    }
    // A runtime list holding a number fails to parse. An empty "devices" object parses to a result
    // that simply has nothing in it.
    EXPECT_FALSE(JunkScanner::parseSimctlList("{\"devices\": {\"r\": [7]}}"));
    EXPECT_TRUE(JunkScanner::parseSimctlList("{\"devices\": {}}"));
}

// The xcrun path names a file that is never created, so nothing runs and the result is empty
// without a refusal.
TEST_F(SimulatorsTest, MissingToolRunsNothing) {
    const platform::ScopedEnvironment scoped(withCommand("xcrun", dir_ / "no-xcrun"));
    const auto result = JunkScanner::simulators(catalogRule("xcode-simulators"));
    EXPECT_TRUE(result.items.empty());
    EXPECT_FALSE(result.accessDenied);
}

// Accepted: 8-4-4-4-12 hex groups in either case. Refused: words such as all or booted, an option,
// one digit too few or too many, dashes in the wrong place, braces, a non-hex character, a
// trailing blank and a relative path.
TEST(SimulatorUDID, OnlyUUIDsPass) {
    for (const char* good :
         {"0A1B2C3D-4E5F-6789-ABCD-EF0123456789", "aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee"}) {
        EXPECT_TRUE(JunkScanner::isSimulatorUDID(good)) << good;
    }
    for (const char* bad :
         {"", "all", "unavailable", "booted", "-h", "0A1B2C3D-4E5F-6789-ABCD-EF012345678",
          "0A1B2C3D-4E5F-6789-ABCD-EF01234567890", "0A1B2C3D4E5F-6789-ABCD-EF0123456789-",
          "{0A1B2C3D-4E5F-6789-ABCD-EF01234567}", "0A1B2C3D-4E5F-6789-ABCD-EF012345678G",
          "0A1B2C3D-4E5F-6789-ABCD-EF012345678 ", "../../../../../../../../../../../.."}) {
        EXPECT_FALSE(JunkScanner::isSimulatorUDID(bad)) << bad;
    }
}

// The label is the text after the last dot, with a trailing dot ignored and dashes turned into
// blanks. A name with no dot is converted whole.
TEST(SimulatorRuntimeLabel, LastComponentWithBlanks) {
    EXPECT_EQ(JunkScanner::runtimeLabel("com.apple.CoreSimulator.SimRuntime.iOS-17-0"), "iOS 17 0");
    EXPECT_EQ(JunkScanner::runtimeLabel("com.apple.CoreSimulator.SimRuntime.xrOS-1-0."),
              "xrOS 1 0");
    EXPECT_EQ(JunkScanner::runtimeLabel("plain-name"), "plain name");
}

} // namespace
} // namespace ferrow
