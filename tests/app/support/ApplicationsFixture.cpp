/*
 * Builds what the applications tests need under the fixture home: bundles with an Info dictionary
 * and a sized data file, bundles that run a sleep binary, files and folders in Library, and
 * inventory entries that exist only in memory. RunningSleeper starts the sleeper bundle as a child
 * process, and seenRunning polls until the inventory reports it running.
 */
#include "app/support/ApplicationsFixture.h"

#include "app/support/Waiting.h"
#include "host/apps/AppInventory.h"
#include "support/AppBundleFixture.h"
#include "support/AppFixtures.h"
#include "support/TempDir.h"

#include <unistd.h>

namespace brimvale::testsupport {

std::string ApplicationsFixture::bundle(const std::string& name, const std::string& bundleID,
                                        std::int64_t bytes, bool appStore,
                                        const std::optional<std::string>& feed) const {
    // The bundle goes in the home's Applications folder; for example, name "Notes" gives
    // "<home>/Applications/Notes.app".
    const std::string path = home.path("Applications/" + name + ".app");
    std::map<std::string, std::string> info{{"CFBundleName", name},
                                            {"CFBundleIdentifier", bundleID},
                                            {"CFBundleShortVersionString", "1.0"}};
    // SUFeedURL is written only when a feed is given, so a plain bundle has no update feed.
    if (feed) {
        info["SUFeedURL"] = *feed;
    }
    ferrow::testsupport::makeBundle(path, info);
    // Most of the bundle's size comes from this one file, which is why the size is only
    // approximate.
    ferrow::testsupport::writeFileOfSize(path + "/Contents/Resources/data.bin", bytes);
    // A receipt under Contents/_MASReceipt is what marks the bundle as coming from the App Store.
    if (appStore) {
        ferrow::testsupport::writeFile(path + "/Contents/_MASReceipt/receipt", "receipt");
    }
    return path;
}

std::string ApplicationsFixture::sleeperBundle(const std::string& name,
                                               const std::string& bundleID) const {
    return ferrow::testsupport::makeAppBundle(home.path("Applications"), name, bundleID, name,
                                              "/bin/sleep");
}

std::string ApplicationsFixture::libraryFile(const std::string& relative,
                                             std::int64_t bytes) const {
    return home.file("Library/" + relative, bytes);
}

std::string ApplicationsFixture::libraryFolder(const std::string& relative,
                                               std::int64_t bytes) const {
    // Writing the file creates the folder and its parents. The folder's path is returned, not the
    // file's.
    libraryFile(relative + "/data.bin", bytes);
    return home.path("Library/" + relative);
}

// Members initialise in declaration order (id, bundle, process), so id is set before process
// builds the bundle with it. The pid suffix keeps the identifier distinct from other test
// processes, and "30" keeps the sleeper alive for 30 seconds.
RunningSleeper::RunningSleeper(const ApplicationsFixture& apps)
    : id("com.example.sleeper" + std::to_string(::getpid())),
      bundle(apps.home.path("Applications/Sleeper.app")),
      process({apps.sleeperBundle("Sleeper", id), "30"}) {}

bool RunningSleeper::seenRunning() const {
    ferrow::InstalledApp probe;
    probe.bundleID = id;
    // The probe carries only the bundle identifier, which is all the running check is given here.
    // waitUntil repeats the check until it passes or gives up.
    return waitUntil([&] { return ferrow::AppInventory::isRunning(probe); });
}

ferrow::InstalledApp plantedApp(const std::string& name, const std::string& bundleID,
                                std::int64_t size,
                                std::optional<std::chrono::system_clock::time_point> lastUsed,
                                bool isAppStore) {
    ferrow::InstalledApp app;
    // The url points at the root /Applications folder, not the fixture home, so the entry need not
    // exist on disk.
    app.url = "/Applications/" + name + ".app";
    app.name = name;
    app.bundleID = bundleID;
    app.size = size;
    app.lastUsed = lastUsed;
    app.isAppStore = isAppStore;
    // For example, "com.apple.Safari" gives true and "com.example.tool" gives false.
    app.isApple = bundleID.starts_with("com.apple.");
    return app;
}

} // namespace brimvale::testsupport
