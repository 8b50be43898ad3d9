// The Applications model's removals: the focused application's files, uninstalling (a running
// application too), Reset App and the leftovers of removed applications.
#include "models/modules/ApplicationsModel.h"

#include "app/support/ApplicationsTest.h"
#include "app/support/Waiting.h"
#include "app/support/Watchdog.h"
#include "models/HistoryTexts.h"
#include "platform/fs/PathChecks.h"
#include "support/AppBundleFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace brimvale {
namespace {

using namespace testsupport;

// Each helper waits for the model's asynchronous work so the tests read as plain steps; an ASSERT
// inside a helper leaves only that helper when it fails, and the test goes on.
class ApplicationsRemovalTest : public ApplicationsTest {
protected:
    // Fails when waitFor yields no result for the scan's future, so later steps never run against
    // an inventory the scan has not filled.
    void scan() { ASSERT_TRUE(waitFor(model().scan())); }
    void focus(const std::string& path) {
        model().focus(path);
        // Waits until the leftover search the focus starts has ended, so the tests read the
        // finished list and selection. A path no application has starts no search, so the wait
        // ends at once.
        ASSERT_TRUE(waitUntil([&] { return !model().removals().loadingLeftovers(); }));
    }
    // Keeps the order the removals part holds, so the tests compare whole vectors in that order,
    // for example the Application Support folder before the cache.
    std::vector<std::string> leftoverPaths() const {
        std::vector<std::string> paths;
        for (const auto& file : state->apps().removals().leftovers()) {
            paths.push_back(file.url);
        }
        return paths;
    }
};

TEST_F(ApplicationsRemovalTest, FocusChecksTheSafeFilesOfTheLatestFocusOnly) {
    const std::string editor = apps.bundle("Editor", "com.example.editor");
    const std::string viewer = apps.bundle("Viewer", "com.example.viewer");
    const std::string cache = apps.libraryFolder("Caches/com.example.editor");
    const std::string byName = apps.libraryFolder("Application Support/Editor");
    const std::string viewerPrefs = apps.libraryFile("Preferences/com.example.viewer.plist");
    scan();

    // The editor's search is held until the viewer's files have arrived.
    Gate editorHeld;
    // The hook runs before each application's leftover search, and only the editor's search blocks
    // on the gate, so it stays open while the viewer's search runs through.
    engine->beforeLeftovers = [&](const ferrow::InstalledApp& app) {
        if (app.name == "Editor") {
            editorHeld.wait();
        }
    };
    // Calls the model directly and not the focus helper, because the helper's wait would never end
    // while the editor's search is held.
    model().focus(editor);
    // Still loading, because the editor's search is blocked on the gate.
    EXPECT_TRUE(model().removals().loadingLeftovers());
    // The helper's wait ends although the editor's search is still blocked, so a search for an
    // earlier focus no longer counts as loading.
    focus(viewer);
    EXPECT_EQ(leftoverPaths(), (std::vector<std::string>{viewerPrefs}));
    // Letting the held search finish, then draining, sleeping 50 ms and draining again, gives its
    // late result time to reach the model; the next checks show it was dropped.
    editorHeld.open();
    drain();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    drain();
    EXPECT_EQ(model().inventory().focusedApp(), viewer);
    EXPECT_EQ(leftoverPaths(), (std::vector<std::string>{viewerPrefs}));

    // The gate is still open, so this search runs through without being held.
    focus(editor);
    // Both the folder named after the application and the cache under its bundle id are found.
    EXPECT_EQ(leftoverPaths(), (std::vector<std::string>{byName, cache}));
    // The folder found by the name is for review, so it starts unchecked.
    EXPECT_EQ(model().removals().leftoverSelection(), (std::set<std::string>{cache}));

    // A path no application has focuses nothing and starts no search.
    model().focus(std::string("/nowhere.app"));
    // No search was started, so nothing is loading and the earlier list is cleared.
    EXPECT_FALSE(model().removals().loadingLeftovers());
    EXPECT_TRUE(model().removals().leftovers().empty());
    EXPECT_FALSE(model().inventory().focusedInstalledApp());
}

TEST_F(ApplicationsRemovalTest, UninstallMovesTheBundleAndExactlyTheCheckedFiles) {
    const std::string editor = apps.bundle("Editor", "com.example.editor", 20000);
    const std::string cache = apps.libraryFolder("Caches/com.example.editor", 8192);
    const std::string prefs = apps.libraryFile("Preferences/com.example.editor.plist");
    scan();
    focus(editor);
    // Only the cache stays checked, so the preferences file must survive the uninstall.
    model().removals().setLeftoverSelection({cache}); // the preferences stay

    // The editor is not running, so no quit wait is scheduled and the uninstall goes straight to
    // the removal.
    auto outcome = waitFor(model().removals().uninstallFocused());
    ASSERT_TRUE(outcome);
    // Two items moved: the bundle and the checked cache.
    EXPECT_EQ(outcome->removedCount, 2);
    EXPECT_TRUE(outcome->failures.empty());
    EXPECT_FALSE(ferrow::paths::exists(editor));
    EXPECT_FALSE(ferrow::paths::exists(cache));
    EXPECT_TRUE(ferrow::paths::exists(prefs));
    // The Trash holds the bundle's folder name and the last part of the cache's path.
    EXPECT_EQ(fixture.home.trashContents(),
              (std::vector<std::string>{"Editor.app", "com.example.editor"}));
    EXPECT_TRUE(model().inventory().apps().empty());
    EXPECT_FALSE(model().inventory().focusedApp());
    EXPECT_TRUE(model().removals().leftovers().empty());
    EXPECT_TRUE(model().removals().leftoverSelection().empty());
    EXPECT_FALSE(model().removals().isWorking());
    const auto history = state->engines().trash->history();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().title, "Removed Editor leftovers");
    EXPECT_EQ(history.front().kind, ferrow::CleanRecord::Kind::removedLeftovers);
    EXPECT_EQ(historyTexts::title(history.front()), QStringLiteral("Removed Editor leftovers"));
    EXPECT_EQ(history.front().entries.size(), 1u);

