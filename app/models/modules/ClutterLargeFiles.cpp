/*
 * Lists large files and files not opened for long, using the clutter options from the settings.
 * scan and scanAndWait reach the engine's large-and-old search and store its answer through take.
 * Only a scan ends a phase, and it checks nothing. kindFilter_ narrows only shownFiles and the ids
 * for "Check All" and "Uncheck All". files_, total and visitFiles still cover every kind, so
 * checks on hidden kinds survive pruning.
 */
#include "models/modules/ClutterLargeFiles.h"

#include "core/Sum.h"
#include "models/Prefs.h"

#include <algorithm>
#include <iterator>

namespace brimvale {

ClutterLargeFiles::ClutterLargeFiles(std::shared_ptr<ClutterEngine> engine, const Prefs& prefs,
                                     QObject* parent)
    : ClutterTabPart(parent), engine_(std::move(engine)), prefs_(prefs) {}

ClutterLargeFiles::~ClutterLargeFiles() {
    finish();
}

std::int64_t ClutterLargeFiles::total() const {
    return ferrow::sum(files_, [](const ferrow::ClutterFile& file) { return file.size; });
}

std::vector<ferrow::ClutterFile> ClutterLargeFiles::shownFiles() const {
    // Without a filter, every file is returned, as a copy.
    if (!kindFilter_) {
        return files_;
    }
    std::vector<ferrow::ClutterFile> shown;
    std::copy_if(files_.begin(), files_.end(), std::back_inserter(shown),
                 [this](const ferrow::ClutterFile& file) { return file.kind() == *kindFilter_; });
    return shown;
}

std::vector<std::string> ClutterLargeFiles::checkableIDs() const {
    std::vector<std::string> ids;
    // Follows the filter, so with the filter on one kind, "Check All" and "Uncheck All" touch only
    // that kind.
    for (const auto& file : shownFiles()) {
        ids.push_back(file.url);
    }
    return ids;
}

QFuture<void> ClutterLargeFiles::scan() {
    // scan gets its token from this part's own task. scanAndWait takes one from the caller, so the
    // scan can run as part of a larger task.
    return scanAndWait(task().restart());
}

QFuture<void> ClutterLargeFiles::scanAndWait(std::stop_token stop) {
    // Stops any background look first, so it cannot store its older answer over this scan's.
    stopBringingBack();
    // Options are read as they are now: a setting changed later applies to the next scan.
    const ferrow::ClutterOptions options = prefs_.clutterOptions();
    auto engine = engine_;
    return runScan<Handed<ferrow::LargeAndOldFiles>>(
        continuations(), std::move(stop), phaseAccess(),
        [engine, options](const ferrow::ProgressHandler& progress, std::stop_token token) {
            return Handed(engine->largeAndOld(options, progress, std::move(token)));
        },
        [this](Handed<ferrow::LargeAndOldFiles> found) {
            take(std::move(found.value));
            // An empty list: a scan checks no file here.
            endScan({});
        });
}

QFuture<void> ClutterLargeFiles::bringBack(const std::vector<std::string>& places) {
    // The options are read before the test, so the places are matched against the current
    // settings' roots. The Duplicates tab matches them against its own roots_.
    const ferrow::ClutterOptions options = prefs_.clutterOptions();
    if (!phase().isDone() || !anyMeets(places, options.roots)) {
        return QtFuture::makeReadyFuture();
    }
    auto engine = engine_;
    return lookAgain<Handed<ferrow::LargeAndOldFiles>>(
        [engine, options](std::stop_token stop) {
            return Handed(engine->largeAndOld(options, {}, std::move(stop)));
        },
        [this](Handed<ferrow::LargeAndOldFiles> found) { take(std::move(found.value)); }, places);
}

void ClutterLargeFiles::take(ferrow::LargeAndOldFiles found) {
    setUnreadable(std::move(found.unreadable));
    // take leaves the phase alone, so a look again replaces the list without a scan phase.
    replaceList(files_, std::move(found.files));
}

void ClutterLargeFiles::drop(const std::set<std::string>& gone) {
    replaceList(files_, without(files_, gone));
}

void ClutterLargeFiles::setKindFilter(std::optional<ferrow::ClutterFile::Kind> kind) {
    // The filter changes what is shown, never files_ or the selection.
    setIfChanged(this, kindFilter_, kind, &ClutterLargeFiles::kindFilterChanged);
}

void ClutterLargeFiles::visitFiles(
    const std::function<void(const ferrow::ClutterFile&)>& visit) const {
    // The kind filter is ignored here, so a checked file of a hidden kind still counts as listed.
    for (const auto& file : files_) {
        visit(file);
    }
}

} // namespace brimvale
