/*
 * Coordinates the My Clutter tabs. It owns the Large & Old, Duplicates and iCloud parts as Qt
 * children and keeps one set of checked paths across all three. The parts report scans and
 * look-agains through their scanned and lookedAgain signals, and the model folds these into the
 * selection. The selection is pruned to paths still listed. trashSelected and evictSelected stop
 * background looks, count a running removal and run the engine work on a detached job. When it
 * completes, they drop what left from the parts and prune the selection. bringBack after a Trash
 * restore asks two tabs to look again.
 */
#include "models/modules/ClutterModel.h"

#include "core/Paths.h"
#include "host/clouddrive/ICloudDrive.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace brimvale {
namespace {

// Keeps the files' order, one url each.
std::vector<std::string> paths(const std::vector<ferrow::ClutterFile>& files) {
    std::vector<std::string> found;
    found.reserve(files.size());
    for (const auto& file : files) {
        found.push_back(file.url);
    }
    return found;
}

// The paths but those that are one of the places or lie inside one.
std::set<std::string> withoutPlaces(std::set<std::string> paths,
                                    const std::vector<std::string>& places) {
    // Uses isSameOrInside, so a restored folder "/a/b" drops both "/a/b" and "/a/b/c.txt" from the
    // paths.
    std::erase_if(paths, [&places](const std::string& path) {
        return std::ranges::any_of(places, [&path](const std::string& place) {
            return ferrow::paths::isSameOrInside(path, place);
        });
    });
    return paths;
}

} // namespace

QString ClutterModel::label(Tab tab) {
    switch (tab) {
    case Tab::large:
        return tr("Large & Old");
    case Tab::duplicates:
        return tr("Duplicates");
    case Tab::icloud:
        return tr("iCloud Downloads");
    }
    // Reached only for a value outside the enumeration; it gives an empty label.
    return {};
}

std::string ClutterModel::historyTitle(Tab tab) {
    // For example, the Duplicates tab gives "My Clutter · Duplicates" as the history title of a
    // trash.
    return tr("My Clutter · %1").arg(label(tab)).toStdString();
}

