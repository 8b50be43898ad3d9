/*
 * Runs the Performance screen: the maintenance task table with the user's checked ids, the last
 * run's results, and the launch items. Engine calls run on a worker through detached, and their
 * answers come back through continuations_ on the GUI thread, where fields are set and signals
 * emitted. load reads the launch items and then rereads the task table. setEnabled and remove
 * chain a load after the engine call and finish their own future only after it. The checked ids
 * are filtered to rows of the table whenever either of them changes.
 */
#include "models/modules/PerformanceModel.h"

#include "models/NameOrder.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "platform/desktop/DesktopServices.h"

#include <QPromise>

#include <algorithm>
#include <memory>

namespace brimvale {
namespace {

// The ids of the tasks flagged recommended, which are checked from the start.
std::set<std::string> recommendedIDs(const std::vector<ferrow::MaintenanceTask>& tasks) {
    std::set<std::string> ids;
    for (const auto& task : tasks) {
        if (task.recommended) {
            ids.insert(task.id);
        }
    }
    return ids;
}

// The ids that name a row of the table.
std::set<std::string> existing(std::set<std::string> ids,
                               const std::vector<ferrow::MaintenanceTask>& tasks) {
    // A linear search per id; for example, ids {a, x} against rows a and b leave {a}.
    std::erase_if(ids, [&tasks](const std::string& id) {
        return std::ranges::none_of(tasks, [&id](const auto& task) { return task.id == id; });
    });
    return ids;
}

} // namespace

QString PerformanceModel::label(Tab tab) {
    switch (tab) {
    case Tab::maintenance:
        return tr("Maintenance");
    case Tab::runningApps:
        return tr("Running Apps");
    case Tab::launchItems:
        return tr("Startup Items");
    }
    // Reached only for a value outside the enum: an empty label.
    return {};
}

// Compares against the translated labels, so the text must match the current language exactly; the
// first match in allTabs order wins.
std::optional<PerformanceModel::Tab> PerformanceModel::tabFromLabel(const QString& text) {
    for (const Tab tab : allTabs) {
        if (label(tab) == text) {
            return tab;
        }
    }
    return std::nullopt;
}

// Relies on engines_ being declared before tasks_ and selectedTasks_. The engine's table is read
// twice, so the recommended ids are filtered against the table that was stored.
PerformanceModel::PerformanceModel(EngineServices engines, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), tasks_(engines_.maintenance->tasks()),
      selectedTasks_(recommendedIDs(engines_.maintenance->tasks())) {
    selectedTasks_ = existing(std::move(selectedTasks_), tasks_);
}

PerformanceModel::~PerformanceModel() {
    // Nothing here can be stopped: the jobs are short and a removal under way must end.
    continuations_.drain();
}

void PerformanceModel::setTab(Tab tab) {
    setIfChanged(this, tab_, tab, &PerformanceModel::tabChanged);
}

void PerformanceModel::setSelectedTasks(std::set<std::string> ids) {
    setIfChanged(this, selectedTasks_, existing(std::move(ids), tasks_),
                 &PerformanceModel::selectedTasksChanged);
}

// Goes through setSelectedTasks, so checking an id that has no row is dropped and changes nothing.
void PerformanceModel::setTaskSelected(const std::string& id, bool selected) {
    std::set<std::string> ids = selectedTasks_;
    if (selected) {
        ids.insert(id);
    } else {
        ids.erase(id);
    }
    setSelectedTasks(std::move(ids));
}

void PerformanceModel::setTasks(std::vector<ferrow::MaintenanceTask> tasks) {
    setIfChanged(this, tasks_, std::move(tasks), &PerformanceModel::tasksChanged);
    // A checked row that vanished would still count on the Run button and do nothing.
    setSelectedTasks(selectedTasks_);
}

void PerformanceModel::setRunning(bool running) {
    setIfChanged(this, running_, running, &PerformanceModel::runningChanged);
}

std::vector<ferrow::LaunchItem> PerformanceModel::brokenItems() const {
    std::vector<ferrow::LaunchItem> broken;
    // Keeps list order, which is the owner-name order that load sorted by.
    std::ranges::copy_if(launchItems_, std::back_inserter(broken),
                         [](const auto& item) { return item.programMissing(); });
    return broken;
}

QFuture<void> PerformanceModel::load() {
    auto engine = engines_.maintenance;
    // The engine is captured by value, so the worker lambda does not reach into the model.
    return continuations_.then(detached(Priority::normal,
                                        [engine] {
                                            // What the screen offers depends on the desktop's
                                            // services: asked here, off the GUI thread, and kept
                                            // for the environment.
                                            static_cast<void>(ferrow::platform::desktopServices());
                                            auto items = engine->launchItems();
                                            sortByName(items, [](const ferrow::LaunchItem& item) {
                                                return QString::fromStdString(item.owner());
                                            });
                                            return items;
                                        }),
                               [this](std::vector<ferrow::LaunchItem> items) {
                                   // On the GUI thread: the items first, then the task table is
                                   // reread here, and loaded_ turns true last, once both lists are
                                   // in.
                                   setIfChanged(this, launchItems_, std::move(items),
                                                &PerformanceModel::launchItemsChanged);
                                   setTasks(engines_.maintenance->tasks());
                                   setIfChanged(this, loaded_, true,
                                                &PerformanceModel::loadedChanged);
                               });
}

QFuture<void> PerformanceModel::runSelected() {
    // Running turns true and the old results are cleared before the job starts, so results from an
    // earlier run do not show during this one.
    setRunning(true);
    setAlways(this, results_, std::map<std::string, ferrow::MaintenanceResult>{},
              &PerformanceModel::resultsChanged);
    std::vector<ferrow::MaintenanceTask> chosen;
    // Walks tasks_ rather than the set, so the chosen tasks keep table order.
    std::ranges::copy_if(tasks_, std::back_inserter(chosen),
                         [this](const auto& task) { return selectedTasks_.contains(task.id); });
    auto engine = engines_.maintenance;
    return continuations_.then(
        detached(Priority::userInitiated,
                 [engine, chosen = std::move(chosen)] { return engine->run(chosen); }),
        [this](std::map<std::string, ferrow::MaintenanceResult> results) {
            setAlways(this, results_, std::move(results), &PerformanceModel::resultsChanged);
            setRunning(false);
        });
}

QFuture<std::optional<QString>> PerformanceModel::setEnabled(const ferrow::LaunchItem& item,
                                                             bool enabled) {
    // The answer exists only after a possible reload, so a promise shared by both continuations
    // carries it; it is started before its future is handed out.
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    QFuture<std::optional<QString>> future = promise->future();
    auto engine = engines_.maintenance;
    continuations_.then(
        detached(Priority::userInitiated,
                 [engine, item, enabled] { return engine->setEnabled(enabled, item); }),
        [this, promise](std::optional<std::string> failure) {
            // On failure the text is the result and no reload happens.
            if (failure) {
                promise->addResult(QString::fromStdString(*failure));
                promise->finish();
                return;
            }
            // On success an empty optional is set once the reload has finished.
            continuations_.then(load(), [promise] {
                promise->addResult(std::optional<QString>());
                promise->finish();
            });
        });
    return future;
}

QFuture<ferrow::CleanOutcome> PerformanceModel::remove(const ferrow::LaunchItem& item) {
    auto promise = std::make_shared<QPromise<ferrow::CleanOutcome>>();
    promise->start();
    QFuture<ferrow::CleanOutcome> future = promise->future();
    auto engine = engines_.maintenance;
    continuations_.then(
        detached(Priority::userInitiated, [engine, item] { return engine->remove(item); }),
        [this, promise](const ferrow::CleanOutcome& outcome) {
            // The outcome is forwarded only after the reload, whatever it says.
            continuations_.then(load(), [promise, outcome] {
                promise->addResult(outcome);
                promise->finish();
            });
        });
    // Emitted at once with the future, before the engine has done anything.
    emit removalStarted(future, tr("Removed \u00B7"));
    return future;
}

void PerformanceModel::openLoginItemsSettings() {
    engines_.maintenance->openLoginItemsSettings();
}

void PerformanceModel::reveal(const ferrow::LaunchItem& item) {
    engines_.maintenance->reveal(item.url);
}

} // namespace brimvale
