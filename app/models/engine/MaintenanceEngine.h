#pragma once

#include "host/launch/LaunchItem.h"
#include "host/maintenance/Maintenance.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace brimvale {

// The maintenance tasks and the launch items of the Performance module. Running tasks may show
// the administrator prompt: a blocking call, run on a worker.
class MaintenanceEngine {
public:
    virtual ~MaintenanceEngine() = default;
    virtual std::vector<ferrow::MaintenanceTask> tasks() = 0;
    virtual std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>& tasks) = 0;
    virtual std::vector<ferrow::LaunchItem> launchItems() = 0;

    // Calls the engine.
    static std::shared_ptr<MaintenanceEngine> standard();
};

} // namespace brimvale
