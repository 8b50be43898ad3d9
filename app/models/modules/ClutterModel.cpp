#include "models/modules/ClutterModel.h"

#include "core/Paths.h"
#include "core/Sum.h"
#include "host/clouddrive/ICloudDrive.h"
#include "models/Prefs.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/ScanFlow.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace brimvale {
namespace {

// A scan's value as a worker hands it to the GUI thread: moved there, since a value that can be
// copied is copied on arrival.
template <typename T> struct Handed {
    T value;

    explicit Handed(T found) : value(std::move(found)) {}
    Handed(Handed&&) noexcept = default;
    Handed& operator=(Handed&&) noexcept = default;
    Handed(const Handed&) = delete;
    Handed& operator=(const Handed&) = delete;
    ~Handed() = default;
};

std::vector<ferrow::ClutterFile> without(std::vector<ferrow::ClutterFile> files,
                                         const std::set<std::string>& gone) {
    std::erase_if(files, [&](const ferrow::ClutterFile& file) { return gone.contains(file.url); });
    return files;
}

std::vector<std::string> paths(const std::vector<ferrow::ClutterFile>& files) {
    std::vector<std::string> found;
    found.reserve(files.size());
    for (const auto& file : files) {
        found.push_back(file.url);
    }
    return found;
}

std::size_t indexOf(ClutterModel::Tab tab) {
    return static_cast<std::size_t>(tab);
}

// Whether one of the places is, holds or lies inside one of the folders.
bool anyMeets(const std::vector<std::string>& places, const std::vector<std::string>& folders) {
    return std::ranges::any_of(places, [&folders](const std::string& place) {
        return std::ranges::any_of(folders, [&place](const std::string& folder) {
            return ferrow::paths::isSameOrInside(place, folder) ||
                   ferrow::paths::isStrictlyInside(folder, place);
        });
    });
}

// The paths but those that are one of the places or lie inside one.
std::set<std::string> withoutPlaces(std::set<std::string> paths,
                                    const std::vector<std::string>& places) {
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
    return {};
}

std::string ClutterModel::historyTitle(Tab tab) {
    return tr("My Clutter · %1").arg(label(tab)).toStdString();
}

ClutterModel::ClutterModel(EngineServices engines, const Prefs& prefs, QObject* parent)
    : QObject(parent), engines_(std::move(engines)), prefs_(prefs),
      // The engine's default roots: the home folder alone.
      duplicateRoots_(ferrow::ClutterOptions().roots) {}

ClutterModel::~ClutterModel() {
    for (auto& task : tasks_) {
        task.cancel();
    }
    for (auto& stop : bringBackStops_) {
        stop.request_stop();
    }
    continuations_.drain();
}

const std::vector<ferrow::UnreadableFolder>& ClutterModel::unreadable(Tab tab) const {
    return unreadable_[indexOf(tab)];
}

const Phase& ClutterModel::phase(Tab tab) const {
    switch (tab) {
    case Tab::duplicates:
        return duplicatePhase_;
    case Tab::icloud:
        return icloudPhase_;
    case Tab::large:
        break;
    }
    return largePhase_;
}

std::int64_t ClutterModel::largeTotal() const {
    return ferrow::sum(largeFiles_, [](const ferrow::ClutterFile& file) { return file.size; });
}

std::int64_t ClutterModel::duplicateTotal() const {
    return ferrow::sum(duplicates_,
                       [](const ferrow::DuplicateSet& set) { return set.reclaimable(); });
}

std::vector<ferrow::ClutterFile> ClutterModel::shownLargeFiles() const {
    if (!kindFilter_) {
        return largeFiles_;
    }
    std::vector<ferrow::ClutterFile> shown;
    std::copy_if(largeFiles_.begin(), largeFiles_.end(), std::back_inserter(shown),
                 [this](const ferrow::ClutterFile& file) { return file.kind() == *kindFilter_; });
    return shown;
}

std::vector<ferrow::ClutterFile> ClutterModel::selectedFiles(Tab tab) const {
    std::vector<ferrow::ClutterFile> files;
    const auto take = [&](const std::vector<ferrow::ClutterFile>& list) {
        for (const auto& file : list) {
            if (selected_.contains(file.url)) {
                files.push_back(file);
            }
        }
    };
    switch (tab) {
    case Tab::large:
        take(largeFiles_);
        break;
    case Tab::duplicates:
        for (const auto& set : duplicates_) {
            take(set.files);
        }
        break;
    case Tab::icloud:
        take(icloudFiles_);
        break;
    }
    return files;
}

std::vector<std::string> ClutterModel::checkableIDs(Tab tab) const {
    std::vector<std::string> ids;
    const auto take = [&](const std::vector<ferrow::ClutterFile>& list) {
        for (const auto& file : list) {
            ids.push_back(file.url);
        }
    };
    switch (tab) {
    case Tab::large:
        take(shownLargeFiles());
        break;
    case Tab::duplicates:
        for (const auto& set : duplicates_) {
            const std::string& keeper = set.keeper().url;
            for (const auto& file : set.files) {
                if (file.url != keeper) {
                    ids.push_back(file.url);
                }
            }
        }
        break;
    case Tab::icloud:
        take(icloudFiles_);
        break;
    }
    return ids;
}

std::vector<std::string> ClutterModel::allIDs(Tab tab) const {
    if (tab != Tab::duplicates) {
        return checkableIDs(tab);
    }
    std::vector<std::string> ids;
    for (const auto& set : duplicates_) {
        for (const auto& file : set.files) {
            ids.push_back(file.url);
        }
    }
    return ids;
}

TaskSlot& ClutterModel::task(Tab tab) {
    return tasks_[indexOf(tab)];
}

QFuture<void> ClutterModel::scanLarge() {
    return scanLargeAndWait(task(Tab::large).restart());
}

QFuture<void> ClutterModel::scanLargeAndWait(std::stop_token stop) {
    stopBringingBack(Tab::large);
    // Options are read as they are now: a setting changed later applies to the next scan.
    const ferrow::ClutterOptions options = prefs_.clutterOptions();
    auto engine = engines_.clutter;
    return runScan<Handed<ferrow::LargeAndOldFiles>>(
        continuations_, std::move(stop),
        PhaseAccess{[this] { return largePhase_; },
                    [this](Phase phase) { setPhase(Tab::large, std::move(phase)); }},
        [engine, options](const ferrow::ProgressHandler& progress, std::stop_token token) {
            return Handed(engine->largeAndOld(options, progress, std::move(token)));
        },
        [this](Handed<ferrow::LargeAndOldFiles> found) { storeLarge(std::move(found.value)); });
}

QFuture<void> ClutterModel::scanDuplicates() {
    std::stop_token stop = task(Tab::duplicates).restart();
    stopBringingBack(Tab::duplicates);
    const std::vector<std::string> roots = duplicateRoots_;
    const std::vector<std::string> exclusions = prefs_.clutterOptions().exclusions;
    auto engine = engines_.clutter;
    return runScan<Handed<ferrow::DuplicateSearch>>(
        continuations_, std::move(stop),
        PhaseAccess{[this] { return duplicatePhase_; },
                    [this](Phase phase) { setPhase(Tab::duplicates, std::move(phase)); }},
        [engine, roots, exclusions](const ferrow::ProgressHandler& progress,
                                    std::stop_token token) {
            return Handed(engine->duplicates(roots, duplicateMinimumSize, exclusions, progress,
                                             std::move(token)));
        },
        [this](Handed<ferrow::DuplicateSearch> found) { storeDuplicates(std::move(found.value)); });
}

QFuture<void> ClutterModel::scanICloud() {
    std::stop_token stop = task(Tab::icloud).restart();
    auto engine = engines_.clutter;
    QFuture<void> done = runScan<Handed<std::vector<ferrow::ClutterFile>>>(
        continuations_, std::move(stop),
        PhaseAccess{[this] { return icloudPhase_; },
                    [this](Phase phase) { setPhase(Tab::icloud, std::move(phase)); }},
        [engine](const ferrow::ProgressHandler&, std::stop_token token) {
            return Handed(engine->downloadedFiles(downloadMinimumSize, std::move(token)));
        },
        [this](Handed<std::vector<ferrow::ClutterFile>> files) {
            storeICloud(std::move(files.value));
        });
    // The finder reports nothing of its own, so the phase says what runs from the start.
    if (icloudPhase_.isScanning()) {
        setPhase(Tab::icloud, Phase::scanning(ferrow::ScanProgress{
                                  std::nullopt, tr("Reading iCloud Drive").toStdString()}));
    }
    return done;
}

void ClutterModel::cancel(Tab tab) {
    task(tab).cancel();
    bool empty = true;
    switch (tab) {
    case Tab::large:
        empty = largeFiles_.empty();
        break;
    case Tab::duplicates:
        empty = duplicates_.empty();
        break;
    case Tab::icloud:
        empty = icloudFiles_.empty();
        break;
    }
    setPhase(tab, empty ? Phase::idle() : Phase::done());
}

QStringList ClutterModel::lastCopiesTaken(Tab tab) const {
    if (tab == Tab::icloud) {
        return {}; // eviction keeps every file in the cloud
    }
    return lastCopies_.emptiedBy(paths(selectedFiles(tab)));
}

QFuture<ferrow::CleanOutcome> ClutterModel::trashSelected(Tab tab, LastCopies lastCopies) {
    assertGuiThread();
    stopBringingBack(Tab::large);
    stopBringingBack(Tab::duplicates);
    setRemoving(removing_ + 1);
    std::vector<ferrow::ClutterFile> files = selectedFiles(tab);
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
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

QFuture<ferrow::CleanOutcome> ClutterModel::evictSelected() {
    assertGuiThread();
    stopBringingBack(Tab::large);
    stopBringingBack(Tab::duplicates);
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
            setIfChanged(this, icloudFiles_, without(icloudFiles_, paths),
                         &ClutterModel::icloudFilesChanged);
            pruneSelection();
            setRemoving(removing_ - 1);
            return outcome;
        });
    emit removalStarted(removal, tr("Freed"));
    return removal;
}

