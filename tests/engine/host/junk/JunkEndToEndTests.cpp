// A whole Cleanup over a home that holds junk for every rule of the catalogue next to files that
// no rule may touch: everything found belongs to its rule and passes the path gate, and cleaning
// all of it changes nothing else.
#include "host/junk/JunkScanner.h"

#include "JunkScanFixture.h"
#include "TreeListing.h"
#include "core/Paths.h"
#include "host/junk/JunkCatalog.h"
#include "host/junk/LinuxJunkLocations.h"
#include "host/safety/SafetyGuard.h"
#include "host/trash/Trasher.h"
#include "platform/HomePaths.h"
#include "platform/fs/PathChecks.h"
#include "support/FakeAdminBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include <sys/stat.h>

namespace ferrow {
namespace {

using namespace testsupport;
using namespace std::chrono_literals;

// One mebibyte, 1,048,576 bytes, used for the larger planted files.
constexpr std::int64_t MiB = 1'048'576;
// goneUDID is listed below as unavailable and is the only identifier given to the fake xcrun as
// deletable; keptUDID is listed as available, and its folder is planted among the keepers.
const std::string goneUDID = "5A0C3E1B-7D2F-4B6A-8E9C-0F1A2B3C4D5E";
const std::string keptUDID = "C0FFEE00-1234-4ABC-8DEF-0123456789AB";

// Builds the simctl-style JSON by splicing the two identifiers between raw strings. It yields one
// unavailable device with an availability error and one available device, under different
// runtimes.
std::string simulatorListing() {
    return R"({"devices": {
        "com.apple.CoreSimulator.SimRuntime.iOS-16-0": [
            {"udid": ")" +
           goneUDID + R"(", "name": "iPhone 14", "isAvailable": false,
             "availabilityError": "runtime profile not found"}],
        "com.apple.CoreSimulator.SimRuntime.iOS-17-0": [
            {"udid": ")" +
           keptUDID + R"(", "name": "iPhone 15", "isAvailable": true}]}})";
}

class JunkEndToEnd : public ::testing::Test {
protected:
    // Members are built in declaration order: tools_ exists before the two fakes are created
    // inside it, and isolated_ comes after them because it takes their paths.
    JunkEndToEnd()
        : docker_(fakeDocker(tools_ / "docker")),
          xcrun_(fakeXcrun(tools_ / "xcrun", simulatorListing(), {goneUDID}, devices())),
          isolated_({.xcrun = xcrun_.path(), .dockerLocations = {docker_.path()}}) {}

    // Static so it can be called in the initializer of xcrun_ before the fixture is fully built.
    static std::string devices() { return home("Library/Developer/CoreSimulator/Devices"); }
    // Maps an absolute system path under the isolated root, so system junk never touches the real
    // machine.
    std::string sys(const std::string& path) const { return isolated_.system(path); }

