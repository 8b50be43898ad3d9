/*
 * Keeps the lists and checks the Applications module removes from, and runs each removal on a
 * worker with its outcome applied on the GUI thread. Each removal sets a busy flag and starts a
 * detached job on the shared engine handles. It then chains a continuation through continuations_
 * that prunes the lists by the outcome's gone paths and clears the flag, and announces the future
 * with removalStarted. An uninstall may first ask the application to quit and then wait on a
 * scheduler delay tracked in waits_, which finish() ends early. What goes to the Trash is recorded
 * by path so that bringBack can list it again after a Put Back.
 */
#include "models/modules/ApplicationsRemovals.h"

#include "core/Sum.h"
#include "models/kit/GuiThread.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/Scheduler.h"
#include "models/modules/ApplicationsInventory.h"

#include <algorithm>
#include <map>

namespace brimvale {
namespace {

// Turns leftovers into Trash requests of path and size, one per file, in the same order.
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
    // The gone paths are gathered into a set once, before the filter, so each file costs one set
    // lookup.
    const std::set<std::string> gone = outcome.gone();
    std::vector<ferrow::Leftover> kept;
    std::ranges::copy_if(files, std::back_inserter(kept), [&gone](const ferrow::Leftover& file) {
        return !gone.contains(file.url);
    });
    return kept;
}

} // namespace

std::int64_t ApplicationsRemovals::OrphanGroup::size() const {
    // Adds the sizes of the group's items; orphanGroups sorts groups by this value.
    return ferrow::sum(items, [](const ferrow::Leftover& item) { return item.size; });
}

ferrow::Safety ApplicationsRemovals::OrphanGroup::safety() const {
    if (items.empty()) {
        return ferrow::Safety::review;
    }
    // Starts from safe and keeps the greatest Safety value met, so a single item above safe raises
    // the whole group to its level.
    ferrow::Safety most = ferrow::Safety::safe;
    for (const auto& item : items) {
        most = std::max(most, item.safety);
    }
    return most;
}

// Only the apps and Trash handles of engines are kept; scheduler and inventory are held by
// reference and must outlive this object.
ApplicationsRemovals::ApplicationsRemovals(const EngineServices& engines, Scheduler& scheduler,
                                           ApplicationsInventory& inventory, QObject* parent)
    : QObject(parent), engine_(engines.apps), trash_(engines.trash), scheduler_(scheduler),
      inventory_(inventory) {}

ApplicationsRemovals::~ApplicationsRemovals() {
    finish();
}

void ApplicationsRemovals::finish() {
    // A wait for an application to quit ends now: the removal the user confirmed goes on, as it
    // does when the application does not quit.
    for (const auto& wait : waits_) {
        // Each wait is held weakly; a delay the scheduler already ended and released is skipped.
        if (const auto promise = wait.lock()) {
            promise->finish();
        }
    }
    // The waits end before the drain, so a removal parked on a quit delay can move on to its
    // uninstall step while the drain waits for it.
    continuations_.drain();
}

void ApplicationsRemovals::reveal(const std::string& path) {
    // The job captures copies of the engine handle and the path, not this.
    detached(Priority::normal, [engine = engine_, path] { engine->reveal(path); });
}

void ApplicationsRemovals::setLeftoverSelection(std::set<std::string> selection) {
    setIfChanged(this, leftoverSelection_, std::move(selection),
                 &ApplicationsRemovals::leftoverSelectionChanged);
}

void ApplicationsRemovals::setOrphanSelection(std::set<std::string> selection) {
    setIfChanged(this, orphanSelection_, std::move(selection),
                 &ApplicationsRemovals::orphanSelectionChanged);
}

void ApplicationsRemovals::setLeftovers(std::vector<ferrow::Leftover> leftovers) {
    setIfChanged(this, leftovers_, std::move(leftovers), &ApplicationsRemovals::leftoversChanged);
}

void ApplicationsRemovals::setLoadingLeftovers(bool loading) {
    setIfChanged(this, loadingLeftovers_, loading, &ApplicationsRemovals::loadingLeftoversChanged);
}

void ApplicationsRemovals::setOrphans(std::vector<ferrow::Leftover> orphans) {
    setIfChanged(this, orphans_, std::move(orphans), &ApplicationsRemovals::orphansChanged);
    // A checked group that is no longer found is dropped from the selection, so the removal
    // never counts (or is enabled by) something that is not listed.
    std::set<std::string> kept;
    for (const auto& item : orphans_) {
        if (orphanSelection_.contains(item.bundleID)) {
            kept.insert(item.bundleID);
        }
    }
    // Example: the selection is {a, b} and the new list holds only items of bundle a, so the
    // selection becomes {a}; its signal follows the list's.
    setOrphanSelection(std::move(kept));
}

