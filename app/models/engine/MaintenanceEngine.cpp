/*
 * Forwards the Performance module's maintenance tasks and launch items to the engine. The
 * launch-item switch, which reports failure by throwing, is turned into an optional message, so
 * callers on a worker get text back rather than an exception.
 */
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

    std::optional<std::string> setEnabled(bool enabled, const ferrow::LaunchItem& item) override {
        try {
            ferrow::LaunchItems::setEnabled(enabled, item);
            return std::nullopt;
        } catch (const ferrow::AdminRunner::Failure& failure) {
            return failure.description();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    }
    ferrow::CleanOutcome remove(const ferrow::LaunchItem& item) override {
        return ferrow::LaunchItems::remove(item);
    }
    void openLoginItemsSettings() override { ferrow::LaunchItems::openLoginItemsSettings(); }
};

} // namespace

std::shared_ptr<MaintenanceEngine> MaintenanceEngine::standard() {
    return std::make_shared<StandardMaintenanceEngine>();
}

} // namespace brimvale