    // One piece of junk for every rule of the catalogue.
    void plantJunk() const {
        // Junk is dated 48 hours back unless a rule needs it older; every age is measured from
        // now_.
        const auto old = now_ - 48h;
        plant(home("Library/Developer/Xcode/DerivedData/App-bxkqfjzn"), "Build/app.o", MiB, old);
        plant(home("Library/Developer/Xcode/iOS DeviceSupport/iPhone16,1 17.0 (21A329)"),
              "Symbols/dyld", MiB, old);
        plant(devices() + "/" + goneUDID, "data/app.db", MiB, old);
        plant(home("Library/Developer/CoreSimulator/Caches/dyld"), "cache", MiB, old);
        plant(home("Library/Developer/Xcode/UserData/Previews"), "Simulator/x", 4096, old);
        plant(home("Library/Developer/Xcode/iOS Device Logs"), "crash.log", 4096, old);
        plant(home("Library/Developer/Xcode/Archives/2024-01-01"), "App.xcarchive/x", MiB, old);
        plant(home(".gradle/caches"), "modules/x.jar", 4096, old);
        plant(home(".gradle/wrapper/dists/gradle-8.0-bin"), "gradle.zip", MiB, old);
        plant(home(".pub-cache"), "hosted/x", 4096, old);
        plant(home(".npm/_cacache"), "index/x", 4096, old);
        plant(home(".cargo/registry/cache"), "crate.crate", 4096, old);
        plant(home(".cocoapods/repos/trunk"), "Specs/x", MiB, old);
        // old-app is dated 4,000 hours back, while new-app among the keepers is 48 hours old and
        // has no lock file.
        plant(home("Projects/old-app"), "node_modules/left-pad/index.js", 2 * MiB, now_ - 4000h);
        writeFile(home("Projects/old-app/package.json"), "{}");
        writeFile(home("Projects/old-app/package-lock.json"), "{}");
        // Dated after writing the two JSON files, since creating them would otherwise renew the
        // folder's time.
        age(home("Projects/old-app"), now_ - 4000h);
        plant(home("Library/Containers/com.docker.docker/Data/log"), "vm/console.log", 2 * MiB,
              old);
        plant(home(".claude/debug"), "trace.txt", 4096, old);
        plant(home("Library/Application Support/Claude/vm_bundles/claudevm.bundle"), "disk.img",
              MiB, old);
        plant(home(".ollama/models"), "blobs/sha256-x", 4096, old);
        plant(home(".cache/huggingface/hub"), "model.bin", 2 * MiB, old); // not "cli-caches"
        plant(home("Library/Caches/com.example.editor"), "Cache.db", 2 * MiB, old);
        plant(home(".cache/uv"), "wheels/x.whl", 2 * MiB, old);
        plant(home("Library/Logs/Editor"), "editor.log", 128 * 1024, old);
        plant(home("Library/iTunes/iPhone Software Updates/iPhone_17.0_Restore.ipsw"), "", MiB,
              old);
        plant(home("Library/Application Support/MobileSync/Backup/00008110-001A"), "Manifest.db",
              4096, old);
        plant(home("Library/Containers/com.apple.mail/Data/Library/Mail Downloads/A1B2"),
              "invoice.pdf", 4096, old);
        // Downloads junk is dated 720 hours back; the keepers hold a 48-hour-old disk image and a
        // 720-hour-old photo.
        plant(home("Downloads/Installer.dmg"), "", 4096, now_ - 720h);
        plant(home("Downloads/photos.zip"), "", 4096, now_ - 720h);
        // A Trash file is planted with its matching trashinfo; the final comparison treats that
        // info file as going with the item.
        const std::string trash = platform::Environment::current()->dataHome + "/Trash";
        plant(trash + "/files/old-notes.txt", "", 4096, old);
        writeFile(
            trash + "/info/old-notes.txt.trashinfo",
            "[Trash Info]\nPath=/somewhere/old-notes.txt\nDeletionDate=2024-01-01T00:00:00\n");
        plant(sys("/Library/Caches/com.example.shared"), "blob", 2 * MiB, old);
        plant(sys("/Library/Logs/DiagnosticReports/kernel.panic"), "", 4096, old);
        plantLinuxJunk(old);
    }

    // The same things where a Linux desktop keeps them.
    void plantLinuxJunk(std::chrono::system_clock::time_point old) const {
        // Linux locations are built from the environment's dataHome, configHome, cacheHome and
        // stateHome, so they stay inside the test home.
        const auto& env = *platform::Environment::current();
        plant(env.dataHome + "/pnpm/store", "v3/files/00/x", 4096, old);
        plant(home(".docker/desktop/log"), "host/com.docker.backend.log", 2 * MiB, old);
        plant(env.configHome + "/Code/CachedData", "x/cache.bin", 4096, old);
        plant(env.cacheHome + "/mozilla", "firefox/x.default-release/cache2/entry", 2 * MiB, old);
        plant(home(".var/app/org.gimp.GIMP/cache/gegl-0.4"), "swap", 2 * MiB, old);
        plant(home("snap/firefox/common/.cache/mozilla"), "cache2/entry", 2 * MiB, old);
        plant(env.stateHome + "/nvim/lsp.log", "", 128 * 1024, old);
        plant(env.dataHome + "/xorg/Xorg.0.log.old", "", 128 * 1024, old);
        plant(home(".xsession-errors"), "", 128 * 1024, old);
        plant(home("Downloads/tool_1.0_amd64.deb"), "", 4096, now_ - 720h);
        plant(sys("/var/cache/apt/archives/firefox-esr_115.6_amd64.deb"), "", 2 * MiB, old);
        plant(sys("/var/cache/apt/pkgcache.bin"), "", 2 * MiB, old);
        plant(sys("/var/log/syslog.2.gz"), "", 4096, old);
        plant(sys("/var/log/apt/history.log.1.gz"), "", 4096, old);
        plant(sys("/var/log/journal/0f3c/system@0005f3-0001.journal"), "", 4096, old);
    }

