/*
 * Starts the removal of a tab's checked files, evicting local downloads on iCloud Downloads and
 * moving them to the Trash on the other tabs, and relays the application removal flow's pending
 * changes only when they concern My Clutter.
 */
#include "clutter/ClutterRemovals.h"

#include "models/AppModel.h"
#include "models/RemovalFlow.h"

namespace brimvale {

ClutterRemovals::ClutterRemovals(AppModel& app, QObject* parent) : QObject(parent), app_(app) {
    connect(&app_.removals(), &RemovalFlow::pendingChanged, this, [this](Module module) {
        if (module == Module::clutter) {
            emit pendingChanged();
        }
    });
}

void ClutterRemovals::remove(ClutterModel::Tab tab, LastCopies lastCopies) {
    ClutterModel& clutter = app_.clutter();
    // A press while a removal is pending is dropped, not queued.
    if (pending() || clutter.selectedFiles(tab).empty()) {
        return;
    }
    if (tab == ClutterModel::Tab::icloud) {
        clutter.evictSelected();
    } else {
        clutter.trashSelected(tab, lastCopies);
    }
}

bool ClutterRemovals::pending() const {
    return app_.removals().isPending(Module::clutter);
}

} // namespace brimvale