    // Nothing focused now: an empty outcome, nothing working.
    outcome = waitFor(model().removals().uninstallFocused());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->removedCount, 0);
    // The second call, with nothing focused, never reached the engine, so its uninstall count
    // stays at one.
    EXPECT_EQ(engine->uninstalls.load(), 1);
    EXPECT_FALSE(model().removals().isWorking());
}

TEST_F(ApplicationsRemovalTest, ARunningAppIsAskedToQuitAndAFocusChangeDuringTheWaitTakesNothing) {
    RunningSleeper running(apps);
    const std::string& sleeper = running.bundle;
    const std::string viewer = apps.bundle("Viewer", "com.example.viewer");
    const std::string sleeperCache = apps.libraryFolder("Caches/" + running.id);
    const std::string viewerCache = apps.libraryFolder("Caches/com.example.viewer");
    ASSERT_TRUE(running.seenRunning());
    scan();
    focus(sleeper);
    ASSERT_EQ(model().removals().leftoverSelection(), (std::set<std::string>{sleeperCache}));

    auto uninstall = model().removals().uninstallFocused();
    // The quit wait is the one task pending on the test's scheduler; once it is there, the quit
    // request has been sent.
    ASSERT_TRUE(waitUntil([&] { return fixture.scheduler.pending() == 1; }));
    EXPECT_TRUE(model().removals().isWorking());
    EXPECT_EQ(engine->quitRequests.load(), 1);
    // The running process ended on SIGTERM, so the quit request reached it as a terminate signal.
    EXPECT_EQ(running.process.waitForEnd(5), SIGTERM);

    // During the wait the user focuses another application; its files are checked at once.
    focus(viewer);
    ASSERT_EQ(model().removals().leftoverSelection(), (std::set<std::string>{viewerCache}));
    // The scheduler's time moves only by hand: 1499 ms leaves the wait one short, so nothing is
    // uninstalled yet; the last 1 ms lets it end and the removal runs.
    fixture.scheduler.advance(1499);
    drain();
    EXPECT_EQ(engine->uninstalls.load(), 0);
    EXPECT_TRUE(ferrow::paths::exists(sleeper));
    fixture.scheduler.advance(1);
    const auto outcome = waitFor(uninstall);
    ASSERT_TRUE(outcome);
    // The bundle and its own cache went, while the viewer's cache, checked later, stayed, so the
    // uninstall keeps the selection it was started with.
    EXPECT_EQ(outcome->removedCount, 2);
    EXPECT_FALSE(ferrow::paths::exists(sleeper));
    EXPECT_FALSE(ferrow::paths::exists(sleeperCache));
    EXPECT_TRUE(ferrow::paths::exists(viewerCache));
    // The bundle is gone, so whatever is focused by then is cleared.
    EXPECT_FALSE(model().inventory().focusedApp());
    // Only the viewer is left in the inventory.
    EXPECT_EQ(model().inventory().apps().size(), 1u);
    EXPECT_FALSE(model().removals().isWorking());
}

