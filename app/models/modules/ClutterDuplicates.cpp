/*
 * Finds sets of identical files of at least minimumSize bytes under roots_, skipping the
 * exclusions in the clutter settings. scan and bringBack both reach the engine's duplicate search
 * and store its answer through take. Only scan ends a scan phase and passes the ids to check,
 * every copy but each set's keeper. bringBack only looks again when results are shown and a
 * restored place meets the roots. drop trims removed paths and the sets they empty. visitFiles
 * walks every copy, keepers included, so the model treats them all as listed.
 */
#include "models/modules/ClutterDuplicates.h"

#include "core/Sum.h"
#include "models/Prefs.h"

namespace brimvale {

ClutterDuplicates::ClutterDuplicates(std::shared_ptr<ClutterEngine> engine, const Prefs& prefs,
                                     QObject* parent)
    : ClutterTabPart(parent), engine_(std::move(engine)), prefs_(prefs),
      // The engine's default roots: the home folder alone.
      roots_(ferrow::ClutterOptions().roots) {}

ClutterDuplicates::~ClutterDuplicates() {
    finish();
}

std::int64_t ClutterDuplicates::total() const {
    // Adds up what each set reports as reclaimable, the space of its extra copies.
    return ferrow::sum(sets_, [](const ferrow::DuplicateSet& set) { return set.reclaimable(); });
}

std::vector<std::string> ClutterDuplicates::checkableIDs() const {
    std::vector<std::string> ids;
    for (const auto& set : sets_) {
        // Copies are told apart from the keeper by url. A set of three copies adds the two that
        // are not the keeper.
        const std::string& keeper = set.keeper().url;
        for (const auto& file : set.files) {
            if (file.url != keeper) {
                ids.push_back(file.url);
            }
        }
    }
    return ids;
}

std::vector<std::string> ClutterDuplicates::allIDs() const {
    std::vector<std::string> ids;
    // Unlike checkableIDs, this walks keepers too, so "Uncheck All" also clears a keeper checked
    // by hand.
    visitFiles([&ids](const ferrow::ClutterFile& file) { ids.push_back(file.url); });
    return ids;
}

QFuture<void> ClutterDuplicates::scan() {
    std::stop_token stop = task().restart();
    // Stops any background look first, so it cannot store its older answer over this scan's.
    stopBringingBack();
    const std::vector<std::string> roots = roots_;
    // Roots and exclusions are copied now, so the job reads no member of this part while it runs;
    // later changes apply to the next scan.
    const std::vector<std::string> exclusions = prefs_.clutterOptions().exclusions;
    auto engine = engine_;
    return runScan<Handed<ferrow::DuplicateSearch>>(
        continuations(), std::move(stop), phaseAccess(),
        [engine, roots, exclusions](const ferrow::ProgressHandler& progress,
                                    std::stop_token token) {
            return Handed(
                engine->duplicates(roots, minimumSize, exclusions, progress, std::move(token)));
        },
        [this](Handed<ferrow::DuplicateSearch> found) {
            take(std::move(found.value));
            // Every copy but the one kept is checked; checks of the other tabs stay.
            endScan(checkableIDs());
        });
}

QFuture<void> ClutterDuplicates::bringBack(const std::vector<std::string>& places) {
    // Nothing is looked for unless results are shown and a restored place meets one of the roots;
    // the caller still gets a future to wait on.
    if (!phase().isDone() || !anyMeets(places, roots_)) {
        return QtFuture::makeReadyFuture();
    }
    auto engine = engine_;
    return lookAgain<Handed<ferrow::DuplicateSearch>>(
        [engine, roots = roots_,
         exclusions = prefs_.clutterOptions().exclusions](std::stop_token stop) {
            // An empty progress handler: a look again reports no progress.
            return Handed(engine->duplicates(roots, minimumSize, exclusions, {}, std::move(stop)));
        },
        [this](Handed<ferrow::DuplicateSearch> found) { take(std::move(found.value)); }, places);
}

void ClutterDuplicates::take(ferrow::DuplicateSearch found) {
    setUnreadable(std::move(found.unreadable));
    replaceList(sets_, std::move(found.sets));
}

void ClutterDuplicates::drop(const std::set<std::string>& gone) {
    std::vector<ferrow::DuplicateSet> sets;
    for (const auto& set : sets_) {
        // The set keeps its id and loses the copies whose paths are gone.
        ferrow::DuplicateSet kept{set.id, without(set.files, gone)};
        // A set of three copies with two of them gone keeps one copy, no longer a duplicate, so it
        // leaves the list.
        if (kept.files.size() >= 2) {
            sets.push_back(std::move(kept));
        }
    }
    replaceList(sets_, std::move(sets));
}

void ClutterDuplicates::setRoots(std::vector<std::string> roots) {
    // Changing the roots does not rescan; the new folders apply to the next scan or look again.
    setIfChanged(this, roots_, std::move(roots), &ClutterDuplicates::rootsChanged);
}

void ClutterDuplicates::visitFiles(
    const std::function<void(const ferrow::ClutterFile&)>& visit) const {
    for (const auto& set : sets_) {
        for (const auto& file : set.files) {
            visit(file);
        }
    }
}

} // namespace brimvale