void ApplicationsRemovals::setWorking(bool working) {
    setIfChanged(this, isWorking_, working, &ApplicationsRemovals::isWorkingChanged);
}

void ApplicationsRemovals::setResetting(bool resetting) {
    setIfChanged(this, isResetting_, resetting, &ApplicationsRemovals::isResettingChanged);
}

void ApplicationsRemovals::setTrashingOrphans(bool trashing) {
    setIfChanged(this, isTrashingOrphans_, trashing,
                 &ApplicationsRemovals::isTrashingOrphansChanged);
}

std::int64_t ApplicationsRemovals::orphansTotal() const {
    return ferrow::sum(orphans_, [](const ferrow::Leftover& leftover) { return leftover.size; });
}

std::vector<ApplicationsRemovals::OrphanGroup> ApplicationsRemovals::orphanGroups() const {
    std::vector<OrphanGroup> groups;
    std::map<std::string, std::size_t> indexOf;
    for (const auto& item : orphans_) {
        // try_emplace adds a bundle only when first seen, with the index its group will take, so
        // groups form in order of first appearance.
        const auto [where, added] = indexOf.try_emplace(item.bundleID, groups.size());
        if (added) {
            groups.push_back({item.bundleID, {}});
        }
        groups[where->second].items.push_back(item);
    }
    // Largest group first; the stable sort keeps first-appearance order among equal sizes.
    // Example: items a 10, b 50, a 60 give a 70 and b 50, so a leads.
    std::ranges::stable_sort(groups, std::ranges::greater{}, &OrphanGroup::size);
    return groups;
}

