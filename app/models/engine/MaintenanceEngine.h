#pragma once

#include "host/launch/LaunchItem.h"
#include "host/maintenance/Maintenance.h"
#include "host/trash/CleanOutcome.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale {

// The maintenance tasks and the launch items of the Performance module. Running tasks,
// switching and removing launch items wait for commands and may show the administrator prompt:
// blocking calls, made on a worker.
class MaintenanceEngine {
public:
    virtual ~MaintenanceEngine() = default;
    virtual std::vector<ferrow::MaintenanceTask> tasks() = 0;
    virtual std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>& tasks) = 0;
    virtual std::vector<ferrow::LaunchItem> launchItems() = 0;

    // Switches the item on or off; the failure's text when it did not work.
    virtual std::optional<std::string> setEnabled(bool enabled, const ferrow::LaunchItem& item) = 0;
    // Unloads a user agent and moves its property list to the Trash.
    virtual ferrow::CleanOutcome remove(const ferrow::LaunchItem& item) = 0;
    // Opens the desktop's login-items settings where there are any.
    virtual void openLoginItemsSettings() = 0;

    // Calls the engine.
    static std::shared_ptr<MaintenanceEngine> standard();
};

} // namespace brimvale
