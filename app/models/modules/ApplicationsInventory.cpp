/*
 * Keeps the Applications module's list of installed applications on the GUI thread and runs the
 * scans that fill it. A scan sets the phase to scanning and runs the engine's scan on the jobs
 * pool, with progress relayed back to the GUI thread. Back on the GUI thread it stores the list
 * unless the scan was stopped or a newer scan already stored one; with leftovers wanted, it then
 * searches for orphans of the list just stored. The counters scansStarted_ and storedScan_ order
 * overlapping scans. The filter, the search and the focus are plain fields read when rows are
 * asked for.
 */
#include "models/modules/ApplicationsInventory.h"

#include "core/Dates.h"
#include "models/Prefs.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"

#include <algorithm>

namespace brimvale {
namespace {

// An empty search matches every application; otherwise a case-insensitive substring of the name or
// of the bundle ID matches, so "fire" matches a name "Firefox".
bool matchesSearch(const ferrow::InstalledApp& app, const QString& search) {
    return search.isEmpty() ||
           QString::fromStdString(app.name).contains(search, Qt::CaseInsensitive) ||
           QString::fromStdString(app.bundleID).contains(search, Qt::CaseInsensitive);
}

} // namespace

ApplicationsInventory::ApplicationsInventory(std::shared_ptr<AppsEngine> engine, const Prefs& prefs,
                                             QObject* parent)
    : QObject(parent), engine_(std::move(engine)), prefs_(prefs) {}

ApplicationsInventory::~ApplicationsInventory() {
    finish();
}

// The stop comes first so the running scan sees its token stopped and drops its list, and the
// drain then has less to wait for.
void ApplicationsInventory::finish() {
    task_.cancel();
    continuations_.drain();
}

void ApplicationsInventory::setFilter(Filter filter) {
    setIfChanged(this, filter_, filter, &ApplicationsInventory::filterChanged);
}

void ApplicationsInventory::setSearch(QString search) {
    setIfChanged(this, search_, std::move(search), &ApplicationsInventory::searchChanged);
}

void ApplicationsInventory::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &ApplicationsInventory::phaseChanged);
}

void ApplicationsInventory::setApps(std::vector<ferrow::InstalledApp> apps) {
    setIfChanged(this, apps_, std::move(apps), &ApplicationsInventory::appsChanged);
}

void ApplicationsInventory::focus(std::optional<std::string> path) {
    setIfChanged(this, focusedApp_, std::move(path), &ApplicationsInventory::focusedAppChanged);
}

// If no application has that path, the copy equals the list and setApps emits nothing; the focus
// clears either way.
void ApplicationsInventory::forget(const std::string& path) {
    std::vector<ferrow::InstalledApp> remaining;
    std::ranges::copy_if(apps_, std::back_inserter(remaining),
                         [&](const auto& each) { return each.url != path; });
    setApps(std::move(remaining));
    focus(std::nullopt);
}

// Listed means an entry with the same url; a new one goes to the end of the list.
void ApplicationsInventory::remember(ferrow::InstalledApp app) {
    if (std::ranges::find(apps_, app.url, &ferrow::InstalledApp::url) != apps_.end()) {
        return;
    }
    std::vector<ferrow::InstalledApp> apps = apps_;
    apps.push_back(std::move(app));
    setApps(std::move(apps));
}