    // What no rule may touch: protected, too small, too new, not junk.
    void plantKeepers() const {
        const auto old = now_ - 48h;
        plant(home("Documents/report.odt"), "", 4096, old);
        plant(home(".ssh/id_ed25519"), "", 4096, old);
        plant(home(".config/editor/settings.json"), "", 4096, old);
        plant(home("Library/Preferences/com.example.editor.plist"), "", 4096, old);
        plant(home("Library/Caches/com.apple.bird"), "db", 2 * MiB, old);
        plant(home("Library/Caches/tiny.cache"), "x", 4096, old);
        plant(home("Downloads/new.dmg"), "", 4096, now_ - 48h);
        plant(home("Downloads/photo.jpg"), "", 4096, now_ - 720h);
        plant(home("Projects/new-app"), "node_modules/left-pad/index.js", 2 * MiB, old);
        writeFile(home("Projects/new-app/package.json"), "{}");
        plant(devices() + "/" + keptUDID, "data/app.db", MiB, old);
        plant(home(".gradle/gradle.properties"), "", 4096, old);
        plant(sys("/Library/Caches/com.apple.amsd"), "blob", 2 * MiB, old);
        plant(sys("/Library/Preferences/com.example.plist"), "", 4096, old);
        // Created before the first listing, so it must still be there, unchanged, after cleaning.
        makeDirs(platform::Environment::current()->applicationDataFolder);
        plantLinuxKeepers(old);
    }

    // What stays on a Linux desktop: our own cache, saved sessions, application state and
    // settings, the logs being written, the package manager's lock and unfinished downloads.
    void plantLinuxKeepers(std::chrono::system_clock::time_point old) const {
        const auto& env = *platform::Environment::current();
        plant(env.cacheHome + "/Brimvale", "sizes.db", 2 * MiB, old);
        plant(env.cacheHome + "/sessions", "xfce4-session-host:0", 2 * MiB, old);
        plant(home(".var/app/org.gimp.GIMP/config/GIMP"), "gimprc", 2 * MiB, old);
        plant(home(".var/app/org.gimp.GIMP/data/GIMP"), "brushes/x", 2 * MiB, old);
        plant(env.stateHome + "/nvim/shada", "main.shada", 128 * 1024, old);
        plant(env.stateHome + "/wireplumber/default-nodes", "", 128 * 1024, old);
        plant(env.configHome + "/Code/User/settings.json", "", 4096, old);
        plant(home(".bash_history"), "", 128 * 1024, old);
        plant(sys("/var/log/syslog"), "", 4096, old);
        plant(sys("/var/log/journal/0f3c/system.journal"), "", 4096, old);
        // A zero-byte lock file, planted beside a partial download.
        plant(sys("/var/cache/apt/archives/lock"), "", 0, old);
        plant(sys("/var/cache/apt/archives/partial/libc6_2.36_amd64.deb"), "", 2 * MiB, old);
        plant(sys("/var/cache/debconf/config.dat"), "", 2 * MiB, old);
    }

    TempDir tools_;
    FakeTool docker_;
    FakeTool xcrun_;
    IsolatedJunk isolated_;
    // Captured once at construction, so every planted age is relative to the same moment.
    std::chrono::system_clock::time_point now_ = std::chrono::system_clock::now();
};

// The folders a rule's items must lie in, where the scan reads them.
std::vector<std::string> ruleFolders(const JunkRule& rule, const std::string& systemRoot) {
    std::vector<std::string> out;
    for (auto location :
         withLinuxLocations(rule, *platform::Environment::current()).linuxLocations) {
        if (location.system) {
            location.path = systemRoot + location.path;
        }
        for (const auto& folder : folders(location)) {
            out.push_back(folder);
        }
    }
    switch (rule.mode.kind) {
    case JunkRule::Mode::Kind::projectDependencies:
        return {paths::home()};
    case JunkRule::Mode::Kind::unavailableSimulators:
        return {paths::expanding("~/Library/Developer/CoreSimulator/Devices")};
    case JunkRule::Mode::Kind::docker:
        out.push_back(paths::expanding("~/Library/Containers/com.docker.docker/Data/log"));
        return out;
    case JunkRule::Mode::Kind::trash:
        return {platform::Environment::current()->dataHome + "/Trash/files"};
    default:
        break;
    }
    for (const auto& path : rule.paths) {
        out.push_back(path.starts_with('/') ? systemRoot + path : paths::expanding(path));
    }
    return out;
}

