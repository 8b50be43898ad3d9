#pragma once

#include "host/launch/LaunchItem.h"
#include "host/maintenance/Maintenance.h"
#include "models/engine/EngineServices.h"

#include <QObject>

#include <map>
#include <string>
#include <vector>

namespace brimvale {

// The Performance module: the maintenance tasks with the user's choice and their last results,
// and the launch items.
class PerformanceModel final : public QObject {
    Q_OBJECT
public:
    explicit PerformanceModel(EngineServices engines, QObject* parent = nullptr);

    const std::vector<ferrow::MaintenanceTask>& tasks() const { return tasks_; }
    const std::map<std::string, ferrow::MaintenanceResult>& results() const { return results_; }
    const std::vector<ferrow::LaunchItem>& launchItems() const { return launchItems_; }
    // Whether the launch items have been loaded at least once.
    bool loaded() const { return loaded_; }

signals:
    void tasksChanged();
    void resultsChanged();
    void launchItemsChanged();
    void loadedChanged();

private:
    EngineServices engines_;
    std::vector<ferrow::MaintenanceTask> tasks_;
    std::map<std::string, ferrow::MaintenanceResult> results_;
    std::vector<ferrow::LaunchItem> launchItems_;
    bool loaded_ = false;
};

} // namespace brimvale
