#include "models/modules/ApplicationsModel.h"

#include "core/Dates.h"
#include "core/Sum.h"
#include "models/Prefs.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/Scheduler.h"

#include <QPromise>

#include <algorithm>
#include <map>
#include <memory>

namespace brimvale {
namespace {

const std::vector<std::pair<ApplicationsModel::Tab, const char*>>& tabLabels() {
    static const std::vector<std::pair<ApplicationsModel::Tab, const char*>> labels{
        {ApplicationsModel::Tab::uninstaller,
         QT_TRANSLATE_NOOP("ApplicationsModel", "Uninstaller")},
        {ApplicationsModel::Tab::leftovers, QT_TRANSLATE_NOOP("ApplicationsModel", "Leftovers")},
        {ApplicationsModel::Tab::updates, QT_TRANSLATE_NOOP("ApplicationsModel", "Updates")},
    };
    return labels;
}

const std::vector<std::pair<ApplicationsModel::Filter, const char*>>& filterLabels() {
    static const std::vector<std::pair<ApplicationsModel::Filter, const char*>> labels{
        {ApplicationsModel::Filter::all, QT_TRANSLATE_NOOP("ApplicationsModel", "All")},
        {ApplicationsModel::Filter::unused, QT_TRANSLATE_NOOP("ApplicationsModel", "Unused")},
        {ApplicationsModel::Filter::large, QT_TRANSLATE_NOOP("ApplicationsModel", "Large")},
        {ApplicationsModel::Filter::appImage, QT_TRANSLATE_NOOP("ApplicationsModel", "AppImage")},
        {ApplicationsModel::Filter::flatpak, QT_TRANSLATE_NOOP("ApplicationsModel", "Flatpak")},
        {ApplicationsModel::Filter::package,
         QT_TRANSLATE_NOOP("ApplicationsModel", "System package")},
    };
    return labels;
}

template <typename Case>
QString labelOf(const std::vector<std::pair<Case, const char*>>& labels, Case value) {
    for (const auto& [each, text] : labels) {
        if (each == value) {
            return ApplicationsModel::tr(text);
        }
    }
    return {};
}

template <typename Case>
std::optional<Case> caseNamed(const std::vector<std::pair<Case, const char*>>& labels,
                              const QString& text) {
    for (const auto& [each, label] : labels) {
        if (ApplicationsModel::tr(label) == text) {
            return each;
        }
    }
    return std::nullopt;
}

template <typename Case>
std::vector<Case> casesOf(const std::vector<std::pair<Case, const char*>>& l) {
    std::vector<Case> cases;
    cases.reserve(l.size());
    for (const auto& entry : l) {
        cases.push_back(entry.first);
    }
    return cases;
}

bool matchesSearch(const ferrow::InstalledApp& app, const QString& search) {
    return search.isEmpty() ||
           QString::fromStdString(app.name).contains(search, Qt::CaseInsensitive) ||
           QString::fromStdString(app.bundleID).contains(search, Qt::CaseInsensitive);
}

} // namespace

const std::vector<ApplicationsModel::Tab>& ApplicationsModel::tabs() {
    static const std::vector<Tab> cases = casesOf(tabLabels());
    return cases;
}

const std::vector<ApplicationsModel::Filter>& ApplicationsModel::filters() {
    static const std::vector<Filter> cases = casesOf(filterLabels());
    return cases;
}

QString ApplicationsModel::label(Tab tab) {
    return labelOf(tabLabels(), tab);
}

QString ApplicationsModel::label(Filter filter) {
    return labelOf(filterLabels(), filter);
}

std::optional<ApplicationsModel::Tab> ApplicationsModel::tabNamed(const QString& text) {
    return caseNamed(tabLabels(), text);
}

std::optional<ApplicationsModel::Filter> ApplicationsModel::filterNamed(const QString& text) {
    return caseNamed(filterLabels(), text);
}

std::int64_t ApplicationsModel::OrphanGroup::size() const {
    return ferrow::sum(items, [](const ferrow::Leftover& item) { return item.size; });
}

ferrow::Safety ApplicationsModel::OrphanGroup::safety() const {
    if (items.empty()) {
        return ferrow::Safety::review;
    }
    ferrow::Safety most = ferrow::Safety::safe;
    for (const auto& item : items) {
        most = std::max(most, item.safety);
    }
    return most;
}

ApplicationsModel::ApplicationsModel(EngineServices engines, const Prefs& prefs,
                                     Scheduler& scheduler, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs), scheduler_(scheduler),
      updates_(new ApplicationsUpdates(engines_.apps, this)) {
    connect(updates_, &ApplicationsUpdates::phaseChanged, this,
            &ApplicationsModel::updatePhaseChanged);
    connect(updates_, &ApplicationsUpdates::updatesChanged, this,
            &ApplicationsModel::updatesChanged);
}

ApplicationsModel::~ApplicationsModel() {
    task_.cancel();
    // A wait for an application to quit ends now: the removal the user confirmed goes on, as it
    // does when the application does not quit.
    for (const auto& wait : waits_) {
        if (const auto promise = wait.lock()) {
            promise->finish();
        }
    }
    continuations_.drain();
    updates_->finish();
}

QFuture<void> ApplicationsModel::checkUpdates() {
    return updates_->check(apps_);
}

void ApplicationsModel::setTab(Tab tab) {
    setIfChanged(this, tab_, tab, &ApplicationsModel::tabChanged);
}

void ApplicationsModel::setFilter(Filter filter) {
    setIfChanged(this, filter_, filter, &ApplicationsModel::filterChanged);
}

void ApplicationsModel::setSearch(QString search) {
    setIfChanged(this, search_, std::move(search), &ApplicationsModel::searchChanged);
}

void ApplicationsModel::setLeftoverSelection(std::set<std::string> selection) {
    setIfChanged(this, leftoverSelection_, std::move(selection),
                 &ApplicationsModel::leftoverSelectionChanged);
}

void ApplicationsModel::setOrphanSelection(std::set<std::string> selection) {
    setIfChanged(this, orphanSelection_, std::move(selection),
                 &ApplicationsModel::orphanSelectionChanged);
}

void ApplicationsModel::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &ApplicationsModel::phaseChanged);
}

