/*
 * Checks the application inventory against bundles built in a temporary folder. It tests which
 * bundles a scan lists and in what order, what is read from each Info.plist, the sizes and
 * last-used dates reported, cancellation, and finding and quitting running instances. The fixture
 * points the environment's application folders at the temporary tree for the test's lifetime, so
 * every scan sees only the bundles a test makes. RunningAppTest adds real child processes started
 * from copies of /bin/sleep placed inside a bundle, and kills any left in its destructor.
 */
#include "support/AppFixtures.h"

#include "host/apps/AppInventory.h"
#include "host/walker/FileWalker.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include <csignal>
#include <spawn.h>
#include <sys/statvfs.h>
#include <sys/wait.h>

namespace ferrow {
namespace {

using namespace testsupport;
using std::chrono::sys_days;
using namespace std::chrono;

// Three application folders (shared, the user's, utilities) and one that does not exist.
class AppInventoryTest : public ::testing::Test {
protected:
    // scoped_ is built from environment(), which reads dir_; dir_ is declared first, so it already
    // exists when scoped_ is initialised.
    AppInventoryTest() : scoped_(environment()) {}

    platform::Environment environment() const {
        platform::Environment env = *platform::Environment::current();
        // Utilities comes after the shared folder that contains it, and a folder that does not
        // exist is among the roots, so a scan must cope with a missing root.
        env.applicationFolders = {shared(), user(), shared() + "/Utilities", dir_ / "missing"};
        return env;
    }
    std::string shared() const { return dir_ / "Applications"; }
    std::string user() const { return dir_ / "home/Applications"; }

