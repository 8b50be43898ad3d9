#include "clutter/ClutterRemovals.h"

#include "models/AppModel.h"
#include "models/kit/ContinueOn.h"

#include <QPointer>

namespace brimvale {

ClutterRemovals::ClutterRemovals(AppModel& app, QObject* parent) : QObject(parent), app_(app) {}

void ClutterRemovals::remove(ClutterModel::Tab tab) {
    ClutterModel& clutter = app_.clutter();
    if (pending_ || clutter.isRemoving() || clutter.selectedFiles(tab).empty()) {
        return;
    }
    setPending(true);
    QFuture<ferrow::CleanOutcome> removal =
        tab == ClutterModel::Tab::icloud ? clutter.evictSelected() : clutter.trashSelected(tab);
    QPointer<ClutterRemovals> self(this);
    continueOn(&app_, removal, [self](const ferrow::CleanOutcome&) {
        if (self) {
            self->setPending(false);
        }
    });
}

void ClutterRemovals::setPending(bool pending) {
    if (pending_ != pending) {
        pending_ = pending;
        emit pendingChanged();
    }
}

} // namespace brimvale
