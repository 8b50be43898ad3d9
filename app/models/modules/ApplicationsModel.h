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
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;
class Scheduler;

// The Applications module: the tab, and three parts the panes bind to. The inventory holds the
// installed applications with the uninstaller list's filter and search and the focused
// application; the removals hold the focused application's files, uninstalling and resetting it,
// and the leftovers of removed applications; the updates hold the update check. This model keeps
// what spans the parts and what the rest of the application reads of the module.
class ApplicationsModel final : public QObject {
    Q_OBJECT
public:
    enum class Tab { uninstaller, leftovers, updates };
    using Filter = ApplicationsInventory::Filter;

    static const std::vector<Tab>& tabs();
    static const std::vector<Filter>& filters();
    static QString label(Tab tab);
    static QString label(Filter filter);
    // The case whose label is `text`; none for any other text.
    static std::optional<Tab> tabNamed(const QString& text);
    static std::optional<Filter> filterNamed(const QString& text);

    // The delays (the wait for a running application to quit) run on `scheduler`.
    ApplicationsModel(const EngineServices& engines, const Prefs& prefs, Scheduler& scheduler,
                      QObject* parent = nullptr);
    // Stops the scan, cuts the waits short and waits for the jobs under way.
    ~ApplicationsModel() override;

    ApplicationsInventory& inventory() const { return *inventory_; }
    ApplicationsRemovals& removals() const { return *removals_; }
    ApplicationsUpdates& updates() const { return *updates_; }

    Tab tab() const { return tab_; }
    const Phase& phase() const { return inventory_->phase(); }
    const std::vector<ferrow::Leftover>& orphans() const { return removals_->orphans(); }
    void setTab(Tab tab);

    // The removable applications not opened for "unusedAppDays" days.
    std::vector<ferrow::InstalledApp> unusedApps() const { return inventory_->unusedApps(); }
    // The total size of the leftovers of removed applications.
    std::int64_t orphansTotal() const { return removals_->orphansTotal(); }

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
    // Items put back from the Trash: see ApplicationsRemovals::bringBack.
    void bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
        removals_->bringBack(restored);
    }
    // Starts an update check over the applications listed now; it cannot be stopped. Of
    // overlapping checks an older one never replaces what a newer one found.
    QFuture<void> checkUpdates() { return updates_->check(inventory_->apps()); }

signals:
    void tabChanged();
    void appsChanged();
    void orphansChanged();
    // A removal started: `removal` finishes once it has been recorded and stored, with the
    // outcome to report, `verb` naming the work ("Freed"). The application state runs it to its
    // report (RemovalFlow).
    void removalStarted(QFuture<ferrow::CleanOutcome> removal, QString verb);

private:
    void connectParts();

    Tab tab_ = Tab::uninstaller;
    // The parts, Qt children made in this order: the removals lean on the inventory.
    ApplicationsInventory* inventory_;
    ApplicationsRemovals* removals_;
    ApplicationsUpdates* updates_;
};

} // namespace brimvale
