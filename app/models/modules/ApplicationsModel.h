#pragma once

#include "core/Safety.h"
#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "host/trash/CleanOutcome.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"
#include "models/modules/ApplicationsUpdates.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>

#include <chrono>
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

// The Applications module: the installed applications with the uninstaller list's tab, filter
// and search; the focused application with the files it created; uninstalling and resetting it;
// the leftovers of removed applications; and the update check.
class ApplicationsModel final : public QObject {
    Q_OBJECT
public:
    enum class Tab { uninstaller, leftovers, updates };
    // The source filters name where an application came from, as the desktop installs them.
    enum class Filter { all, unused, large, appImage, flatpak, package };

    static const std::vector<Tab>& tabs();
    static const std::vector<Filter>& filters();
    static QString label(Tab tab);
    static QString label(Filter filter);
    // The case whose label is `text`; none for any other text.
    static std::optional<Tab> tabNamed(const QString& text);
    static std::optional<Filter> filterNamed(const QString& text);

    // Bigger than this is large: 500 MB, as sizes are shown.
    static constexpr std::int64_t largeAppBytes = 500'000'000;
    // How long the uninstall waits for a running application to quit.
    static constexpr int quitWaitMilliseconds = 1500;

    // The files one removed application left, by the bundle identifier they share.
    struct OrphanGroup {
        std::string id;
        std::vector<ferrow::Leftover> items;

        std::int64_t size() const;
        // The most cautious level among the items; review for a group without items.
        ferrow::Safety safety() const;
    };

    // The delays (the wait for a running application to quit) run on `scheduler`.
    ApplicationsModel(EngineServices engines, const Prefs& prefs, Scheduler& scheduler,
                      QObject* parent = nullptr);
    // Stops the scan, cuts the waits short and waits for the jobs under way.
    ~ApplicationsModel() override;

    Tab tab() const { return tab_; }
    Filter filter() const { return filter_; }
    const QString& search() const { return search_; }
    const Phase& phase() const { return phase_; }
    const std::vector<ferrow::InstalledApp>& apps() const { return apps_; }
    const std::optional<std::string>& focusedApp() const { return focusedApp_; }
    const std::vector<ferrow::Leftover>& leftovers() const { return leftovers_; }
    const std::set<std::string>& leftoverSelection() const { return leftoverSelection_; }
    bool loadingLeftovers() const { return loadingLeftovers_; }
    const std::vector<ferrow::Leftover>& orphans() const { return orphans_; }
    const std::set<std::string>& orphanSelection() const { return orphanSelection_; }
    const Phase& updatePhase() const { return updates_->phase(); }
    const std::vector<ferrow::AppUpdate>& updates() const { return updates_->updates(); }
    // The applications the last check could not ask about, each with why, and how many it did
    // ask (their sources answered).
    const std::vector<ferrow::UncheckedApp>& uncheckedApps() const {
        return updates_->uncheckedApps();
    }
    std::size_t checkedApps() const { return updates_->checkedApps(); }
    bool isWorking() const { return isWorking_; }
    // True while Reset App moves files, and while leftovers of removed applications move.
    bool isResetting() const { return isResetting_; }
    bool isTrashingOrphans() const { return isTrashingOrphans_; }

    void setTab(Tab tab);
    void setFilter(Filter filter);
    void setSearch(QString search);
    void setLeftoverSelection(std::set<std::string> selection);
    void setOrphanSelection(std::set<std::string> selection);

    // The rows of the uninstaller list: the applications passing the search and the filter, in
    // the order of `apps`.
    std::vector<ferrow::InstalledApp> visibleApps() const;
    // The removable applications not opened for "unusedAppDays" days.
    std::vector<ferrow::InstalledApp> unusedApps() const;
    // Whether an application was last used before the "unusedAppDays" limit (never opened counts
    // as the distant past). Apple's own count too; the unused filter adds removability.
    bool isStale(const ferrow::InstalledApp& app) const;
    // The application the inspector shows: the one of `apps` whose path is `focusedApp`.
    std::optional<ferrow::InstalledApp> focusedInstalledApp() const;