    TempDir dir_;
    platform::ScopedEnvironment scoped_;
};

// One row of the listing table: the fields the scan fills in, plus the removability derived from
// them.
struct ExpectedApp {
    std::string url;
    std::string name;
    std::string bundleID;
    std::string version;
    bool isAppStore;
    bool isApple;
    bool isRemovable;
    std::optional<std::string> feedURL;
};

TEST_F(AppInventoryTest, ListsTheFixtureWithNamesVersionsSizesAndOrigins) {
    const std::string a = shared();
    // The display name must win over the name, and the short version over the build number; the
    // well-formed feed URL is kept.
    makeBundle(a + "/Editor.app", {{"CFBundleDisplayName", "Editor Pro"},
                                   {"CFBundleName", "Editor"},
                                   {"CFBundleIdentifier", "com.example.editor"},
                                   {"CFBundleShortVersionString", "2.1"},
                                   {"CFBundleVersion", "210"},
                                   {"CFBundleExecutable", "editor"},
                                   {"SUFeedURL", "https://example.com/editor/appcast.xml"}});
    // Adds 100000 bytes, so Editor's reported size can be checked to include its contents.
    writeFileOfSize(a + "/Editor.app/Contents/Resources/data.bin", 100000);
    // A binary plist with only a build number, so the version falls back to 812. Its feed URL
    // holds a space and is dropped, and the receipt folder marks it as store-installed.
    makeBundle(a + "/Viewer.app",
               {{"CFBundleName", "Viewer"},
                {"CFBundleIdentifier", "org.sample.viewer"},
                {"CFBundleVersion", "812"},
                {"SUFeedURL", "http://exa mple.com/feed"}},
               PlistFormat::binary);
    writeFile(a + "/Viewer.app/Contents/_MASReceipt/receipt", "receipt");
    // An identifier under com.apple marks Notes as the platform's own and not removable.
    makeBundle(a + "/Notes.app", {{"CFBundleName", "Notes"},
                                  {"CFBundleIdentifier", "com.apple.Notes"},
                                  {"CFBundleShortVersionString", "4.11"}});
    // Pages is also the platform's own, but with a store receipt it stays removable.
    makeBundle(a + "/Pages.app",
               {{"CFBundleName", "Pages"}, {"CFBundleIdentifier", "com.apple.iWork.Pages"}},
               PlistFormat::binary);
    writeFile(a + "/Pages.app/Contents/_MASReceipt/receipt", "receipt");
    // A plist cut off inside a dict, a bundle with no Info.plist, an empty identifier and a plain
    // file named .app: none of these is listed.
    writeFile(a + "/Broken.app/Contents/Info.plist", "<?xml version=\"1.0\"?><plist><dict><key>");
    makeDirs(a + "/Empty.app/Contents");
    makeBundle(a + "/NoID.app", {{"CFBundleName", "No ID"}, {"CFBundleIdentifier", ""}});
    writeFile(a + "/Plain.app", "not a bundle");
    // Chess Club has no name key, so its name comes from the bundle folder; Too.app, two folders
    // below a root, is not listed.
    makeBundle(a + "/Games/Chess Club.app", {{"CFBundleIdentifier", "net.games.chess"}});
    makeBundle(a + "/Games/Deep/Too.app", {{"CFBundleIdentifier", "net.games.too"}});
    // A bundle with an upper-case .APP ending is not listed.
    makeBundle(a + "/Shouty.APP", {{"CFBundleIdentifier", "com.example.shouty"}});
    makeBundle(a + "/Utilities/Terminal.app",
               {{"CFBundleName", "Terminal"}, {"CFBundleIdentifier", "org.sample.terminal"}});
    // An empty display name is kept as the name instead of falling back to CFBundleName, and it
    // sorts first.
    makeBundle(a + "/Blank.app", {{"CFBundleDisplayName", ""},
                                  {"CFBundleName", "Blank"},
                                  {"CFBundleIdentifier", "com.example.blank"}});
    // Alpha here and alpha in the user's folder differ only in case; both are listed, Alpha first.
    makeBundle(a + "/Alpha.app",
               {{"CFBundleName", "Alpha"}, {"CFBundleIdentifier", "com.example.alpha-upper"}});
    makeDirs(user());
    // A link to a bundle already in the shared folder is counted, but the bundle is listed once,
    // under the shared path.
    std::filesystem::create_directory_symlink(a + "/Editor.app", user() + "/Editor.app");
    makeBundle(user() + "/alpha.app",
               {{"CFBundleName", "alpha"}, {"CFBundleIdentifier", "com.example.alpha-lower"}});
    // Utilities below the user's folder is not a root, so Hidden.app is not listed.
    makeBundle(user() + "/Utilities/Hidden.app", {{"CFBundleIdentifier", "com.example.hidden"}});

    std::mutex mutex;
    std::vector<ScanProgress> reports;
    // The reports are guarded by a mutex because the callback may run on another thread.
    const auto apps = AppInventory::scan([&](const ScanProgress& progress) {
        std::lock_guard lock(mutex);
        reports.push_back(progress);
    });

    // Every candidate is counted, the unreadable ones and the link to a listed bundle included.
    EXPECT_THAT(reports, ::testing::ElementsAre(ScanProgress{0.1, "Measuring 14 apps"}));
    // Sorted by name with case ignored: the empty name first, then Alpha before alpha, then Chess
    // Club through Viewer, where a plain byte comparison would put every capital first.
    const std::vector<ExpectedApp> expected{
        {a + "/Blank.app", "", "com.example.blank", "", false, false, true, {}},
        {a + "/Alpha.app", "Alpha", "com.example.alpha-upper", "", false, false, true, {}},
        {user() + "/alpha.app", "alpha", "com.example.alpha-lower", "", false, false, true, {}},
        {a + "/Games/Chess Club.app", "Chess Club", "net.games.chess", "", false, false, true, {}},
        {a + "/Editor.app", "Editor Pro", "com.example.editor", "2.1", false, false, true,
         "https://example.com/editor/appcast.xml"},
        {a + "/Notes.app", "Notes", "com.apple.Notes", "4.11", false, true, false, {}},
        {a + "/Pages.app", "Pages", "com.apple.iWork.Pages", "", true, true, true, {}},
        {a + "/Utilities/Terminal.app",
         "Terminal",
         "org.sample.terminal",
         "",
         false,
         false,
         true,
         {}},
        {a + "/Viewer.app", "Viewer", "org.sample.viewer", "812", true, false, true, {}},
    };
    ASSERT_EQ(apps.size(), expected.size());
    for (std::size_t i = 0; i < apps.size(); ++i) {
        SCOPED_TRACE(expected[i].url);
        const InstalledApp& app = apps[i];
        EXPECT_EQ(app.url, expected[i].url);
        EXPECT_EQ(app.name, expected[i].name);
        EXPECT_EQ(app.bundleID, expected[i].bundleID);
        EXPECT_EQ(app.version, expected[i].version);
        EXPECT_EQ(app.isAppStore, expected[i].isAppStore);
        EXPECT_EQ(app.isApple, expected[i].isApple);
        EXPECT_EQ(app.isRemovable(), expected[i].isRemovable);
        EXPECT_EQ(app.feedURL, expected[i].feedURL);
        // Each size must equal the walker's allocated size for the bundle, so the scan and the
        // walker measure alike.
        EXPECT_EQ(app.size, FileWalker::allocatedSize(app.url));
    }
    // In the sorted order apps[4] is Editor, and its 100000-byte data file must be included.
    EXPECT_GE(apps[4].size, 100000);
}

TEST_F(AppInventoryTest, LastUsedIsTheExecutablesAccessTimeAndScanningKeepsIt) {
    const std::string bundle = shared() + "/Editor.app";
    makeBundle(bundle,
               {{"CFBundleIdentifier", "com.example.editor"}, {"CFBundleExecutable", "editor"}});
    writeFileOfSize(bundle + "/Contents/Resources/data.bin", 5000);
    // A fixed past instant, set on both the executable and the bundle folder, so the date can only
    // come from one of them.
    const auto launched = sys_days{2021y / March / 4} + 9h;
    setTimes(bundle + "/Contents/MacOS/editor", launched);
    setTimes(bundle, launched);

    struct statvfs volume {};
    ASSERT_EQ(::statvfs(bundle.c_str(), &volume), 0);
    // On a volume mounted with noatime, access times are not kept, so no last-used date is
    // expected there.
    const bool keepsAccessTimes = (volume.f_flag & ST_NOATIME) == 0;
    const std::optional<system_clock::time_point> expected =
        keepsAccessTimes ? std::optional(launched) : std::nullopt;

    // Measuring lists the bundle's folders; that must not count as using the application.
    for (int scan = 0; scan < 2; ++scan) {
        const auto apps = AppInventory::scan();
        ASSERT_EQ(apps.size(), 1u);
        EXPECT_EQ(apps[0].lastUsed, expected);
    }
    EXPECT_EQ(AppInventory::lastUsedDate(bundle), expected);
    // A bundle that does not exist has no date.
    EXPECT_EQ(AppInventory::lastUsedDate(dir_ / "nothing.app"), std::nullopt);
}

TEST_F(AppInventoryTest, ABundleWithoutAnExecutableHasNoLastUsedDate) {
    // Measuring lists the bundle's folders, which sets the folder's access time to the scan's;
    // the folder tells nothing about use.
    const auto launched = sys_days{2021y / March / 4} + 9h;
    // The three bundles name no executable, an executable that is then deleted, and a path that
    // leaves the MacOS folder.
    for (const std::string name : {"NoExecutable", "Missing", "Outside"}) {
        const std::string bundle = shared() + "/" + name + ".app";
        std::map<std::string, std::string> info{{"CFBundleIdentifier", "com.example." + name}};
        if (name == "Missing") {
            info["CFBundleExecutable"] = "missing";
        } else if (name == "Outside") {
            info["CFBundleExecutable"] = "../../Outside";
        }
        makeBundle(bundle, info);
        // Deletes the executable made for Missing; for the other bundles the path does not exist
        // and remove just returns false.
        std::filesystem::remove(bundle + "/Contents/MacOS/missing");
        writeFileOfSize(bundle + "/Contents/Resources/data.bin", 5000);
        // Both folders get the old instant, so any date reported would have to come from a folder,
        // and none is expected.
        setTimes(bundle, launched);
        setTimes(bundle + "/Contents", launched);
    }
    const auto apps = AppInventory::scan();
    ASSERT_EQ(apps.size(), 3u);
    for (const InstalledApp& app : apps) {
        SCOPED_TRACE(app.url);
        EXPECT_EQ(app.lastUsed, std::nullopt);
        EXPECT_EQ(AppInventory::lastUsedDate(app.url), std::nullopt);
    }
}

TEST_F(AppInventoryTest, TheUtilitiesFolderIsAnApplicationRoot) {
    // Uses the environment of the real process, not the fixture's redirected one.
    const platform::Environment production = platform::Environment::fromProcess();
    const std::vector<std::string> roots = production.applicationFolders;
    const auto utilities = std::find(roots.begin(), roots.end(), "/Applications/Utilities");
    ASSERT_NE(utilities, roots.end());
    // After the shared and the user's folder, so that its bundles keep their own paths.
    EXPECT_EQ(utilities - roots.begin(), 2);
}

TEST_F(AppInventoryTest, ACancelledScanReturnsWithoutReading) {
    makeBundle(shared() + "/Editor.app", {{"CFBundleIdentifier", "com.example.editor"}});
    std::stop_source stop;
    // Stop is requested before the scan starts, so the scan must return an empty list even though
    // a bundle exists.
    stop.request_stop();
    EXPECT_TRUE(AppInventory::scan({}, stop.get_token()).empty());
}

// A real process whose executable lies in a fake bundle.
class RunningAppTest : public AppInventoryTest {
protected:
    pid_t launch(const std::string& bundle) {
        std::string executable = bundle + "/Contents/MacOS/sleeper";
        // Copying sleep into the bundle puts the running process's executable path inside that
        // bundle.
        std::filesystem::copy_file("/bin/sleep", executable);
        std::filesystem::permissions(executable, std::filesystem::perms::owner_all);
        std::string seconds = "60";
        char* argv[] = {executable.data(), seconds.data(), nullptr};
        pid_t pid = 0;
        // environ is this process's own environment, passed on to the child.
        if (::posix_spawn(&pid, executable.c_str(), nullptr, nullptr, argv, environ) != 0) {
            throw std::runtime_error("cannot start " + executable);
        }
        children_.push_back(pid);
        return pid;
    }

