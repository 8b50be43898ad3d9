// The Applications module's parts made alone, each with only the services it is given: no
// application state around them, the removals' wait on a clock of the test's own.
#include "models/modules/ApplicationsInventory.h"
#include "models/modules/ApplicationsRemovals.h"

#include "app/support/AppFixture.h"
#include "app/support/ApplicationsFixture.h"
#include "app/support/Waiting.h"
#include "platform/fs/PathChecks.h"

#include <gtest/gtest.h>

#include <csignal>

namespace brimvale {
namespace {

using namespace testsupport;

TEST(ApplicationsPartsTest, RemovalsWaitForAQuittingAppOnTheSchedulerTheyAreGiven) {
    AppFixture fixture;
    const ApplicationsFixture apps{fixture.home};
    RunningSleeper running(apps);
    const std::string& sleeper = running.bundle;
    const std::string cache = apps.libraryFolder("Caches/" + running.id);
    ASSERT_TRUE(running.seenRunning());

    const EngineServices engines = EngineServices::standard();
    ApplicationsInventory inventory(engines.apps, *fixture.prefs);
    ApplicationsRemovals removals(engines, fixture.scheduler, inventory);
    ASSERT_TRUE(waitFor(inventory.scan()));
    inventory.focus(sleeper);
    removals.loadFocusedFiles();
    ASSERT_TRUE(waitUntil([&] { return !removals.loadingLeftovers(); }));
    ASSERT_EQ(removals.leftoverSelection(), (std::set<std::string>{cache}));

    auto uninstall = removals.uninstallFocused();
    ASSERT_TRUE(waitUntil([&] { return fixture.scheduler.pending() == 1; }));
    EXPECT_EQ(running.process.waitForEnd(5), SIGTERM);
    fixture.scheduler.advance(ApplicationsRemovals::quitWaitMilliseconds - 1);
    drain();
    EXPECT_TRUE(ferrow::paths::exists(sleeper));

    fixture.scheduler.advance(1);
    const auto outcome = waitFor(uninstall);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->removedCount, 2);
    EXPECT_FALSE(ferrow::paths::exists(sleeper));
    EXPECT_FALSE(ferrow::paths::exists(cache));
    // The uninstalled application leaves the inventory it was focused in.
    EXPECT_TRUE(inventory.apps().empty());
    EXPECT_FALSE(inventory.focusedApp());
    EXPECT_TRUE(removals.leftovers().empty());
    EXPECT_FALSE(removals.isWorking());
}

} // namespace
} // namespace brimvale