ClutterModel::ClutterModel(const EngineServices& engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(engines),
      largeFiles_(new ClutterLargeFiles(engines.clutter, prefs, this)),
      duplicates_(new ClutterDuplicates(engines.clutter, prefs, this)),
      cloudFiles_(new ClutterCloudFiles(engines.clutter, this)) {
    connectParts();
}

ClutterModel::~ClutterModel() {
    // Every part stops and waits for its jobs while the whole model is still here, as what they
    // store reaches the selection; then the removals end.
    for (const Tab tab : allTabs) {
        part(tab).finish();
    }
    continuations_.drain();
}

void ClutterModel::connectParts() {
    for (const Tab tab : allTabs) {
        ClutterTabPart* tabPart = &part(tab);
        // A scan's list keeps the checks still listed, and adds those the scan makes.
        connect(tabPart, &ClutterTabPart::scanned, this,
                [this](const std::vector<std::string>& checked) {
                    // Works on a copy, so selectedChanged fires once. With {x} checked, a scan
                    // that checks {y} and a list without x gives {y}.
                    std::set<std::string> selected = selected_;
                    selected.insert(checked.begin(), checked.end());
                    setSelected(listedOnly(std::move(selected)));
                });
        // A look again after a put back checks none of what came back.
        connect(tabPart, &ClutterTabPart::lookedAgain, this,
                [this](const std::vector<std::string>& restored) {
                    // Checks still listed stay, and anything at or inside a restored place is
                    // unchecked, even if checked before.
                    setSelected(withoutPlaces(listedOnly(selected_), restored));
                });
    }
}

ClutterTabPart& ClutterModel::part(Tab tab) const {
    switch (tab) {
    case Tab::duplicates:
        return *duplicates_;
    case Tab::icloud:
        return *cloudFiles_;
    case Tab::large:
        break;
    }
    // Tab::large and any unlisted value both fall to the Large & Old part.
    return *largeFiles_;
}

std::vector<ferrow::ClutterFile> ClutterModel::selectedFiles(Tab tab) const {
    std::vector<ferrow::ClutterFile> files;
    part(tab).visitFiles([&](const ferrow::ClutterFile& file) {
        // Only files of this tab are kept, in the tab's own visit order; checks from other tabs
        // are ignored.
        if (selected_.contains(file.url)) {
            files.push_back(file);
        }
    });
    return files;
}

QStringList ClutterModel::lastCopiesTaken(Tab tab) const {
    if (tab == Tab::icloud) {
        return {}; // eviction keeps every file in the cloud
    }
    // Takes the paths of the checked files in this tab and passes them to the guard's emptiedBy
    // check.
    return lastCopies_.emptiedBy(paths(selectedFiles(tab)));
}

void ClutterModel::stopBringingBack() {
    largeFiles_->stopBringingBack();
    duplicates_->stopBringingBack();
}

QFuture<ferrow::CleanOutcome> ClutterModel::trashSelected(Tab tab, LastCopies lastCopies) {
    assertGuiThread();
    // A background look would store results from before the removal, so it is stopped before
    // anything moves.
    stopBringingBack();
    // Counted before the job starts and counted down in its continuation, so isRemoving stays true
    // for the whole removal.
    setRemoving(removing_ + 1);
    std::vector<ferrow::ClutterFile> files = selectedFiles(tab);
    // Withheld files never reach the engine; the continuation reports them through reportWithheld.
    std::set<std::string> withheld = lastCopies_.withheld(paths(files), lastCopies);
    std::erase_if(files, [&withheld](const ferrow::ClutterFile& file) {
        return withheld.contains(file.url);
    });
    auto engine = engines_.trash;
    auto removal =
        continuations_.then(detached(Priority::normal,
                                     [engine, files = std::move(files), title = historyTitle(tab)] {
                                         std::vector<ferrow::Trasher::Item> items;
                                         items.reserve(files.size());
                                         for (const auto& file : files) {
                                             items.push_back({file.url, file.size});
                                         }
                                         return engine->trash(items, title);
                                     }),
                            [this, withheld = std::move(withheld)](ferrow::CleanOutcome outcome) {
                                LastCopyGuard::reportWithheld(outcome, withheld);
                                // Files the gate refused or could not move stay listed and checked.
                                removeGone(outcome.gone());
                                setRemoving(removing_ - 1);
                                return outcome;
                            });
    // The signal and the caller get the same future, so the application state can report the
    // outcome.
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

QFuture<ferrow::CleanOutcome> ClutterModel::evictSelected() {
    assertGuiThread();
    stopBringingBack();
    setRemoving(removing_ + 1);
    std::vector<ferrow::ClutterFile> files = selectedFiles(Tab::icloud);
    std::set<std::string> paths;
    for (const auto& file : files) {
        paths.insert(file.url);
    }
    auto engine = engines_.clutter;
    auto removal = continuations_.then(
        detached(Priority::normal,
                 [engine, files = std::move(files)] { return engine->evict(files); }),
        [this, paths = std::move(paths)](ferrow::CleanOutcome outcome) {
            // Evicted or not, the files leave the list; a failed one shows again at the next
            // scan.
            cloudFiles_->drop(paths);
            pruneSelection();
            setRemoving(removing_ - 1);
            return outcome;
        });
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

QFuture<void> ClutterModel::bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
    assertGuiThread();
    // Returns a ready future when nothing was restored or a removal is running.
    if (restored.empty() || isRemoving()) {
        return QtFuture::makeReadyFuture();
    }
    std::vector<std::string> places;
    places.reserve(restored.size());
    for (const auto& entry : restored) {
        places.push_back(entry.original);
    }
    // The cloud drive's tab lists nothing the Trash takes.
    QList<QFuture<void>> looks{largeFiles_->bringBack(places), duplicates_->bringBack(places)};
    // Both looks may already be ready futures; the combined future finishes when both have.
    return QFuture<void>(QtFuture::whenAll(looks.begin(), looks.end()));
}

std::vector<ClutterModel::Tab> ClutterModel::shownTabs() {
    std::vector<Tab> tabs{Tab::large, Tab::duplicates};
    // The iCloud tab is offered only when the cloud drive keeps copies on this computer.
    if (ferrow::ICloudDrive::keepsCopiesHere()) {
        tabs.push_back(Tab::icloud);
    }
    return tabs;
}

void ClutterModel::setTab(Tab tab) {
    setIfChanged(this, tab_, tab, &ClutterModel::tabChanged);
}

void ClutterModel::setSelected(std::set<std::string> selected) {
    setIfChanged(this, selected_, std::move(selected), &ClutterModel::selectedChanged);
}

void ClutterModel::setChecked(const std::string& path, bool checked) {
    // insert(...).second and the erase count are true only on a real change, so rechecking a
    // checked path emits nothing.
    const bool changed = checked ? selected_.insert(path).second : selected_.erase(path) > 0;
    if (changed) {
        emit selectedChanged();
    }
}

void ClutterModel::pruneSelection() {
    setSelected(listedOnly(selected_));
}

std::set<std::string> ClutterModel::listedOnly(std::set<std::string> paths) const {
    if (paths.empty()) {
        // An empty set needs no walk of the lists.
        return paths;
    }
    // Views of the lists' paths, hashed: the lists may hold a hundred thousand files.
    std::unordered_set<std::string_view> listed;
    listed.reserve(largeFiles_->files().size() + cloudFiles_->files().size());
    for (const Tab tab : allTabs) {
        // The views point into the parts' stored urls, so they stay valid only while no list is
        // replaced during this call.
        part(tab).visitFiles(
            [&listed](const ferrow::ClutterFile& file) { listed.insert(file.url); });
    }
    // Keeps only paths some tab still lists. A keeper in a duplicate set counts as listed.
    std::erase_if(paths, [&](const std::string& path) { return !listed.contains(path); });
    return paths;
}

void ClutterModel::removeGone(const std::set<std::string>& gone) {
    // Nothing gone means no list or selection change, so no signals fire.
    if (gone.empty()) {
        return;
    }
    largeFiles_->drop(gone);
    cloudFiles_->drop(gone);
    duplicates_->drop(gone);
    // Pruning runs once after all three parts have dropped, so each check is tested against the
    // final lists.
    pruneSelection();
}

void ClutterModel::forgetRemoved(const std::set<std::string>& gone) {
    assertGuiThread();
    if (gone.empty()) {
        return;
    }
    // A file is gone with the folder that held it.
    std::set<std::string> listed;
    for (const Tab tab : allTabs) {
        part(tab).visitFiles([&](const ferrow::ClutterFile& file) {
            // The gone paths may be folders. With gone {"/x"}, a listed "/x/y.mov" is removed too.
            if (ferrow::paths::isSameOrInsideAny(file.url, gone)) {
                listed.insert(file.url);
            }
        });
    }
    removeGone(listed);
}

void ClutterModel::setRemoving(int running) {
    const bool was = isRemoving();
    removing_ = running;
    // The signal fires only when isRemoving flips. Going from one removal to two, or from two to
    // one, emits nothing.
    if (was != isRemoving()) {
        emit isRemovingChanged();
    }
}

} // namespace brimvale