    // Kills and reaps every child still listed, so no sleeper outlives the test; a test that
    // reaped its own child clears the list first.
    ~RunningAppTest() override {
        for (const pid_t pid : children_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

    std::vector<pid_t> children_;
};

TEST_F(RunningAppTest, FindsAndQuitsTheInstancesOfOneBundleIdentifier) {
    const std::string bundle = shared() + "/Sleeper.app";
    // The process table is the whole machine's: an identifier of this test process alone keeps
    // other test runs' sleepers out of it.
    const std::string id = "com.example.sleeper" + std::to_string(::getpid());
    makeBundle(bundle, {{"CFBundleIdentifier", id}});
    makeBundle(shared() + "/Other.app", {{"CFBundleIdentifier", "com.example.other"}});
    const pid_t pid = launch(bundle);

    const auto apps = AppInventory::scan();
    ASSERT_EQ(apps.size(), 2u);
    const InstalledApp& other = apps[0];
    const InstalledApp& sleeper = apps[1];
    ASSERT_EQ(sleeper.bundleID, id);
    EXPECT_TRUE(AppInventory::isRunning(sleeper));
    EXPECT_FALSE(AppInventory::isRunning(other));
    // Identifier matching is case-sensitive: the same id with a capital S finds no running
    // instance.
    InstalledApp differentCase = sleeper;
    differentCase.bundleID = "com.example.Sleeper" + std::to_string(::getpid());
    EXPECT_FALSE(AppInventory::isRunning(differentCase));
    EXPECT_EQ(AppInventory::quitRunningInstances(other), 0);

    // Quitting reports one instance and must end it with SIGTERM, checked through waitpid;
    // children_ is cleared because this child is already reaped.
    EXPECT_EQ(AppInventory::quitRunningInstances(sleeper), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    children_.clear();
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_FALSE(AppInventory::isRunning(sleeper));
}

} // namespace
} // namespace ferrow
