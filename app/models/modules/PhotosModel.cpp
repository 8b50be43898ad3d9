/*
 * Runs the Photos screen: library access, a scan through the photos engine, the result's groups
 * and lists with a size per item id, the ids marked for deletion, and a deletion that records
 * history. Each scan asks for access afresh, and if a deletion is under way it waits for that
 * deletion before analysing. A finished scan marks every grouped item except each group's best. A
 * put back inside the pictures folder sets off a quiet rescan that keeps only the marks still
 * present. Every result change rebuilds sizes_, which selectedSize and the quiet rescan depend on.
 */
#include "models/modules/PhotosModel.h"

#include "core/Paths.h"
#include "core/Sum.h"
#include "models/Prefs.h"
#include "models/kit/GuiThread.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/ScanFlow.h"
#include "platform/Environment.h"

#include <algorithm>
#include <vector>

namespace brimvale {

using ferrow::PhotoGroup;
using ferrow::PhotoItem;
using ferrow::PhotoScanResult;
using ferrow::platform::PhotoAuthorizationStatus;

QString PhotosModel::label(Tab tab) {
    switch (tab) {
    case Tab::similar:
        return tr("Look-alikes");
    case Tab::duplicates:
        return tr("Duplicates");
    case Tab::screenshots:
        return tr("Screenshots");
    case Tab::videos:
        return tr("Large Videos");
    case Tab::blurry:
        return tr("Blurry");
    }
    // Reached only for a value outside the enum: an empty label.
    return {};
}

PhotosModel::PhotosModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs),
      authorization_(engines_.photos->authorization()) {}

// The scan and the quiet look are stopped before the drain.
PhotosModel::~PhotosModel() {
    task_.cancel();
    bringBackStop_.request_stop();
    continuations_.drain();
}

// Limited access counts as a grant, the same as full access.
bool PhotosModel::grants(PhotoAuthorizationStatus status) {
    return status == PhotoAuthorizationStatus::authorized ||
           status == PhotoAuthorizationStatus::limited;
}

std::int64_t PhotosModel::reclaimable() const {
    // Zero while a scan runs or when the last result counted no photos, whatever result_ still
    // holds.
    if (phase_.isScanning() || result_.totalCount == 0) {
        return 0;
    }
    return result_.reclaimable();
}

std::int64_t PhotosModel::selectedSize() const {
    // Ids missing from sizes_ count as zero; for example, marks {a, b} with sizes {a: 10} give 10.
    return ferrow::sum(selected_, [this](const std::string& id) -> std::int64_t {
        const auto found = sizes_.find(id);
        return found == sizes_.end() ? 0 : found->second;
    });
}

QFuture<void> PhotosModel::scan() {
    return scanAndWait(task_.restart());
}

QFuture<void> PhotosModel::scanAndWait(std::stop_token stop) {
    // A new scan makes any pending quiet look stale.
    stopBringingBack();
    // The access is asked afresh: the library's folder may have become unreadable, or the
    // consent changed, since the last scan.
    setAuthorization(engines_.photos->authorization());
    // Without a grant the marks and results are cleared, so nothing listed can be deleted.
    if (!grants(authorization_)) {
        // What the last scan listed can no longer be shown or deleted: it goes, and the access
        // says why.
        task_.cancel();
        setSelected({});
        setResult({});
        setPhase(Phase::idle());
        return QtFuture::makeReadyFuture();
    }
    if (!isDeleting_) {
        return analyse(std::move(stop));
    }
    // While a deletion runs, the phase shows scanning and analysis waits for deletion_; it is
    // skipped if this scan was stopped meanwhile, and unwrap flattens the nested future.
    setPhase(Phase::scanning());
    return continuations_
        .then(deletion_,
              [this, stop] {
                  return stop.stop_requested() ? QtFuture::makeReadyFuture() : analyse(stop);
              })
        .unwrap();
}