void ApplicationsRemovals::loadFocusedFiles() {
    assertGuiThread();
    // The previous application's files and checks are cleared before the lookup, so they never
    // show under a new focus, nor when nothing is focused.
    setLeftovers({});
    setLeftoverSelection({});
    const auto app = inventory_.focusedInstalledApp();
    if (!app) {
        return;
    }
    setLoadingLeftovers(true);
    continuations_.then(
        detached(Priority::userInitiated,
                 [engine = engine_, app = *app] { return engine->leftovers(app); }),
        [this, path = app->url](std::vector<ferrow::Leftover> files) {
            if (inventory_.focusedApp() != path) {
                return; // the focus moved on; the newer focus owns the loading state
            }
            // Only files rated safe start checked; the others wait for the user.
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

std::vector<ferrow::Leftover> ApplicationsRemovals::checkedLeftovers() const {
    std::vector<ferrow::Leftover> checked;
    // Follows the order of leftovers_, not of the set, and ignores checked paths that are no
    // longer listed.
    std::ranges::copy_if(leftovers_, std::back_inserter(checked), [this](const auto& file) {
        return leftoverSelection_.contains(file.url);
    });
    return checked;
}

QString ApplicationsRemovals::uninstallVerb(const ferrow::InstalledApp& app) {
    using Origin = ferrow::InstalledApp::Origin;
    // Both Flatpak origins share one verb and a package names its package; AppImages, bundles and
    // any other origin value get the plain verb after the switch.
    switch (app.origin) {
    case Origin::flatpakUser:
    case Origin::flatpakSystem:
        return tr("Uninstalled with Flatpak \u00B7");
    case Origin::package:
        return tr("Removed package %1 \u00B7").arg(QString::fromStdString(app.package));
    case Origin::appImage:
    case Origin::bundle:
        break;
    }
    return tr("Uninstalled \u00B7");
}

QFuture<ferrow::CleanOutcome> ApplicationsRemovals::uninstallFocused() {
    assertGuiThread();
    const auto app = inventory_.focusedInstalledApp();
    // The verb is fixed before the removal starts, so a focus change during the quit wait cannot
    // alter the toast.
    const QString verb = app ? uninstallVerb(*app) : tr("Uninstalled \u00B7");
    if (!app) {
        // The focus went before the confirmation: nothing is removed, and that is reported.
        auto nothing = QtFuture::makeReadyFuture(ferrow::CleanOutcome{});
        emit removalStarted(nothing, verb);
        return nothing;
    }
    // What goes is decided now, when the user confirmed: the wait for a running application to
    // quit must not let another focus's files in.
    std::vector<ferrow::Leftover> files = checkedLeftovers();
    // Set only when something is to be removed; removeApp clears it after the uninstall.
    setWorking(true);
    auto engine = engine_;
    // Each then step returns a future of a future; the unwraps flatten them, so the caller's
    // future ends with the uninstall's outcome.
    auto removal = continuations_
                       .then(detached(Priority::userInitiated,
                                      [engine, app = *app] {
                                          // Runs on a worker: the answer says whether a quit was
                                          // asked, and an application that is not running goes
                                          // straight to removal.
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
    // Announced for the whole chain, quit wait included, so the toast reports the final outcome.
    emit removalStarted(removal, verb);
    return removal;
}

QFuture<ferrow::CleanOutcome> ApplicationsRemovals::removeApp(const ferrow::InstalledApp& app,
                                                              std::vector<ferrow::Leftover> files) {
    auto engine = engine_;
    return continuations_.then(
        detached(Priority::userInitiated,
                 [engine, app, files = std::move(files)] { return engine->uninstall(app, files); }),
        [this, app](ferrow::CleanOutcome outcome) {
            // Only when the application's own path is gone is it recorded for Put Back, forgotten
            // by the inventory and its file list cleared; if it stayed, its files stay listed.
            if (outcome.gone().contains(app.url)) {
                uninstalled_.insert_or_assign(app.url, app);
                inventory_.forget(app.url);
                setLeftovers({});
                setLeftoverSelection({});
            }
            // Cleared in either case, so a failed uninstall still ends the busy state.
            setWorking(false);
            return outcome;
        });
}

QFuture<ferrow::CleanOutcome> ApplicationsRemovals::removeLeftoversOnly() {
    assertGuiThread();
    // The checks are read now; changing them during the move changes nothing that goes.
    const auto items = trashItems(checkedLeftovers());
    setResetting(true);
    auto trash = trash_;
    auto removal =
        continuations_.then(detached(Priority::normal,
                                     [trash, items, title = tr("App data reset").toStdString()] {
                                         return trash->trash(items, title);
                                     }),
                            [this](ferrow::CleanOutcome outcome) {
                                setLeftovers(without(leftovers_, outcome));
                                // The selection keeps only paths still listed, so a checked file
                                // that could not move stays checked. Example: checked {x, y}, only
                                // x gone, selection becomes {y}.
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

QFuture<ferrow::CleanOutcome> ApplicationsRemovals::trashOrphans() {
    assertGuiThread();
    std::vector<ferrow::Leftover> checked;
    // Groups are checked by bundle identifier, so every file of a checked group goes.
    std::ranges::copy_if(orphans_, std::back_inserter(checked), [this](const auto& item) {
        return orphanSelection_.contains(item.bundleID);
    });
    const auto items = trashItems(checked);
    setTrashingOrphans(true);
    auto trash = trash_;
    auto removal = continuations_.then(
        detached(Priority::normal,
                 [trash, items, title = tr("Leftovers of removed apps").toStdString()] {
                     return trash->trash(items, title);
                 }),
        [this, checked](ferrow::CleanOutcome outcome) {
            const std::set<std::string> gone = outcome.gone();
            for (const auto& item : checked) {
                if (gone.contains(item.url)) {
                    // Only files that are actually gone are recorded by path, so bringBack can
                    // list them again.
                    trashedOrphans_.insert_or_assign(item.url, item);
                }
            }
            setOrphans(without(orphans_, outcome));
            // setOrphans has already pruned the selection; emptying it leaves nothing checked
            // after the move.
            setOrphanSelection({});
            setTrashingOrphans(false);
            return outcome;
        });
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

void ApplicationsRemovals::bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
    assertGuiThread();
    // Works on a copy so that the list and its signal change at most once for the whole batch.
    std::vector<ferrow::Leftover> orphans = orphans_;
    std::vector<ferrow::InstalledApp> apps;
    for (const auto& entry : restored) {
        if (const auto orphan = trashedOrphans_.find(entry.original);
            orphan != trashedOrphans_.end()) {
            // An orphan that is already listed again is not added twice; its record is dropped
            // either way.
            if (std::ranges::find(orphans, orphan->first, &ferrow::Leftover::url) ==
                orphans.end()) {
                orphans.push_back(orphan->second);
            }
            trashedOrphans_.erase(orphan);
        }
        // Each match is erased, so restoring the same path a second time brings nothing back.
        if (const auto app = uninstalled_.find(entry.original); app != uninstalled_.end()) {
            apps.push_back(app->second);
            uninstalled_.erase(app);
        }
    }
    // The copy only ever grows, so a changed size means something came back.
    if (orphans.size() != orphans_.size()) {
        setOrphans(std::move(orphans));
    }
    for (auto& app : apps) {
        inventory_.remember(std::move(app));
    }
}

QFuture<void> ApplicationsRemovals::delay(int milliseconds) {
    // The promise is owned by the scheduler's callback and held weakly in waits_, so it lives
    // until the callback has run.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // Expired entries are pruned on each new delay, so waits_ does not grow with every uninstall.
    std::erase_if(waits_, [](const auto& wait) { return wait.expired(); });
    waits_.push_back(promise);
    // Either this callback or finish() ends the wait, whichever comes first.
    scheduler_.after(milliseconds, this, [promise] { promise->finish(); });
    return future;
}

} // namespace brimvale