    // The total size of the leftovers of removed applications.
    std::int64_t orphansTotal() const;
    // The leftovers of removed applications by bundle identifier, largest group first.
    std::vector<OrphanGroup> orphanGroups() const;

    // Starts an inventory scan that looks for leftovers of removed applications too, stopping
    // the scan started before. The future finishes when the scan stored its results or was
    // dropped.
    QFuture<void> scan();
    // One inventory scan as part of the task whose token is `stop`. Stopped before the inventory
    // returns, it changes nothing; once the leftovers step has begun it always ends it.
    QFuture<void> scanAndWait(std::stop_token stop, bool includeOrphans);
    // Stops waiting for the running inventory: done with an earlier list, idle without. A scan
    // already looking for leftovers still stores them.
    void cancel();

    // Focuses the application with that path (none to clear) and looks for its files; returns at
    // once. A file list arriving after the focus moved on is dropped.
    void focus(std::optional<std::string> path);
    // Moves the focused application and the files checked now to the Trash, asking it to quit
    // first when it runs. The files are taken when called, so changing the focus or the checks
    // during the wait changes nothing that is removed.
    QFuture<ferrow::CleanOutcome> uninstallFocused();
    // Reset App: moves the checked files of the focused application to the Trash and keeps it.
    QFuture<ferrow::CleanOutcome> removeLeftoversOnly();
    // Moves the files of the checked groups of leftovers of removed applications to the Trash.
    QFuture<ferrow::CleanOutcome> trashOrphans();
    // Starts an update check over the applications listed now; it cannot be stopped. Of
    // overlapping checks an older one never replaces what a newer one found.
    QFuture<void> checkUpdates();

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
    void setPhase(Phase phase);
    void setApps(std::vector<ferrow::InstalledApp> apps);
    void setFocusedApp(std::optional<std::string> path);
    void setLeftovers(std::vector<ferrow::Leftover> leftovers);
    void setLoadingLeftovers(bool loading);
    void setOrphans(std::vector<ferrow::Leftover> orphans);
    void setWorking(bool working);
    void setResetting(bool resetting);
    void setTrashingOrphans(bool trashing);

    QFuture<void> findOrphans(std::uint64_t generation);
    // The checked files of the focused application, in list order.
    std::vector<ferrow::Leftover> checkedLeftovers() const;
    std::chrono::system_clock::time_point unusedLimit() const;
    QFuture<void> delay(int milliseconds);
    QFuture<ferrow::CleanOutcome> removeApp(const ferrow::InstalledApp& app,
                                            std::vector<ferrow::Leftover> files);

    EngineServices engines_;
    const Prefs& prefs_;
    Scheduler& scheduler_;

    Tab tab_ = Tab::uninstaller;
    Filter filter_ = Filter::all;
    QString search_;
    Phase phase_ = Phase::idle();
    std::vector<ferrow::InstalledApp> apps_;
    std::optional<std::string> focusedApp_;
    std::vector<ferrow::Leftover> leftovers_;
    std::set<std::string> leftoverSelection_;
    bool loadingLeftovers_ = false;
    std::vector<ferrow::Leftover> orphans_;
    std::set<std::string> orphanSelection_;
    bool isWorking_ = false;
    bool isResetting_ = false;
    bool isTrashingOrphans_ = false;
    TaskSlot task_;

    // Inventory scans started, and the scan whose applications are stored: an older scan never
    // replaces what a newer one stored, and its leftovers step stores only for its own list.
    std::uint64_t scansStarted_ = 0;
    std::uint64_t storedScan_ = 0;
    // The delays under way (held by the scheduler until they end).
    std::vector<std::weak_ptr<QPromise<void>>> waits_;
    Continuations continuations_{this};
    // The update check (a Qt child).
    ApplicationsUpdates* updates_;
};

} // namespace brimvale
