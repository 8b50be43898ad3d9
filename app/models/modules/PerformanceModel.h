#pragma once

#include "host/launch/LaunchItem.h"
#include "host/maintenance/Maintenance.h"
#include "host/trash/CleanOutcome.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace brimvale {

// The Performance module: the maintenance tasks with the user's choice and their last results,
// and the launch agents and daemons. Lives on the GUI thread.
class PerformanceModel final : public QObject {
    Q_OBJECT
public:
    // The tabs of the Performance screen, in the picker's order.
    enum class Tab { maintenance, runningApps, launchItems };
    static constexpr std::array<Tab, 3> allTabs{Tab::maintenance, Tab::runningApps,
                                                Tab::launchItems};
    // The tab's label.
    static QString label(Tab tab);
    // The tab with exactly that label; nothing for any other text.
    static std::optional<Tab> tabFromLabel(const QString& label);

    explicit PerformanceModel(EngineServices engines, QObject* parent = nullptr);
    // Waits for the jobs under way.
    ~PerformanceModel() override;

    Tab tab() const { return tab_; }
    void setTab(Tab tab);

    // The task table in the engine's order.
    const std::vector<ferrow::MaintenanceTask>& tasks() const { return tasks_; }
    // The ids of the checked tasks; only ids of rows in `tasks` are kept.
    const std::set<std::string>& selectedTasks() const { return selectedTasks_; }
    void setSelectedTasks(std::set<std::string> ids);
    void setTaskSelected(const std::string& id, bool selected);
    // The outcome of each task of the last run.
    const std::map<std::string, ferrow::MaintenanceResult>& results() const { return results_; }
    // A run of the checked tasks is under way.
    bool running() const { return running_; }
    const std::vector<ferrow::LaunchItem>& launchItems() const { return launchItems_; }
    // Whether the launch items have been loaded at least once.
    bool loaded() const { return loaded_; }
    // The launch items whose program no longer exists, in list order.
    std::vector<ferrow::LaunchItem> brokenItems() const;

    // Reads the launch items on a worker, then the task table anew. Never cancelled.
    QFuture<void> load();
    // Runs the checked tasks in table order on a worker (the administrator ones behind one
    // password prompt) and stores one result per task.
    QFuture<void> runSelected();
    // Switches a launch item on a worker; on success the list is reloaded before the future
    // ends. The failure's text when the switch did not work (nothing is reloaded then).
    QFuture<std::optional<QString>> setEnabled(const ferrow::LaunchItem& item, bool enabled);
    // Unloads a user agent and moves its property list to the Trash on a worker, then reloads
    // the list whatever the outcome.
    QFuture<ferrow::CleanOutcome> remove(const ferrow::LaunchItem& item);
    void openLoginItemsSettings();
    // Shows the item's file in its folder (see `Reveal`); finishes once a failure was told.
    QFuture<void> reveal(const ferrow::LaunchItem& item);

signals:
    void tabChanged();
    void tasksChanged();
    void selectedTasksChanged();
    void resultsChanged();
    void runningChanged();
    void launchItemsChanged();
    void loadedChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void setTasks(std::vector<ferrow::MaintenanceTask> tasks);
    void setRunning(bool running);

    EngineServices engines_;
    Tab tab_ = Tab::maintenance;
    std::vector<ferrow::MaintenanceTask> tasks_;
    std::set<std::string> selectedTasks_;
    std::map<std::string, ferrow::MaintenanceResult> results_;
    bool running_ = false;
    std::vector<ferrow::LaunchItem> launchItems_;
    bool loaded_ = false;
    Continuations continuations_{this};
};

} // namespace brimvale
