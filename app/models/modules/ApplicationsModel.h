#pragma once

#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "host/trash/CleanOutcome.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/modules/ApplicationsInventory.h"
#include "models/modules/ApplicationsRemovals.h"
#include "models/modules/ApplicationsUpdates.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;
class Scheduler;

// The Applications module as the screens see it: the tab, and three parts behind it. The
// inventory holds the installed applications with the uninstaller list's filter and search and
// the focused application; the removals hold the focused application's files, uninstalling and
// resetting it, and the leftovers of removed applications; the updates hold the update check.
class ApplicationsModel final : public QObject {
    Q_OBJECT
public:
    enum class Tab { uninstaller, leftovers, updates };
    using Filter = ApplicationsInventory::Filter;
    using OrphanGroup = ApplicationsRemovals::OrphanGroup;

    static const std::vector<Tab>& tabs();
    static const std::vector<Filter>& filters();
    static QString label(Tab tab);
    static QString label(Filter filter);
    // The case whose label is `text`; none for any other text.
    static std::optional<Tab> tabNamed(const QString& text);
    static std::optional<Filter> filterNamed(const QString& text);

    static constexpr std::int64_t largeAppBytes = ApplicationsInventory::largeAppBytes;
    static constexpr int quitWaitMilliseconds = ApplicationsRemovals::quitWaitMilliseconds;

    // The delays (the wait for a running application to quit) run on `scheduler`.
    ApplicationsModel(const EngineServices& engines, const Prefs& prefs, Scheduler& scheduler,
                      QObject* parent = nullptr);
    // Stops the scan, cuts the waits short and waits for the jobs under way.
    ~ApplicationsModel() override;

    Tab tab() const { return tab_; }
    Filter filter() const { return inventory_->filter(); }
    const QString& search() const { return inventory_->search(); }
    const Phase& phase() const { return inventory_->phase(); }
    const std::vector<ferrow::InstalledApp>& apps() const { return inventory_->apps(); }
    const std::optional<std::string>& focusedApp() const { return inventory_->focusedApp(); }
    const std::vector<ferrow::Leftover>& leftovers() const { return removals_->leftovers(); }
    const std::set<std::string>& leftoverSelection() const {
        return removals_->leftoverSelection();
    }
    bool loadingLeftovers() const { return removals_->loadingLeftovers(); }
    const std::vector<ferrow::Leftover>& orphans() const { return removals_->orphans(); }
    const std::set<std::string>& orphanSelection() const { return removals_->orphanSelection(); }
    const Phase& updatePhase() const { return updates_->phase(); }
    const std::vector<ferrow::AppUpdate>& updates() const { return updates_->updates(); }
    // The applications the last check could not ask about, each with why, and how many it did
    // ask (their sources answered).
    const std::vector<ferrow::UncheckedApp>& uncheckedApps() const {
        return updates_->uncheckedApps();
    }
    std::size_t checkedApps() const { return updates_->checkedApps(); }
    bool isWorking() const { return removals_->isWorking(); }
    // True while Reset App moves files, and while leftovers of removed applications move.
    bool isResetting() const { return removals_->isResetting(); }
    bool isTrashingOrphans() const { return removals_->isTrashingOrphans(); }

    void setTab(Tab tab);
    void setFilter(Filter filter) { inventory_->setFilter(filter); }
    void setSearch(QString search) { inventory_->setSearch(std::move(search)); }
    void setLeftoverSelection(std::set<std::string> selection) {
        removals_->setLeftoverSelection(std::move(selection));
    }
    void setOrphanSelection(std::set<std::string> selection) {
        removals_->setOrphanSelection(std::move(selection));
    }

    // The rows of the uninstaller list: the applications passing the search and the filter, in
    // the order of `apps`.
    std::vector<ferrow::InstalledApp> visibleApps() const { return inventory_->visibleApps(); }
    // The removable applications not opened for "unusedAppDays" days.
    std::vector<ferrow::InstalledApp> unusedApps() const { return inventory_->unusedApps(); }
    // Whether an application was last used before the "unusedAppDays" limit (never opened counts
    // as the distant past); the unused filter adds removability.
    bool isStale(const ferrow::InstalledApp& app) const { return inventory_->isStale(app); }
    // The application the inspector shows: the one of `apps` whose path is `focusedApp`.
    std::optional<ferrow::InstalledApp> focusedInstalledApp() const {
        return inventory_->focusedInstalledApp();
    }

    // The total size of the leftovers of removed applications.
    std::int64_t orphansTotal() const { return removals_->orphansTotal(); }
    // The leftovers of removed applications by bundle identifier, largest group first.
    std::vector<OrphanGroup> orphanGroups() const { return removals_->orphanGroups(); }

    // Starts an inventory scan that looks for leftovers of removed applications too, stopping
    // the scan started before. The future finishes when the scan stored its results or was
    // dropped.
    QFuture<void> scan() { return inventory_->scan(); }
    // One inventory scan as part of the task whose token is `stop`. Stopped before the inventory
    // returns, it changes nothing; once the leftovers step has begun it always ends it.
    QFuture<void> scanAndWait(std::stop_token stop, bool includeOrphans) {
        return inventory_->scanAndWait(std::move(stop), includeOrphans);
    }
    // Stops waiting for the running inventory: done with an earlier list, idle without. A scan
    // already looking for leftovers still stores them.
    void cancel() { inventory_->cancel(); }

    // Focuses the application with that path (none to clear) and looks for its files; returns at
    // once. A file list arriving after the focus moved on is dropped.
    void focus(std::optional<std::string> path);
    // Moves the focused application and the files checked now to the Trash, asking it to quit
    // first when it runs. The files are taken when called, so changing the focus or the checks
    // during the wait changes nothing that is removed.
    QFuture<ferrow::CleanOutcome> uninstallFocused() { return removals_->uninstallFocused(); }
    // Reset App: moves the checked files of the focused application to the Trash and keeps it.
    QFuture<ferrow::CleanOutcome> removeLeftoversOnly() { return removals_->removeLeftoversOnly(); }
    // Moves the files of the checked groups of leftovers of removed applications to the Trash.
    QFuture<ferrow::CleanOutcome> trashOrphans() { return removals_->trashOrphans(); }
    // Items put back from the Trash: see ApplicationsRemovals::bringBack.
    void bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
        removals_->bringBack(restored);
    }
    // Starts an update check over the applications listed now; it cannot be stopped. Of
    // overlapping checks an older one never replaces what a newer one found.
    QFuture<void> checkUpdates() { return updates_->check(inventory_->apps()); }

    // Opens a file manager window with the file selected (in the background).
    void reveal(const std::string& path);

signals:
    void tabChanged();
    void filterChanged();
    void searchChanged();
    void phaseChanged();
    void appsChanged();
    void focusedAppChanged();
    void leftoversChanged();
    void leftoverSelectionChanged();
    void loadingLeftoversChanged();
    void orphansChanged();
    void orphanSelectionChanged();
    void updatePhaseChanged();
    void updatesChanged();
    void isWorkingChanged();
    void isResettingChanged();
    void isTrashingOrphansChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void connectParts();

    std::shared_ptr<AppsEngine> engine_;
    Tab tab_ = Tab::uninstaller;
    // The parts, Qt children made in this order: the removals lean on the inventory.
    ApplicationsInventory* inventory_;
    ApplicationsRemovals* removals_;
    ApplicationsUpdates* updates_;
};

} // namespace brimvale
