// The inspector side of the Applications module: the focused application's files, uninstalling
// it, Reset App, and removing the leftovers of removed applications.
#include "models/modules/ApplicationsModel.h"

#include "models/kit/GuiThread.h"
#include "models/kit/Pools.h"

#include <algorithm>

namespace brimvale {
namespace {

std::vector<ferrow::Trasher::Item> trashItems(const std::vector<ferrow::Leftover>& files) {
    std::vector<ferrow::Trasher::Item> items;
    items.reserve(files.size());
    for (const auto& file : files) {
        items.push_back({file.url, file.size});
    }
    return items;
}

// The files but those the removal's outcome says are gone, in their order.
std::vector<ferrow::Leftover> without(const std::vector<ferrow::Leftover>& files,
                                      const ferrow::CleanOutcome& outcome) {
    const std::set<std::string> gone = outcome.gone();
    std::vector<ferrow::Leftover> kept;
    std::ranges::copy_if(files, std::back_inserter(kept), [&gone](const ferrow::Leftover& file) {
        return !gone.contains(file.url);
    });
    return kept;
}

} // namespace

void ApplicationsModel::focus(std::optional<std::string> path) {
    assertGuiThread();
    setFocusedApp(std::move(path));
    setLeftovers({});
    setLeftoverSelection({});
    const auto app = focusedInstalledApp();
    if (!app) {
        return;
    }
    setLoadingLeftovers(true);
    auto engine = engines_.apps;
    continuations_.then(
        detached(Priority::userInitiated, [engine, app = *app] { return engine->leftovers(app); }),
        [this, path = app->url](std::vector<ferrow::Leftover> files) {
            if (focusedApp_ != path) {
                return; // the focus moved on; the newer focus owns the loading state
            }
            std::set<std::string> safe;
            for (const auto& file : files) {
                if (file.safety == ferrow::Safety::safe) {
                    safe.insert(file.url);
                }
            }
            setLeftovers(std::move(files));
            setLeftoverSelection(std::move(safe));
            setLoadingLeftovers(false);
        });
}

std::vector<ferrow::Leftover> ApplicationsModel::checkedLeftovers() const {
    std::vector<ferrow::Leftover> checked;
    std::ranges::copy_if(leftovers_, std::back_inserter(checked), [this](const auto& file) {
        return leftoverSelection_.contains(file.url);
    });
    return checked;
}

QFuture<ferrow::CleanOutcome> ApplicationsModel::uninstallFocused() {
    assertGuiThread();
    const auto app = focusedInstalledApp();
    const QString verb = tr("Uninstalled \u00B7");
    if (!app) {
        // The focus went before the confirmation: nothing is removed, and that is reported.
        auto nothing = QtFuture::makeReadyFuture(ferrow::CleanOutcome{});
        emit removalStarted(nothing, verb);
        return nothing;
    }
    // What goes is decided now, when the user confirmed: the wait for a running application to
    // quit must not let another focus's files in.
    std::vector<ferrow::Leftover> files = checkedLeftovers();
    setWorking(true);
    auto engine = engines_.apps;
    auto removal = continuations_
                       .then(detached(Priority::userInitiated,
                                      [engine, app = *app] {
                                          if (!engine->isRunning(app)) {
                                              return false;
                                          }
                                          engine->quit(app);
                                          return true;
                                      }),
                             [this, app = *app, files = std::move(files)](bool wasRunning) mutable {
                                 if (!wasRunning) {
                                     return removeApp(app, std::move(files));
                                 }
                                 // Asked once; after the wait the removal goes on whether it quit
                                 // or not.
                                 return continuations_
                                     .then(delay(quitWaitMilliseconds),
                                           [this, app, files = std::move(files)]() mutable {
                                               return removeApp(app, std::move(files));
                                           })
                                     .unwrap();
                             })
                       .unwrap();
    emit removalStarted(removal, verb);
    return removal;
}

QFuture<ferrow::CleanOutcome> ApplicationsModel::removeApp(const ferrow::InstalledApp& app,
                                                           std::vector<ferrow::Leftover> files) {
    auto engine = engines_.apps;
    return continuations_.then(
        detached(Priority::userInitiated,
                 [engine, app, files = std::move(files)] { return engine->uninstall(app, files); }),
        [this, app](ferrow::CleanOutcome outcome) {
            if (outcome.gone().contains(app.url)) {
                std::vector<ferrow::InstalledApp> remaining;
                std::ranges::copy_if(apps_, std::back_inserter(remaining),
                                     [&](const auto& each) { return each.url != app.url; });
                setApps(std::move(remaining));
                setFocusedApp(std::nullopt);
                setLeftovers({});
                setLeftoverSelection({});
            }
            setWorking(false);
            return outcome;
        });
}

QFuture<ferrow::CleanOutcome> ApplicationsModel::removeLeftoversOnly() {
    assertGuiThread();
    const auto items = trashItems(checkedLeftovers());
    setResetting(true);
    auto trash = engines_.trash;
    auto removal =
        continuations_.then(detached(Priority::normal,
                                     [trash, items, title = tr("App data reset").toStdString()] {
                                         return trash->trash(items, title);
                                     }),
                            [this](ferrow::CleanOutcome outcome) {
                                setLeftovers(without(leftovers_, outcome));
                                std::set<std::string> kept;
                                for (const auto& file : leftovers_) {
                                    if (leftoverSelection_.contains(file.url)) {
                                        kept.insert(file.url);
                                    }
                                }
                                setLeftoverSelection(std::move(kept));
                                setResetting(false);
                                return outcome;
                            });
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

QFuture<ferrow::CleanOutcome> ApplicationsModel::trashOrphans() {
    assertGuiThread();
    std::vector<ferrow::Leftover> checked;
    std::ranges::copy_if(orphans_, std::back_inserter(checked), [this](const auto& item) {
        return orphanSelection_.contains(item.bundleID);
    });
    const auto items = trashItems(checked);
    setTrashingOrphans(true);
    auto trash = engines_.trash;
    auto removal = continuations_.then(
        detached(Priority::normal,
                 [trash, items, title = tr("Leftovers of removed apps").toStdString()] {
                     return trash->trash(items, title);
                 }),
        [this](ferrow::CleanOutcome outcome) {
            setOrphans(without(orphans_, outcome));
            setOrphanSelection({});
            setTrashingOrphans(false);
            return outcome;
        });
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

} // namespace brimvale
