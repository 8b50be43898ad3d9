// Uninstalling a running AppImage: its processes (a real one whose environment names the file) are
// asked to quit before it goes to the Trash, and one that does not quit keeps it where it is.
#include "models/modules/ApplicationsModel.h"

#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "host/apps/AppInventory.h"
#include "platform/fs/PathChecks.h"
#include "support/SpawnedChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace brimvale {
namespace {

using namespace testsupport;

// Fixture that plants one AppImage file, 30000 bytes under the home's Applications folder, as the
// only application the engine's scan returns.
class AppImageUninstallTest : public ApplicationsTest {
protected:
    AppImageUninstallTest() {
        // The file really exists on disk, so the uninstall has something to move to the Trash. Its
        // size matches app.size below.
        ferrow::testsupport::writeFileOfSize(appImage, 30000);
        app.url = appImage;
        app.name = "Editor";
        app.bundleID = "Editor";
        app.version = "2.1.0";
        app.origin = ferrow::InstalledApp::Origin::appImage;
        app.executable = "editor";
        app.size = 30000;
        // plantedScans holds a single listing that contains only this app.
        engine->plantedScans = {{app}};
    }
    // Scans, focuses the AppImage, and waits until the removals have stopped loading leftovers, so
    // an uninstall that follows does not start while that lookup is still running.
    void scanAndFocus() {
        ASSERT_TRUE(waitFor(model().scan()));
        model().focus(appImage);
        ASSERT_TRUE(waitUntil([&] { return !model().removals().loadingLeftovers(); }));
        ASSERT_EQ(model().inventory().focusedApp(), appImage);
    }

    // The path lies inside the fixture's home, and app.url points at it.
    const std::string appImage = fixture.home.path("Applications/Editor-2.1.0-x86_64.AppImage");
    ferrow::InstalledApp app;
};

TEST_F(AppImageUninstallTest, ItsProcessesAreAskedToQuitBeforeItGoesToTheTrash) {
    // The program the AppImage mounted: its environment names the file.
    ferrow::testsupport::SpawnedChild running(
        {"/usr/bin/env", "APPIMAGE=" + appImage, "/bin/sleep", "30"});
    // The test waits until AppInventory sees the spawned process as running this app, through the
    // APPIMAGE variable that env puts in its environment.
    ASSERT_TRUE(waitUntil([&] { return ferrow::AppInventory::isRunning(app); }));
    scanAndFocus();

    auto uninstall = model().removals().uninstallFocused();
    // One pending entry on the test's scheduler is the wait for the program to quit. Nothing more
    // happens until the test advances that scheduler.
    ASSERT_TRUE(waitUntil([&] { return fixture.scheduler.pending() == 1; }));
    EXPECT_EQ(engine->quitRequests.load(), 1);
    // The process ends by SIGTERM, so the quit request really reached it. Until the wait runs out,
    // nothing is uninstalled and the file stays in place.
    EXPECT_EQ(running.waitForEnd(5), SIGTERM);
    EXPECT_EQ(engine->uninstalls.load(), 0);
    EXPECT_TRUE(ferrow::paths::exists(appImage));

    // Advancing the scheduler by quitWaitMilliseconds ends the wait. The process has already quit,
    // so the AppImage is moved to the Trash.
    fixture.scheduler.advance(ApplicationsRemovals::quitWaitMilliseconds);
    const auto outcome = waitFor(uninstall);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_EQ(outcome->removedCount, 1);
    EXPECT_FALSE(ferrow::paths::exists(appImage));
    EXPECT_EQ(fixture.home.trashContents(),
              (std::vector<std::string>{"Editor-2.1.0-x86_64.AppImage"}));
    EXPECT_TRUE(model().inventory().apps().empty());
}

// trap '' TERM makes the shell ignore SIGTERM, and the ignored signal carries over to sleep
// through exec, so the quit request leaves the process running.
TEST_F(AppImageUninstallTest, OneThatDoesNotQuitIsRefusedAndStays) {
    // It ignores the request to quit.
    ferrow::testsupport::SpawnedChild running({"/usr/bin/env", "APPIMAGE=" + appImage, "/bin/sh",
                                               "-c", "trap '' TERM; exec /bin/sleep 30"});
    ASSERT_TRUE(waitUntil([&] { return ferrow::AppInventory::isRunning(app); }));
    scanAndFocus();

    auto uninstall = model().removals().uninstallFocused();
    ASSERT_TRUE(waitUntil([&] { return fixture.scheduler.pending() == 1; }));
    EXPECT_EQ(engine->quitRequests.load(), 1);
    fixture.scheduler.advance(ApplicationsRemovals::quitWaitMilliseconds);
    const auto outcome = waitFor(uninstall);
    ASSERT_TRUE(outcome);
    // Exactly one failure is reported, with the app's name in its reason. Nothing is removed, the
    // process still runs, the file and the listing stay, and the removals are no longer working.
    ASSERT_EQ(outcome->failures.size(), 1u);
    EXPECT_EQ(outcome->failures[0].reason, "Editor is still running. Quit it and try again.");
    EXPECT_EQ(outcome->removedCount, 0);
    EXPECT_TRUE(running.isRunning());
    EXPECT_TRUE(ferrow::paths::exists(appImage));
    EXPECT_TRUE(fixture.home.trashContents().empty());
    EXPECT_EQ(model().inventory().apps().size(), 1u);
    EXPECT_FALSE(model().removals().isWorking());
}

// Put Back of the uninstall brings back the AppImage (its data with it: the engine's tests), and
// the list shows it again.
TEST_F(AppImageUninstallTest, PutBackBringsBackTheAppImageAndListsItAgain) {
    // No process is running this time, so the uninstall below is not held back by any quit
    // request.
    scanAndFocus();
    const auto outcome = waitFor(model().removals().uninstallFocused());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->failures.empty());
    // The record ID is what putBack takes to find the removal in the history.
    ASSERT_TRUE(outcome->recordID);
    EXPECT_FALSE(ferrow::paths::exists(appImage));
    EXPECT_TRUE(model().inventory().apps().empty());

    // The future from putBack resolves to the number of items put back: here only the AppImage.
    EXPECT_EQ(waitFor(state->putBack(QString::fromStdString(*outcome->recordID))), 1);
    EXPECT_TRUE(ferrow::paths::exists(appImage));
    ASSERT_EQ(model().inventory().apps().size(), 1u);
    EXPECT_EQ(model().inventory().apps()[0].url, appImage);
}

} // namespace
} // namespace brimvale