std::chrono::system_clock::time_point ApplicationsInventory::unusedLimit() const {
    // Kept within about 219 years either way, so the limit stays inside the clock's range for
    // any stored day count.
    constexpr std::int64_t maximumDays = 80'000;
    const std::int64_t days =
        std::clamp<std::int64_t>(prefs_.value(setting::unusedAppDays), -maximumDays, maximumDays);
    // For unusedAppDays 30 the limit is now minus 2,592,000 seconds; a negative count puts the
    // limit in the future, so every application counts as stale.
    return std::chrono::system_clock::now() + std::chrono::seconds(days * -86'400);
}

bool ApplicationsInventory::isStale(const ferrow::InstalledApp& app) const {
    return app.lastUsed.value_or(ferrow::distantPast) < unusedLimit();
}

std::vector<ferrow::InstalledApp> ApplicationsInventory::visibleApps() const {
    std::vector<ferrow::InstalledApp> rows;
    for (const auto& app : apps_) {
        if (!matchesSearch(app, search_)) {
            continue;
        }
        bool kept = true;
        // Unused needs both removable and stale; large is strictly above largeAppBytes, so exactly
        // 500,000,000 bytes is not large; Flatpak covers user and system installs.
        switch (filter_) {
        case Filter::all:
            break;
        case Filter::unused:
            kept = app.isRemovable() && isStale(app);
            break;
        case Filter::large:
            kept = app.size > largeAppBytes;
            break;
        case Filter::appImage:
            kept = app.origin == ferrow::InstalledApp::Origin::appImage;
            break;
        case Filter::flatpak:
            kept = app.origin == ferrow::InstalledApp::Origin::flatpakUser ||
                   app.origin == ferrow::InstalledApp::Origin::flatpakSystem;
            break;
        case Filter::package:
            kept = app.origin == ferrow::InstalledApp::Origin::package;
            break;
        }
        if (kept) {
            rows.push_back(app);
        }
    }
    return rows;
}

std::vector<ferrow::InstalledApp> ApplicationsInventory::unusedApps() const {
    std::vector<ferrow::InstalledApp> unused;
    std::ranges::copy_if(apps_, std::back_inserter(unused),
                         [this](const auto& app) { return app.isRemovable() && isStale(app); });
    return unused;
}

std::optional<ferrow::InstalledApp> ApplicationsInventory::focusedInstalledApp() const {
    if (!focusedApp_) {
        return std::nullopt;
    }
    const auto found = std::ranges::find_if(
        apps_, [this](const ferrow::InstalledApp& app) { return app.url == *focusedApp_; });
    // A focused path no longer in the list, such as one just forgotten, gives none.
    return found == apps_.end() ? std::nullopt : std::optional(*found);
}

QFuture<void> ApplicationsInventory::scan() {
    // The restart stops the previous scan's token, so that scan drops its list when its value
    // arrives.
    return scanAndWait(task_.restart(), true);
}

QFuture<void> ApplicationsInventory::scanAndWait(std::stop_token stop, bool includeOrphans) {
    assertGuiThread();
    // Generations start at 1. If scan 1 and scan 2 overlap on separate tokens and scan 2 stores
    // first (storedScan_ 2), scan 1's list arrives later and is dropped as 1 < 2; in the other
    // order both store and scan 2 replaces scan 1.
    const std::uint64_t generation = ++scansStarted_;
    setPhase(Phase::scanning());
    ferrow::ProgressHandler progress =
        guiThreadProgress(this, [this](const ferrow::ScanProgress& report) {
            // A report arriving after the phase became done or idle is ignored, so it cannot turn
            // the phase back to scanning.
            if (phase_.isScanning()) {
                setPhase(Phase::scanning(report));
            }
        });
    // The job holds its own copy of the engine pointer; unwrap flattens the future the
    // continuation returns, so the returned future finishes only after the leftovers step.
    return continuations_
        .then(detached(Priority::userInitiated, [engine = engine_, progress = std::move(progress),
                                                 stop] { return engine->scan(progress, stop); }),
              [this, stop, generation, includeOrphans](std::vector<ferrow::InstalledApp> apps) {
                  if (stop.stop_requested() || generation < storedScan_) {
                      // Stopped (whoever stopped it set the phase), or a newer scan stored its
                      // list already.
                      return QtFuture::makeReadyFuture();
                  }
                  storedScan_ = generation;
                  setApps(std::move(apps));
                  // Without leftovers the phase is done as soon as the list is stored.
                  if (!includeOrphans) {
                      setPhase(Phase::done());
                      return QtFuture::makeReadyFuture();
                  }
                  return findOrphans(generation);
              })
        .unwrap();
}

void ApplicationsInventory::cancel() {
    assertGuiThread();
    task_.cancel();
    // The phase is set here because a stopped scan's continuation returns without touching it.
    setPhase(apps_.empty() ? Phase::idle() : Phase::done());
}

QFuture<void> ApplicationsInventory::findOrphans(std::uint64_t generation) {
    // The search gets a copy of the list just stored, and the phase shows a message without
    // progress.
    setPhase(Phase::scanning(ferrow::ScanProgress{
        std::nullopt, tr("Looking for leftovers of removed apps").toStdString()}));
    // Not stopped with the scan: a stopped search would hand back partial measurements.
    return continuations_.then(
        detached(Priority::normal,
                 [engine = engine_, installed = apps_] { return engine->orphans(installed); }),
        [this, generation](std::vector<ferrow::Leftover> orphans) {
            // Returns when a newer scan has stored its list since this one did.
            if (generation != storedScan_) {
                return; // these leftovers belong to a list a newer scan replaced
            }
            emit orphansFound(std::move(orphans));
            // The leftovers are handed over even if a newer scan has started, but the phase is
            // left to it: with scansStarted_ 2 and storedScan_ 1, scan 1's leftovers are emitted
            // and the phase stays scanning.
            if (generation == scansStarted_) {
                setPhase(Phase::done());
            }
        });
}

} // namespace brimvale
