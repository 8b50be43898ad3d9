// A package's removal through PackageKit when it is on the system bus (a fake on a private bus):
// planned first, refused when it would take any other package, then done behind PackageKit's own
// prompt. Nothing is removed that the plan did not show.
#include "DebianDesktop.h"

#include "engine/bus/FakePackageKit.h"
#include "host/apps/AppInventory.h"
#include "platform/Environment.h"
#include "platform/fs/PathChecks.h"
#include "support/FakeAdminBackend.h"
#include "support/PrivateBus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ferrow {
namespace {

using namespace testsupport;
using Lines = std::vector<std::string>;

// Package IDs in PackageKit's name;version;arch;data form, matching what the fake reports and what
// the expected call logs contain.
const std::string viewerID = "imgview;3.2-1;amd64;installed:debian";
const std::string pluginsID = "imgview-plugins;3.2-1;amd64;installed:debian";

// Each test gets a desktop with the viewer package, a private bus standing in for the system bus,
// a fake PackageKit on it and a recording administrator backend.
class PackageKitRemovalTest : public ::testing::Test {
protected:
    // Points the environment's system bus at the private bus and its administrator backend at the
    // fake. This lets any use of either be observed.
    PackageKitRemovalTest() {
        viewer = desktop.addPackage("imgview", "3.2-1", 2048, "org.example.ImageViewer",
                                    "Image Viewer", "imgview");
        platform::Environment environment = *platform::Environment::current();
        environment.systemBusAddress = systemBus.address().toStdString();
        environment.adminBackend = admin;
        scope = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
        // PackageKit starts with the viewer and one unrelated package, neither of whose removals
        // takes anything else along.
        packageKit.setInstalled({{viewerID}, {"unrelated;1.0;all;installed:debian"}});
    }

    // Rescans the inventory on each call. If the entry is missing it throws, so the test stops
    // instead of uninstalling some other app.
    InstalledApp imageViewer() const {
        const auto apps = AppInventory::scan();
        const auto found = std::find_if(apps.begin(), apps.end(), [](const InstalledApp& app) {
            return app.name == "Image Viewer";
        });
        if (found == apps.end()) {
            throw std::runtime_error("Image Viewer is not listed");
        }
        return *found;
    }

    DebianDesktop desktop;
    std::string viewer;
    // Declared before packageKit, whose initializer reads this bus's address, so the bus must be
    // constructed first.
    PrivateBus systemBus;
    FakePackageKit packageKit{systemBus.address()};
    std::shared_ptr<FakeAdminBackend> admin = std::make_shared<FakeAdminBackend>();
    // Declared last, so it is destroyed first and the environment is restored before the bus and
    // the fakes go away.
    std::unique_ptr<platform::ScopedEnvironment> scope;
};

TEST_F(PackageKitRemovalTest, RemovesThePackageAfterItsPlan) {
    const CleanOutcome outcome = AppInventory::uninstall(imageViewer(), {});
    // The streamed reason is evaluated only when the expectation fails, that is, only when
    // failures is non-empty, so front() is always valid there.
    EXPECT_TRUE(outcome.failures.empty()) << outcome.failures.front().reason;
    EXPECT_EQ(outcome.removedCount, 1);
    // The expected order: resolve the name to an ID, simulate the removal with dependencies, and
    // only then remove interactively.
    EXPECT_EQ(packageKit.calls(),
              (Lines{"Resolve imgview", "RemovePackages simulate deps " + viewerID,
                     "RemovePackages remove interactive " + viewerID}));
    EXPECT_EQ(packageKit.installed(), Lines{"unrelated;1.0;all;installed:debian"});
    // Neither apt-get, dpkg nor the administrator helper took part.
    EXPECT_EQ(desktop.commands().calls(), FakeCommands::Calls{});
    EXPECT_TRUE(admin->calls().empty());
}

TEST_F(PackageKitRemovalTest, APlanTakingAnotherPackageRemovesNothing) {
    // The viewer's entry now lists the plugins package as also taken by its removal, and the
    // plugins package is installed too.
    packageKit.setInstalled({{viewerID, {pluginsID}}, {pluginsID}});
    const CleanOutcome outcome = AppInventory::uninstall(imageViewer(), {});
    ASSERT_EQ(outcome.failures.size(), 1u);
    EXPECT_EQ(outcome.failures[0].reason,
              "Removing imgview would also remove imgview-plugins, so nothing was removed.");
    EXPECT_EQ(outcome.removedCount, 0);
    // The log stops after the simulation, with no RemovePackages remove call following the refused
    // plan.
    EXPECT_EQ(packageKit.calls(),
              (Lines{"Resolve imgview", "RemovePackages simulate deps " + viewerID}));
    EXPECT_EQ(packageKit.installed(), (Lines{viewerID, pluginsID}));
    // The app's desktop entry file is still on disk.
    EXPECT_TRUE(paths::exists(viewer));
}

TEST_F(PackageKitRemovalTest, PackageKitsRefusalsAreTheFailure) {
    struct Case {
        std::vector<FakePackageKit::Package> installed;
        unsigned error;
        std::string details;
        std::string reason;
    };
    // Error 48 with an authentication message becomes a cancelled password prompt. Error 26 passes
    // PackageKit's details through unchanged. The last case has the viewer absent, so Resolve
    // finds nothing and no removal error is set.
    const std::vector<Case> cases{
        {{{viewerID}},
         48,
         "Failed to obtain authentication.",
         "The administrator password prompt was cancelled."},
        {{{viewerID}}, 26, "Cannot get lock", "Cannot get lock"},
        {{{"unrelated;1.0;all;installed:debian"}},
         0,
         "",
         "PackageKit does not list imgview as installed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Reset on every iteration, so each case starts from its own installed list and removal
        // failure.
        packageKit.setInstalled(c.installed);
        packageKit.failRemovals(c.error, c.details);
        const CleanOutcome outcome = AppInventory::uninstall(imageViewer(), {});
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_EQ(outcome.failures[0].reason, c.reason);
        EXPECT_EQ(outcome.removedCount, 0);
        // A refused removal leaves PackageKit's installed count as it was.
        EXPECT_EQ(packageKit.installed().size(), c.installed.size());
    }
    // No refusal falls back to the administrator helper.
    EXPECT_TRUE(admin->calls().empty());
}

} // namespace
} // namespace ferrow
