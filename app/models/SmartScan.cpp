// The Smart Scan side of the application state: one run of the module scans side by side, its
// steps, its Stop and the total it found, each file counted once.
#include "models/AppModel.h"

#include "core/DistinctTotal.h"
#include "core/Paths.h"
#include "models/SmartScanTotals.h"
#include "models/kit/GuiThread.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"
#include "platform/photolib/FolderPhotoLibrary.h"

#include <QFuture>
#include <QList>

#include <algorithm>

namespace brimvale {

QFuture<void> AppModel::startSmartScan() {
    assertGuiThread();
    // Replaces the run under way: its steps see their token stopped and tick nothing more.
    const std::stop_token stop = smartTask_.restart();
    std::map<Module, bool> steps{{Module::cleanup, false},
                                 {Module::applications, false},
                                 {Module::performance, false},
                                 {Module::clutter, false}};
    // Only full access counts: with limited access the library is scanned from Photos alone.
    if (engines_.photos->authorization() ==
        ferrow::platform::PhotoAuthorizationStatus::authorized) {
        steps.emplace(Module::photos, false);
    }
    setSmartSteps(std::move(steps));
    setSmartPhase(
        Phase::scanning(ferrow::ScanProgress{std::nullopt, tr("Scanning").toStdString()}));

    QList<QFuture<void>> running{cleanup_->scanAndWait(stop), apps_->scanAndWait(stop, true),
                                 performance_->load(), clutter_->largeFiles().scanAndWait(stop)};
    std::vector<Module> order{Module::cleanup, Module::applications, Module::performance,
                              Module::clutter};
    if (smartSteps_.contains(Module::photos)) {
        running.append(photos_->scanAndWait(stop));
        order.push_back(Module::photos);
    }
    QList<QFuture<void>> ticked;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Module module = order[i];
        ticked.append(continuations_.then(running[static_cast<qsizetype>(i)], [this, stop, module] {
            if (!stop.stop_requested()) {
                finishSmartStep(module);
            }
        }));
    }
    // The run ends only with all its steps, stopped or not; only an unstopped run becomes done.
    return continuations_.then(QtFuture::whenAll(ticked.begin(), ticked.end()),
                               [this, stop](const QList<QFuture<void>>&) {
                                   if (!stop.stop_requested()) {
                                       setSmartPhase(Phase::done());
                                   }
                               });
}

void AppModel::finishSmartStep(Module module) {
    smartSteps_[module] = true;
    emit smartStepsChanged();
    const auto done =
        std::ranges::count_if(smartSteps_, [](const auto& step) { return step.second; });
    const double fraction = static_cast<double>(done) / static_cast<double>(smartSteps_.size());
    setSmartPhase(Phase::scanning(
        ferrow::ScanProgress{fraction, tr("%1 finished").arg(title(module)).toStdString()}));
}

void AppModel::stopSmartScan() {
    assertGuiThread();
    smartTask_.cancel();
    setSmartPhase(Phase::idle());
    // A step still scanning ends now, keeping what its module held before; its engine work runs
    // out in the background and is dropped. Loading the launch items has no phase and goes on.
    for (const auto& [module, finished] : smartSteps_) {
        if (finished) {
            continue;
        }
        switch (module) {
        case Module::cleanup:
            if (cleanup_->phase().isScanning()) {
                cleanup_->cancel();
            }
            break;
        case Module::applications:
            if (apps_->phase().isScanning()) {
                apps_->cancel();
            }
            break;
        case Module::clutter:
            if (clutter_->largeFiles().phase().isScanning()) {
                clutter_->largeFiles().cancel();
            }
            break;
        case Module::photos:
            if (photos_->phase().isScanning()) {
                photos_->cancel();
            }
            break;
        default:
            break;
        }
    }
}

std::int64_t AppModel::smartTotalBytes() const {
    return SmartScanTotals::of(*this).found();
}

SmartScanTotals SmartScanTotals::of(const AppModel& app) {
    ferrow::DistinctTotal counted;
    SmartScanTotals totals;
    for (const auto& item : app.cleanup().allItems()) {
        totals.cleanup += counted.add(item.url, item.size);
    }
    // Photos proposed for deletion: a set's copies but the kept one, and the other lists; the
    // library's identifiers are paths below its folder.
    if (app.photos().reclaimable() > 0) {
        const std::string root = ferrow::platform::FolderPhotoLibrary::current().root();
        const auto add = [&](const ferrow::PhotoItem& item) {
            totals.photos += counted.add(ferrow::paths::appending(root, item.id), item.size);
        };
        const auto& result = app.photos().result();
        for (const auto& group : result.groups) {
            for (const auto& item : group.items) {
                if (item.id != group.bestID) {
                    add(item);
                }
            }
        }
        for (const auto* list : {&result.screenshots, &result.largeVideos, &result.blurry}) {
            std::ranges::for_each(*list, add);
        }
    }
    for (const auto& file : app.clutter().largeFiles().files()) {
        totals.largeFiles += counted.add(file.url, file.size);
    }
    for (const auto& leftover : app.apps().orphans()) {
        totals.leftovers += counted.add(leftover.url, leftover.size);
    }
    return totals;
}

void AppModel::connectSmartScan() {
    const auto changed = [this] { emit smartTotalBytesChanged(); };
    connect(cleanup_, &CleanupModel::resultsChanged, this, changed);
    connect(photos_, &PhotosModel::reclaimableChanged, this, changed);
    connect(&clutter_->largeFiles(), &ClutterLargeFiles::listChanged, this, changed);
    connect(apps_, &ApplicationsModel::orphansChanged, this, changed);
}

} // namespace brimvale