TEST_F(ApplicationsRemovalTest, AnUninstallWaitingForTheAppToQuitEndsWhenTheStateGoes) {
    RunningSleeper running(apps);
    const std::string& sleeper = running.bundle;
    const std::string cache = apps.libraryFolder("Caches/" + running.id);
    ASSERT_TRUE(running.seenRunning());
    scan();
    focus(sleeper);

    // The wait for the application to quit is under way when the state goes: the removal the
    // user confirmed goes on at once, and its future finishes with what it moved.
    const auto uninstall = model().removals().uninstallFocused();
    // The removal is parked in the quit wait before the state is destroyed.
    ASSERT_TRUE(waitUntil([&] { return fixture.scheduler.pending() == 1; }));
    {
        // Fails the test if destroying the state takes longer than 20 s, so a hang shows up as a
        // failure.
        const Watchdog guard(20s, "destroying the application state");
        state.reset();
    }
    // The future has already finished when the reset returns, and it was not canceled: the removal
    // ran during the destruction.
    ASSERT_TRUE(uninstall.isFinished());
    ASSERT_FALSE(uninstall.isCanceled());
    EXPECT_EQ(uninstall.result().removedCount, 2);
    EXPECT_FALSE(ferrow::paths::exists(sleeper));
    EXPECT_FALSE(ferrow::paths::exists(cache));
}

TEST_F(ApplicationsRemovalTest, ResetAppKeepsTheAppAndWhatCouldNotMove) {
    const std::string editor = apps.bundle("Editor", "com.example.editor");
    const std::string cache = apps.libraryFolder("Caches/com.example.editor", 8192);
    const std::string prefs = apps.libraryFile("Preferences/com.example.editor.plist");
    // A file the removal gate refuses (a key folder), checked like the others.
    const std::string guarded = fixture.home.file(".ssh/id_editor", 4096);
    // Adds the guarded file to the editor's leftovers, so it is listed and can be checked like a
    // found file.
    engine->extraLeftovers = {{guarded, "com.example.editor", "Scripts", 4096}};
    scan();
    focus(editor);
    // The preferences stay unchecked; the cache and the guarded file are checked.
    model().removals().setLeftoverSelection({cache, guarded});

    // Reset App moves only the checked leftovers and keeps the bundle; the resetting flag is
    // already on before the future is awaited.
    auto reset = model().removals().removeLeftoversOnly();
    EXPECT_TRUE(model().removals().isResetting());
    const auto outcome = waitFor(reset);
    ASSERT_TRUE(outcome);
    // The cache moved; the guarded file is the one failure.
    EXPECT_EQ(outcome->removedCount, 1);
    EXPECT_EQ(outcome->failures.size(), 1u);
    EXPECT_FALSE(model().removals().isResetting());
    EXPECT_TRUE(ferrow::paths::exists(editor));
    EXPECT_TRUE(ferrow::paths::exists(guarded));
    EXPECT_EQ(model().inventory().focusedApp(), editor);
    // After the reset the list keeps the unchecked preferences and the file that failed, while the
    // moved cache is gone.
    EXPECT_EQ(leftoverPaths(), (std::vector<std::string>{prefs, guarded}));
    // What failed stays checked, and the preferences stay unchecked.
    EXPECT_EQ(model().removals().leftoverSelection(), (std::set<std::string>{guarded}));
    EXPECT_EQ(state->engines().trash->history().front().title, "App data reset");
}