void ApplicationsModel::setApps(std::vector<ferrow::InstalledApp> apps) {
    setIfChanged(this, apps_, std::move(apps), &ApplicationsModel::appsChanged);
}

void ApplicationsModel::setFocusedApp(std::optional<std::string> path) {
    setIfChanged(this, focusedApp_, std::move(path), &ApplicationsModel::focusedAppChanged);
}

void ApplicationsModel::setLeftovers(std::vector<ferrow::Leftover> leftovers) {
    setIfChanged(this, leftovers_, std::move(leftovers), &ApplicationsModel::leftoversChanged);
}

void ApplicationsModel::setLoadingLeftovers(bool loading) {
    setIfChanged(this, loadingLeftovers_, loading, &ApplicationsModel::loadingLeftoversChanged);
}

void ApplicationsModel::setOrphans(std::vector<ferrow::Leftover> orphans) {
    setIfChanged(this, orphans_, std::move(orphans), &ApplicationsModel::orphansChanged);
    // A checked group that is no longer found is dropped from the selection, so the removal
    // never counts (or is enabled by) something that is not listed.
    std::set<std::string> kept;
    for (const auto& item : orphans_) {
        if (orphanSelection_.contains(item.bundleID)) {
            kept.insert(item.bundleID);
        }
    }
    setOrphanSelection(std::move(kept));
}

void ApplicationsModel::setWorking(bool working) {
    setIfChanged(this, isWorking_, working, &ApplicationsModel::isWorkingChanged);
}

void ApplicationsModel::setResetting(bool resetting) {
    setIfChanged(this, isResetting_, resetting, &ApplicationsModel::isResettingChanged);
}

void ApplicationsModel::setTrashingOrphans(bool trashing) {
    setIfChanged(this, isTrashingOrphans_, trashing, &ApplicationsModel::isTrashingOrphansChanged);
}