void ClutterModel::stopBringingBack(Tab tab) {
    std::stop_source& stop = bringBackStops_[indexOf(tab)];
    stop.request_stop();
    stop = std::stop_source{};
}

template <typename Value>
QFuture<void> ClutterModel::lookAgain(Tab tab, std::function<Value(std::stop_token)> look,
                                      std::function<void(Value)> take,
                                      std::vector<std::string> restored) {
    // The latest put back's look sees every file put back so far: an earlier one is dropped.
    stopBringingBack(tab);
    // Not const: the job takes its copy by a move (see detached).
    std::stop_token stop = bringBackStops_[indexOf(tab)].get_token();
    return continuations_.then(
        detached(Priority::utility, [look = std::move(look), stop] { return look(stop); }),
        [this, tab, stop, take = std::move(take), restored = std::move(restored)](Value found) {
            if (stop.stop_requested() || !phase(tab).isDone()) {
                return;
            }
            take(std::move(found));
            setSelected(withoutPlaces(listedOnly(selected_), restored));
        });
}

QFuture<void> ClutterModel::bringBack(const std::vector<ferrow::CleanRecord::Entry>& restored) {
    assertGuiThread();
    if (restored.empty() || isRemoving()) {
        return QtFuture::makeReadyFuture();
    }
    std::vector<std::string> places;
    places.reserve(restored.size());
    for (const auto& entry : restored) {
        places.push_back(entry.original);
    }
    auto engine = engines_.clutter;
    QList<QFuture<void>> looks;
    const ferrow::ClutterOptions options = prefs_.clutterOptions();
    if (largePhase_.isDone() && anyMeets(places, options.roots)) {
        looks.append(lookAgain<Handed<ferrow::LargeAndOldFiles>>(
            Tab::large,
            [engine, options](std::stop_token stop) {
                return Handed(engine->largeAndOld(options, {}, std::move(stop)));
            },
            [this](Handed<ferrow::LargeAndOldFiles> found) { takeLarge(std::move(found.value)); },
            places));
    }
    if (duplicatePhase_.isDone() && anyMeets(places, duplicateRoots_)) {
        looks.append(lookAgain<Handed<ferrow::DuplicateSearch>>(
            Tab::duplicates,
            [engine, roots = duplicateRoots_,
             exclusions = options.exclusions](std::stop_token stop) {
                return Handed(engine->duplicates(roots, duplicateMinimumSize, exclusions, {},
                                                 std::move(stop)));
            },
            [this](Handed<ferrow::DuplicateSearch> found) {
                takeDuplicates(std::move(found.value));
            },
            places));
    }
    return QFuture<void>(QtFuture::whenAll(looks.begin(), looks.end()));
}