QFuture<void> PhotosModel::analyse(std::stop_token stop, bool quietly) {
    ferrow::PhotoScanOptions options;
    options.burstWindow = 90.0;
    options.similarDistance = static_cast<float>(prefs_.value(setting::similarStrictness));
    options.largeVideoBytes = 209'715'200;
    options.blurryScore = -0.35F;
    options.detectBlurry = true;
    auto engine = engines_.photos;
    // The quiet path passes no progress handler and never moves the phase; its answer is dropped
    // if it was stopped, if results are no longer shown, or if a deletion began.
    if (quietly) {
        return continuations_.then(
            detached(Priority::utility,
                     [engine, options, stop] { return engine->scan(options, {}, stop); }),
            [this, stop](PhotoScanResult result) {
                if (stop.stop_requested() || !phase_.isDone() || isDeleting_) {
                    return;
                }
                setResult(std::move(result));
                // setResult has already rebuilt sizes_, so this keeps only the marks present in
                // the new result; for example, marks {a, b} with only a found leave {a}. Nothing
                // new is marked.
                std::set<std::string> stillMarked;
                for (const auto& id : selected_) {
                    if (sizes_.contains(id)) {
                        stillMarked.insert(id);
                    }
                }
                setSelected(std::move(stillMarked));
            });
    }
    // The normal path gives the phase to runScan and stores the answer through store.
    return runScan<PhotoScanResult>(
        continuations_, std::move(stop),
        PhaseAccess{[this] { return phase_; }, [this](Phase phase) { setPhase(std::move(phase)); }},
        [engine, options](const ferrow::ProgressHandler& progress, std::stop_token token) {
            return engine->scan(options, progress, std::move(token));
        },
        [this](PhotoScanResult result) { store(std::move(result)); });
}

QFuture<void> PhotosModel::requestAccess() {
    auto engine = engines_.photos;
    return continuations_.then(detached(Priority::normal,
                                        [engine] {
                                            // The request and the read-back both run on the
                                            // worker; the scan starts only if access was granted.
                                            engine->requestAccess();
                                            return engine->authorization();
                                        }),
                               [this](PhotoAuthorizationStatus status) {
                                   setAuthorization(status);
                                   if (grants(authorization_)) {
                                       scan();
                                   }
                               });
}

void PhotosModel::cancel() {
    task_.cancel();
    // Falls back to done when the last result counted photos, else to idle.
    setPhase(result_.totalCount != 0 ? Phase::done() : Phase::idle());
}

void PhotosModel::store(PhotoScanResult result) {
    setResult(std::move(result));
    std::set<std::string> proposed;
    for (const PhotoGroup& group : result_.groups) {
        // Replaces every earlier mark. For example, group {p1 best, p2, p3} marks p2 and p3.
        // Screenshots, videos and blurry items are never marked here.
        for (const PhotoItem& item : group.items) {
            if (item.id != group.bestID) {
                proposed.insert(item.id);
            }
        }
    }
    setSelected(std::move(proposed));
    setPhase(Phase::done());
}

void PhotosModel::setSelected(std::set<std::string> selected) {
    setIfChanged(this, selected_, std::move(selected), &PhotosModel::selectedChanged);
}

void PhotosModel::toggle(const std::string& id) {
    std::set<std::string> selected = selected_;
    // erase returns 0 when the id was not marked, so the id is inserted instead.
    if (!selected.erase(id)) {
        selected.insert(id);
    }
    setSelected(std::move(selected));
}

void PhotosModel::setTab(Tab tab) {
    setIfChanged(this, tab_, tab, &PhotosModel::tabChanged);
}

void PhotosModel::setKeeper(const std::string& id, const PhotoGroup& group) {
    std::set<std::string> selected = selected_;
    // The keeper is unmarked and every other item of the group is marked; marks outside the group
    // are untouched. If id is not in the group, the whole group ends up marked.
    for (const PhotoItem& item : group.items) {
        if (item.id == id) {
            selected.erase(item.id);
        } else {
            selected.insert(item.id);
        }
    }
    setSelected(std::move(selected));
}

void PhotosModel::stopBringingBack() {
    bringBackStop_.request_stop();
    bringBackStop_ = std::stop_source{};
}