std::chrono::system_clock::time_point ApplicationsModel::unusedLimit() const {
    // Kept within about 219 years either way, so the limit stays inside the clock's range for
    // any stored day count.
    constexpr std::int64_t maximumDays = 80'000;
    const std::int64_t days =
        std::clamp<std::int64_t>(prefs_.value(setting::unusedAppDays), -maximumDays, maximumDays);
    return std::chrono::system_clock::now() + std::chrono::seconds(days * -86'400);
}

bool ApplicationsModel::isStale(const ferrow::InstalledApp& app) const {
    return app.lastUsed.value_or(ferrow::distantPast) < unusedLimit();
}

std::vector<ferrow::InstalledApp> ApplicationsModel::visibleApps() const {
    std::vector<ferrow::InstalledApp> rows;
    for (const auto& app : apps_) {
        if (!matchesSearch(app, search_)) {
            continue;
        }
        bool kept = true;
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

std::vector<ferrow::InstalledApp> ApplicationsModel::unusedApps() const {
    std::vector<ferrow::InstalledApp> unused;
    std::ranges::copy_if(apps_, std::back_inserter(unused),
                         [this](const auto& app) { return app.isRemovable() && isStale(app); });
    return unused;
}

std::optional<ferrow::InstalledApp> ApplicationsModel::focusedInstalledApp() const {
    if (!focusedApp_) {
        return std::nullopt;
    }
    const auto found = std::ranges::find_if(
        apps_, [this](const ferrow::InstalledApp& app) { return app.url == *focusedApp_; });
    return found == apps_.end() ? std::nullopt : std::optional(*found);
}

std::int64_t ApplicationsModel::orphansTotal() const {
    return ferrow::sum(orphans_, [](const ferrow::Leftover& leftover) { return leftover.size; });
}

std::vector<ApplicationsModel::OrphanGroup> ApplicationsModel::orphanGroups() const {
    std::vector<OrphanGroup> groups;
    std::map<std::string, std::size_t> indexOf;
    for (const auto& item : orphans_) {
        const auto [where, added] = indexOf.try_emplace(item.bundleID, groups.size());
        if (added) {
            groups.push_back({item.bundleID, {}});
        }
        groups[where->second].items.push_back(item);
    }
    std::ranges::stable_sort(groups, std::ranges::greater{}, &OrphanGroup::size);
    return groups;
}

QFuture<void> ApplicationsModel::scan() {
    return scanAndWait(task_.restart(), true);
}

QFuture<void> ApplicationsModel::scanAndWait(std::stop_token stop, bool includeOrphans) {
    assertGuiThread();
    const std::uint64_t generation = ++scansStarted_;
    setPhase(Phase::scanning());
    ferrow::ProgressHandler progress =
        guiThreadProgress(this, [this](const ferrow::ScanProgress& report) {
            if (phase_.isScanning()) {
                setPhase(Phase::scanning(report));
            }
        });
    auto engine = engines_.apps;
    return continuations_
        .then(detached(Priority::userInitiated, [engine, progress = std::move(progress),
                                                 stop] { return engine->scan(progress, stop); }),
              [this, stop, generation, includeOrphans](std::vector<ferrow::InstalledApp> apps) {
                  if (stop.stop_requested() || generation < storedScan_) {
                      // Stopped (whoever stopped it set the phase), or a newer scan stored its
                      // list already.
                      return QtFuture::makeReadyFuture();
                  }
                  storedScan_ = generation;
                  setApps(std::move(apps));
                  if (!includeOrphans) {
                      setPhase(Phase::done());
                      return QtFuture::makeReadyFuture();
                  }
                  return findOrphans(generation);
              })
        .unwrap();
}

void ApplicationsModel::cancel() {
    assertGuiThread();
    task_.cancel();
    setPhase(apps_.empty() ? Phase::idle() : Phase::done());
}

QFuture<void> ApplicationsModel::findOrphans(std::uint64_t generation) {
    setPhase(Phase::scanning(ferrow::ScanProgress{
        std::nullopt, tr("Looking for leftovers of removed apps").toStdString()}));
    auto engine = engines_.apps;
    // Not stopped with the scan: a stopped search would hand back partial measurements.
    return continuations_.then(
        detached(Priority::normal,
                 [engine, installed = apps_] { return engine->orphans(installed); }),
        [this, generation](std::vector<ferrow::Leftover> orphans) {
            if (generation != storedScan_) {
                return; // these leftovers belong to a list a newer scan replaced
            }
            setOrphans(std::move(orphans));
            if (generation == scansStarted_) {
                setPhase(Phase::done());
            }
        });
}

QFuture<void> ApplicationsModel::delay(int milliseconds) {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    std::erase_if(waits_, [](const auto& wait) { return wait.expired(); });
    waits_.push_back(promise);
    scheduler_.after(milliseconds, this, [promise] { promise->finish(); });
    return future;
}

void ApplicationsModel::reveal(const std::string& path) {
    auto engine = engines_.apps;
    detached(Priority::normal, [engine, path] { engine->reveal(path); });
}

} // namespace brimvale