std::vector<ClutterModel::Tab> ClutterModel::shownTabs() {
    std::vector<Tab> tabs{Tab::large, Tab::duplicates};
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
    const bool changed = checked ? selected_.insert(path).second : selected_.erase(path) > 0;
    if (changed) {
        emit selectedChanged();
    }
}

void ClutterModel::setKindFilter(std::optional<ferrow::ClutterFile::Kind> kind) {
    setIfChanged(this, kindFilter_, kind, &ClutterModel::kindFilterChanged);
}

void ClutterModel::setDuplicateRoots(std::vector<std::string> roots) {
    setIfChanged(this, duplicateRoots_, std::move(roots), &ClutterModel::duplicateRootsChanged);
}

void ClutterModel::setPhase(Tab tab, Phase phase) {
    switch (tab) {
    case Tab::large:
        setAlways(this, largePhase_, std::move(phase), &ClutterModel::largePhaseChanged);
        break;
    case Tab::duplicates:
        setAlways(this, duplicatePhase_, std::move(phase), &ClutterModel::duplicatePhaseChanged);
        break;
    case Tab::icloud:
        setAlways(this, icloudPhase_, std::move(phase), &ClutterModel::icloudPhaseChanged);
        break;
    }
}

void ClutterModel::setUnreadable(Tab tab, std::vector<ferrow::UnreadableFolder> folders) {
    setIfChanged(this, unreadable_[indexOf(tab)], std::move(folders),
                 &ClutterModel::unreadableChanged);
}