TEST_F(JunkEndToEnd, EverythingFoundBelongsToItsRuleAndCleaningTouchesNothingElse) {
    plantJunk();
    plantKeepers();
    // Snapshot of both the test home and the isolated system root, compared after cleaning.
    const std::vector<std::string> roots{testHome(), isolated_.root()};
    const auto before = listing(roots);

    JunkScanOptions options;
    // Without includeSystem the administrator rules would not be scanned, and no item would need
    // the prompt.
    options.includeSystem = true;
    const auto results = JunkScanner::scan(options);

    std::set<std::string> ruleIDs;
    std::set<std::string> found;
    std::vector<JunkItem> items;
    for (const auto& result : results) {
        SCOPED_TRACE(result.id());
        ruleIDs.insert(result.id());
        EXPECT_FALSE(result.accessDenied);
        for (const auto& item : result.items) {
            SCOPED_TRACE(item.url);
            EXPECT_EQ(item.ruleID, result.id());
            // A false second member means the same URL was already reported, by this rule or
            // another.
            EXPECT_TRUE(found.insert(item.url).second) << "found by two rules";
            items.push_back(item);

            const auto inside = std::ranges::any_of(
                ruleFolders(result.rule, isolated_.root()),
                [&](const std::string& folder) { return paths::isSameOrInside(item.url, folder); });
            switch (item.action.kind()) {
            case CleanAction::Kind::trash:
            case CleanAction::Kind::adminDelete:
                EXPECT_TRUE(inside);
                EXPECT_NO_THROW(SafetyGuard::validate(item.url));
                // An item is deleted by the administrator exactly when its rule needs
                // administrator rights.
                EXPECT_EQ(item.action == CleanAction::adminDelete(), result.rule.needsAdmin);
                break;
            case CleanAction::Kind::deletePermanently:
                EXPECT_TRUE(inside);
                EXPECT_EQ(result.id(), "trash");
                break;
            case CleanAction::Kind::deleteSimulator:
                EXPECT_TRUE(inside);
                EXPECT_EQ(item.action.udid(), goneUDID);
                break;
            // Docker items are not files, so only their owner and their fixed reported size are
            // checked.
            case CleanAction::Kind::dockerPrune:
                EXPECT_EQ(result.id(), "docker");
                EXPECT_EQ(item.size, 2'000'000'000);
                break;
            }
        }
    }
    std::set<std::string> allRules;
    // Every catalogue rule must have produced a result, even if empty, so no rule goes untested.
    for (const auto& rule : JunkCatalog::rules(14, 90)) {
        allRules.insert(rule.id);
    }
    EXPECT_EQ(ruleIDs, allRules);

    auto admin = std::make_shared<FakeAdminBackend>();
    admin->answerByRunning();
    const auto scope = useAdminBackend(admin);
    const CleanOutcome outcome = JunkScanner::clean(items, "Cleanup");
    // The streamed message is evaluated only when the expectation fails, so front() is called only
    // on a non-empty list.
    EXPECT_TRUE(outcome.failures.empty())
        << outcome.failures.front().path << ": " << outcome.failures.front().reason;
    // Every item found must count as removed, which means no found item lies inside another.
    EXPECT_EQ(outcome.removedCount, static_cast<int>(items.size()));
    EXPECT_EQ(admin->calls().size(), 1u);

    // What moved to the Trash is listed in the history; the history itself is new, and so is
    // its lock file.
    std::set<std::string> added{Trasher::historyURL(), Trasher::historyLockURL()};
    const std::string trashInfo = platform::Environment::current()->dataHome + "/Trash/info/";
    for (const auto& record : Trasher::shared().history()) {
        for (const auto& entry : record.entries) {
            EXPECT_FALSE(paths::exists(entry.original)) << entry.original;
            if (entry.trashed) {
                EXPECT_TRUE(paths::exists(*entry.trashed)) << *entry.trashed;
                added.insert(*entry.trashed);
                // The info file is named after the trashed file's last component, plus
                // ".trashinfo".
                added.insert(trashInfo + paths::lastComponent(*entry.trashed) + ".trashinfo");
            }
        }
    }
    found.insert(trashInfo + "old-notes.txt.trashinfo"); // goes with its Trash item
    // After removing what was junk from the before-listing and what cleaning added from the
    // after-listing, the two must match exactly.
    EXPECT_EQ(differences(without(before, found), without(listing(roots), added)),
              std::vector<std::string>{});
}

} // namespace
} // namespace ferrow