QFuture<void> PhotosModel::bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
    assertGuiThread();
    // Runs only while results are shown, no deletion is under way and access is granted.
    if (!phase_.isDone() || isDeleting_ || !grants(authorization_)) {
        return QtFuture::makeReadyFuture();
    }
    const std::string library = ferrow::platform::Environment::current()->picturesFolder;
    // Only entries whose original path lies strictly inside the pictures folder count.
    const bool inLibrary = std::ranges::any_of(restored, [&library](const auto& entry) {
        return ferrow::paths::isStrictlyInside(entry.original, library);
    });
    if (!inLibrary) {
        return QtFuture::makeReadyFuture();
    }
    // A quiet rescan on the current put back token.
    return analyse(bringBackStop_.get_token(), true);
}

QFuture<ferrow::CleanOutcome> PhotosModel::deleteSelected() {
    // A deletion makes a pending quiet look stale.
    stopBringingBack();
    // The ids and their size are taken before the job, because the marks are cleared when it ends.
    const std::vector<std::string> ids(selected_.begin(), selected_.end());
    const std::int64_t size = selectedSize();
    setDeleting(true);
    auto engine = engines_.photos;
    const std::string title = tr(historyTitle).toStdString();
    auto reported = continuations_.then(
        detached(Priority::normal,
                 [engine, ids, title] { return engine->deleteAndRecord(ids, title); }),
        [this, ids, size, title](const Result<std::optional<std::string>>& deleted) {
            ferrow::CleanOutcome outcome;
            if (deleted.ok()) {
                // On success, the deleted ids leave the result and the marks are cleared; the
                // freed size is the one measured at the start.
                prune(std::set<std::string>(ids.begin(), ids.end()));
                setSelected({});
                outcome.freed = size;
                outcome.removedCount = static_cast<int>(ids.size());
                outcome.recordID = deleted.value();
                outcome.removed = ids;
            } else {
                // On failure, one entry titled with the history title carries the engine's
                // description.
                outcome.failures.push_back({title, deleted.failure().description.toStdString()});
            }
            // Cleared on both paths, after the outcome is built.
            setDeleting(false);
            return outcome;
        });
    // Kept so that a scan started meanwhile waits for this deletion.
    deletion_ = QFuture<void>(reported);
    emit removalStarted(reported, tr("Deleted"));
    return reported;
}

void PhotosModel::prune(const std::set<std::string>& deleted) {
    PhotoScanResult pruned = result_;
    const auto gone = [&deleted](const PhotoItem& item) { return deleted.contains(item.id); };
    std::vector<PhotoGroup> groups;
    for (PhotoGroup group : result_.groups) {
        std::erase_if(group.items, gone);
        // A group left with fewer than two items is dropped. If the best item went, the first
        // remaining one becomes best; for example, group {b best, c, d} with b deleted becomes {c,
        // d} with c best.
        if (group.items.size() < 2) {
            continue;
        }
        if (std::ranges::find(group.items, group.bestID, &PhotoItem::id) == group.items.end()) {
            group.bestID = group.items.front().id;
        }
        groups.push_back(std::move(group));
    }
    pruned.groups = std::move(groups);
    std::erase_if(pruned.screenshots, gone);
    std::erase_if(pruned.largeVideos, gone);
    std::erase_if(pruned.blurry, gone);
    setResult(std::move(pruned));
}

void PhotosModel::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &PhotosModel::phaseChanged);
    // reclaimable depends on the phase, so it is signalled with every phase set.
    emit reclaimableChanged();
}

void PhotosModel::setResult(PhotoScanResult result) {
    assertGuiThread();
    result_ = std::move(result);
    sizes_.clear();
    // Collects from the groups and the three lists; an id found in several of them keeps the last
    // size written.
    const auto add = [this](const PhotoItem& item) { sizes_.insert_or_assign(item.id, item.size); };
    for (const PhotoGroup& group : result_.groups) {
        std::ranges::for_each(group.items, add);
    }
    std::ranges::for_each(result_.screenshots, add);
    std::ranges::for_each(result_.largeVideos, add);
    std::ranges::for_each(result_.blurry, add);
    emit resultChanged();
    emit reclaimableChanged();
}

void PhotosModel::setAuthorization(PhotoAuthorizationStatus status) {
    setIfChanged(this, authorization_, status, &PhotosModel::authorizationChanged);
}

void PhotosModel::setDeleting(bool deleting) {
    setIfChanged(this, isDeleting_, deleting, &PhotosModel::isDeletingChanged);
}

} // namespace brimvale