void ClutterModel::takeLarge(ferrow::LargeAndOldFiles found) {
    setUnreadable(Tab::large, std::move(found.unreadable));
    setIfChanged(this, largeFiles_, std::move(found.files), &ClutterModel::largeFilesChanged);
}

void ClutterModel::takeDuplicates(ferrow::DuplicateSearch found) {
    setUnreadable(Tab::duplicates, std::move(found.unreadable));
    setIfChanged(this, duplicates_, std::move(found.sets), &ClutterModel::duplicatesChanged);
}

void ClutterModel::storeLarge(ferrow::LargeAndOldFiles found) {
    takeLarge(std::move(found));
    pruneSelection();
    setPhase(Tab::large, Phase::done());
}

void ClutterModel::storeDuplicates(ferrow::DuplicateSearch found) {
    takeDuplicates(std::move(found));
    // Every copy but the one kept is checked; checks of the other tabs stay.
    std::set<std::string> selected = selected_;
    for (const auto& set : duplicates_) {
        const std::string& keeper = set.keeper().url;
        for (const auto& file : set.files) {
            if (file.url != keeper) {
                selected.insert(file.url);
            }
        }
    }
    setSelected(listedOnly(std::move(selected)));
    setPhase(Tab::duplicates, Phase::done());
}

void ClutterModel::storeICloud(std::vector<ferrow::ClutterFile> files) {
    setIfChanged(this, icloudFiles_, std::move(files), &ClutterModel::icloudFilesChanged);
    pruneSelection();
    setPhase(Tab::icloud, Phase::done());
}

void ClutterModel::pruneSelection() {
    setSelected(listedOnly(selected_));
}

std::set<std::string> ClutterModel::listedOnly(std::set<std::string> paths) const {
    if (paths.empty()) {
        return paths;
    }
    // Views of the lists' paths, hashed: the lists may hold a hundred thousand files.
    std::unordered_set<std::string_view> listed;
    listed.reserve(largeFiles_.size() + icloudFiles_.size());
    for (const auto& file : largeFiles_) {
        listed.insert(file.url);
    }
    for (const auto& set : duplicates_) {
        for (const auto& file : set.files) {
            listed.insert(file.url);
        }
    }
    for (const auto& file : icloudFiles_) {
        listed.insert(file.url);
    }
    std::erase_if(paths, [&](const std::string& path) { return !listed.contains(path); });
    return paths;
}

void ClutterModel::removeGone(const std::set<std::string>& gone) {
    if (gone.empty()) {
        return;
    }
    setIfChanged(this, largeFiles_, without(largeFiles_, gone), &ClutterModel::largeFilesChanged);
    setIfChanged(this, icloudFiles_, without(icloudFiles_, gone),
                 &ClutterModel::icloudFilesChanged);
    std::vector<ferrow::DuplicateSet> sets;
    for (const auto& set : duplicates_) {
        ferrow::DuplicateSet kept{set.id, without(set.files, gone)};
        if (kept.files.size() >= 2) {
            sets.push_back(std::move(kept));
        }
    }
    setIfChanged(this, duplicates_, std::move(sets), &ClutterModel::duplicatesChanged);
    pruneSelection();
}

void ClutterModel::forgetRemoved(const std::set<std::string>& gone) {
    assertGuiThread();
    if (gone.empty()) {
        return;
    }
    // A file is gone with the folder that held it.
    std::set<std::string> listed;
    const auto collect = [&](const std::vector<ferrow::ClutterFile>& files) {
        for (const auto& file : files) {
            if (ferrow::paths::isSameOrInsideAny(file.url, gone)) {
                listed.insert(file.url);
            }
        }
    };
    collect(largeFiles_);
    collect(icloudFiles_);
    for (const auto& set : duplicates_) {
        collect(set.files);
    }
    removeGone(listed);
}

void ClutterModel::setRemoving(int running) {
    const bool was = isRemoving();
    removing_ = running;
    if (was != isRemoving()) {
        emit isRemovingChanged();
    }
}

} // namespace brimvale
