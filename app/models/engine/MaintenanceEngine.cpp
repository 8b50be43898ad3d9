#include "models/engine/MaintenanceEngine.h"

#include "host/launch/LaunchItems.h"

namespace brimvale {
namespace {

class StandardMaintenanceEngine final : public MaintenanceEngine {
public:
    std::vector<ferrow::MaintenanceTask> tasks() override { return ferrow::Maintenance::tasks(); }
    std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>& tasks) override {
        return ferrow::Maintenance::run(tasks);
    }
    std::vector<ferrow::LaunchItem> launchItems() override { return ferrow::LaunchItems::load(); }
};

} // namespace

std::shared_ptr<MaintenanceEngine> MaintenanceEngine::standard() {
    return std::make_shared<StandardMaintenanceEngine>();
}

} // namespace brimvale
