/*
 * Binds the apps interface to the engine's static calls. Each override hands its arguments
 * unchanged to the inventory, the leftover finder or the update checker and returns their result,
 * keeping no state between calls. `standard()` builds a fresh shared instance, which is what lets
 * tests put a fake in its place.
 */
#include "models/engine/AppsEngine.h"

#include "host/apps/AppInventory.h"
#include "host/apps/LeftoverFinder.h"
#include "host/updates/UpdateChecker.h"

namespace brimvale {
namespace {

class StandardAppsEngine final : public AppsEngine {
public:
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler& progress,
                                           std::stop_token stop) override {
        // Moving the token in passes the caller's stop request straight to the inventory scan.
        return ferrow::AppInventory::scan(progress, std::move(stop));
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& app) override {
        return ferrow::LeftoverFinder::leftovers(app);
    }
    std::vector<ferrow::Leftover>
    orphans(const std::vector<ferrow::InstalledApp>& installed) override {
        return ferrow::LeftoverFinder::orphans(installed);
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp& app,
                                   const std::vector<ferrow::Leftover>& leftovers) override {
        // The leftovers the caller passes go to the inventory's uninstall with the app, and both
        // are reported in the one outcome returned.
        return ferrow::AppInventory::uninstall(app, leftovers);
    }
    bool isRunning(const ferrow::InstalledApp& app) override {
        return ferrow::AppInventory::isRunning(app);
    }
    int quit(const ferrow::InstalledApp& app) override {
        return ferrow::AppInventory::quitRunningInstances(app);
    }
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>& apps,
                                           const ferrow::ProgressHandler& progress) override {
        return ferrow::UpdateChecker::check(apps, progress);
    }
};

} // namespace

std::shared_ptr<AppsEngine> AppsEngine::standard() {
    return std::make_shared<StandardAppsEngine>();
}

} // namespace brimvale
