#pragma once

#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "models/Phase.h"
#include "models/engine/AppsEngine.h"
#include "models/kit/Continuations.h"
#include "models/kit/TaskSlot.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace brimvale {

class Prefs;

// The installed applications of the Applications module: scanning for them, the uninstaller
// list's filter and search, and the application in focus. Lives on the GUI thread.
class ApplicationsInventory final : public QObject {
    Q_OBJECT
public:
    // The source filters name where an application came from, as the desktop installs them.
    enum class Filter { all, unused, large, appImage, flatpak, package };

    // Bigger than this is large: 500 MB, as sizes are shown.
    static constexpr std::int64_t largeAppBytes = 500'000'000;

    ApplicationsInventory(std::shared_ptr<AppsEngine> engine, const Prefs& prefs,
                          QObject* parent = nullptr);
    // Stops the scan and waits for the jobs under way.
    ~ApplicationsInventory() override;

    Filter filter() const { return filter_; }
    const QString& search() const { return search_; }
    const Phase& phase() const { return phase_; }
    const std::vector<ferrow::InstalledApp>& apps() const { return apps_; }
    const std::optional<std::string>& focusedApp() const { return focusedApp_; }

    void setFilter(Filter filter);
    void setSearch(QString search);

    // The rows of the uninstaller list: the applications passing the search and the filter, in
    // the order of `apps`.
    std::vector<ferrow::InstalledApp> visibleApps() const;
    // The removable applications not opened for "unusedAppDays" days.
    std::vector<ferrow::InstalledApp> unusedApps() const;
    // Whether an application was last used before the "unusedAppDays" limit (never opened counts
    // as the distant past).
    bool isStale(const ferrow::InstalledApp& app) const;
    // The application in focus: the one of `apps` whose path is `focusedApp`.
    std::optional<ferrow::InstalledApp> focusedInstalledApp() const;

    // Starts a scan that looks for leftovers of removed applications too, stopping the scan
    // started before. The future finishes when the scan stored its results or was dropped.
    QFuture<void> scan();
    // One scan as part of the task whose token is `stop`. Stopped before the inventory returns,
    // it changes nothing; once the leftovers step has begun it always ends it, handing what it
    // found to `orphansFound` when its list is still the one stored.
    QFuture<void> scanAndWait(std::stop_token stop, bool includeOrphans);
    // Stops waiting for the running scan: done with an earlier list, idle without. A scan already
    // looking for leftovers still hands them over.
    void cancel();
    // Stops the scan without touching the phase and waits for the jobs under way (the destructor
    // does it too).
    void finish();

    // Focuses the application with that path; none clears the focus.
    void focus(std::optional<std::string> path);
    // An application that was uninstalled leaves the list, and the focus clears.
    void forget(const std::string& path);
    // Lists an application again that was forgotten (put back from the Trash), unless listed.
    void remember(ferrow::InstalledApp app);

signals:
    void filterChanged();
    void searchChanged();
    void phaseChanged();
    void appsChanged();
    void focusedAppChanged();
    // A scan's leftovers step found these leftovers of removed applications for the list stored
    // now.
    void orphansFound(std::vector<ferrow::Leftover> orphans);

private:
    void setPhase(Phase phase);
    void setApps(std::vector<ferrow::InstalledApp> apps);
    QFuture<void> findOrphans(std::uint64_t generation);
    std::chrono::system_clock::time_point unusedLimit() const;

    std::shared_ptr<AppsEngine> engine_;
    const Prefs& prefs_;

    Filter filter_ = Filter::all;
    QString search_;
    Phase phase_ = Phase::idle();
    std::vector<ferrow::InstalledApp> apps_;
    std::optional<std::string> focusedApp_;
    TaskSlot task_;

    // Scans started, and the scan whose applications are stored: an older scan never replaces
    // what a newer one stored, and its leftovers step hands over only for its own list.
    std::uint64_t scansStarted_ = 0;
    std::uint64_t storedScan_ = 0;
    Continuations continuations_{this};
};

} // namespace brimvale
