/*
 * Carries out the work shared by every My Clutter tab: stopping its scan and its look again,
 * moving its phase, and two helpers that subclasses use to check whether a put back touches their
 * folders and to drop gone files from a list.
 */
#include "models/modules/ClutterTabPart.h"

#include "core/Paths.h"

#include <algorithm>

namespace brimvale {

ClutterTabPart::ClutterTabPart(QObject* parent) : QObject(parent) {}

// Both stops come before the drain, so the continuations it waits on belong to jobs already told
// to end.
void ClutterTabPart::finish() {
    task_.cancel();
    bringBackStop_.request_stop();
    continuations_.drain();
}

void ClutterTabPart::cancel() {
    task_.cancel();
    // A cancelled scan falls back to done when the list still holds files, else to idle.
    setPhase(listsNothing() ? Phase::idle() : Phase::done());
}

void ClutterTabPart::stopBringingBack() {
    // Stopping the old source makes any pending look drop its answer, since lookAgain tests its
    // token before taking it; the fresh source gives the next look a token that is not yet
    // stopped.
    bringBackStop_.request_stop();
    bringBackStop_ = std::stop_source{};
}

PhaseAccess ClutterTabPart::phaseAccess() {
    return {[this] { return phase_; }, [this](Phase phase) { setPhase(std::move(phase)); }};
}

void ClutterTabPart::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &ClutterTabPart::phaseChanged);
}

void ClutterTabPart::setUnreadable(std::vector<ferrow::UnreadableFolder> folders) {
    setIfChanged(this, unreadable_, std::move(folders), &ClutterTabPart::unreadableChanged);
}

void ClutterTabPart::endScan(const std::vector<std::string>& checked) {
    emit scanned(checked);
    setPhase(Phase::done());
}

bool ClutterTabPart::anyMeets(const std::vector<std::string>& places,
                              const std::vector<std::string>& folders) {
    return std::ranges::any_of(places, [&folders](const std::string& place) {
        return std::ranges::any_of(folders, [&place](const std::string& folder) {
            // Example: folder "/a/b" matches place "/a/b/c.txt" (inside it) and place "/a" (it
            // holds the folder).
            return ferrow::paths::isSameOrInside(place, folder) ||
                   ferrow::paths::isStrictlyInside(folder, place);
        });
    });
}

std::vector<ferrow::ClutterFile> ClutterTabPart::without(std::vector<ferrow::ClutterFile> files,
                                                         const std::set<std::string>& gone) {
    // Matches file.url exactly against the gone paths, so files inside a gone folder stay unless
    // their own path is listed.
    std::erase_if(files, [&](const ferrow::ClutterFile& file) { return gone.contains(file.url); });
    return files;
}

} // namespace brimvale