TEST_F(ApplicationsRemovalTest, LeftoversOfCheckedRemovedAppsMoveAndTheSelectionEmpties) {
    const std::string goneCache = apps.libraryFile("Caches/com.gone.tool/c.db", 20000);
    const std::string gonePrefs = apps.libraryFile("Preferences/com.gone.tool.plist");
    const std::string otherCache = apps.libraryFile("Caches/com.gone.other/c.db", 8192);
    scan();
    // Two groups, by bundle id: com.gone.tool with two files and com.gone.other with one.
    ASSERT_EQ(model().removals().orphanGroups().size(), 2u);
    // Nothing checked: nothing moves.
    auto outcome = waitFor(model().removals().trashOrphans());
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->removedCount, 0);
    // orphans() counts files, three in all, while orphanGroups() counts two groups.
    EXPECT_EQ(model().orphans().size(), 3u);

    // The selection is by group id, so both files of com.gone.tool are taken together.
    model().removals().setOrphanSelection({"com.gone.tool"});
    auto removal = model().removals().trashOrphans();
    EXPECT_TRUE(model().removals().isTrashingOrphans());
    outcome = waitFor(removal);
    ASSERT_TRUE(outcome);
    // Both files of the checked group moved.
    EXPECT_EQ(outcome->removedCount, 2);
    EXPECT_FALSE(ferrow::paths::exists(goneCache));
    EXPECT_FALSE(ferrow::paths::exists(gonePrefs));
    EXPECT_TRUE(ferrow::paths::exists(otherCache));
    // Only com.gone.other is left, and the selection is emptied after the move.
    ASSERT_EQ(model().removals().orphanGroups().size(), 1u);
    EXPECT_EQ(model().removals().orphanGroups()[0].id, "com.gone.other");
    EXPECT_TRUE(model().removals().orphanSelection().empty());
    EXPECT_FALSE(model().removals().isTrashingOrphans());
    EXPECT_EQ(state->engines().trash->history().front().title, "Leftovers of removed apps");
}

// Put Back of the leftovers of removed applications lists them again, and their size counts in
// the Smart Scan's total again, with no new scan.
TEST_F(ApplicationsRemovalTest, PutBackListsTheLeftoversOfRemovedAppsAgain) {
    const std::string goneCache = apps.libraryFile("Caches/com.gone.tool/c.db", 20000);
    apps.libraryFile("Caches/com.gone.other/c.db", 8192);
    scan();
    const std::int64_t before = model().orphansTotal();
    const std::int64_t smartBefore = state->smartTotalBytes();
    model().removals().setOrphanSelection({"com.gone.tool"});
    const auto outcome = waitFor(model().removals().trashOrphans());
    ASSERT_TRUE(outcome);
    // The record id is needed for Put Back below.
    ASSERT_TRUE(outcome->recordID);
    ASSERT_EQ(model().removals().orphanGroups().size(), 1u);
    EXPECT_LT(state->smartTotalBytes(), smartBefore);

    // Put Back reports 1 for the one record restored.
    EXPECT_EQ(waitFor(state->putBack(QString::fromStdString(*outcome->recordID))), 1);
    EXPECT_TRUE(ferrow::paths::exists(goneCache));
    ASSERT_EQ(model().removals().orphanGroups().size(), 2u);
    // Both totals return to their values from before the removal, with no new scan.
    EXPECT_EQ(model().orphansTotal(), before);
    EXPECT_EQ(state->smartTotalBytes(), smartBefore);
    // The restored group comes back unchecked.
    EXPECT_TRUE(model().removals().orphanSelection().empty());
}

} // namespace
} // namespace brimvale
