#pragma once

#include "core/ScanProgress.h"
#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "host/trash/CleanOutcome.h"
#include "host/updates/AppUpdate.h"
#include "host/updates/UpdateChecker.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

// Installed applications, their files, the leftovers of removed ones, uninstalling and the
// update check. Blocking calls, run on a worker; the update check goes through the network, so
// tests drive it with a fake.
class AppsEngine {
public:
    virtual ~AppsEngine() = default;
    virtual std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler& progress,
                                                   std::stop_token stop) = 0;
    virtual std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& app) = 0;
    virtual std::vector<ferrow::Leftover>
    orphans(const std::vector<ferrow::InstalledApp>& installed) = 0;
    virtual ferrow::CleanOutcome uninstall(const ferrow::InstalledApp& app,
                                           const std::vector<ferrow::Leftover>& leftovers) = 0;
    virtual bool isRunning(const ferrow::InstalledApp& app) = 0;
    // Asks every running instance of the application to quit (never forced); how many were asked.
    virtual int quit(const ferrow::InstalledApp& app) = 0;
    virtual ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>& apps,
                                                   const ferrow::ProgressHandler& progress) = 0;

    // Calls the engine.
    static std::shared_ptr<AppsEngine> standard();
};

} // namespace brimvale
