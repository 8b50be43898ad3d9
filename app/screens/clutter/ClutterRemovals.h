#pragma once

#include "models/modules/ClutterModel.h"

#include <QObject>

namespace brimvale {

class AppModel;

// Runs the removals of the My Clutter action bars: a move to the Trash on Large & Old and
// Duplicates, the removal of local downloads on iCloud Downloads, each reported by the application
// state's removal flow. One removal at a time: a press while a removal of the module is pending
// (until it is reported) does nothing. The screen keeps one for all its tabs.
class ClutterRemovals : public QObject {
    Q_OBJECT
public:
    explicit ClutterRemovals(AppModel& app, QObject* parent = nullptr);

    // Removes the tab's checked files unless a removal is under way or nothing is checked there;
    // the last copies of duplicate sets only with `remove`.
    void remove(ClutterModel::Tab tab, LastCopies lastCopies = LastCopies::keep);
    // Whether a removal of My Clutter runs or has not been reported yet.
    bool pending() const;

signals:
    void pendingChanged();

private:
    AppModel& app_;
};

} // namespace brimvale
