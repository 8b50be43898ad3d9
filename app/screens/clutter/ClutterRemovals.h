#pragma once

#include "models/modules/ClutterModel.h"

#include <QObject>

namespace brimvale {

class AppModel;

// Runs the removals of the My Clutter action bars: a move to the Trash on Large & Old and
// Duplicates, the removal of local downloads on iCloud Downloads, each outcome handed to the
// application state's report. One removal at a time: a second press before the first is reported
// does nothing. The screen keeps one for all its tabs, so the guard outlives a change of tab.
class ClutterRemovals : public QObject {
    Q_OBJECT
public:
    explicit ClutterRemovals(AppModel& app, QObject* parent = nullptr);

    // Removes the tab's checked files unless a removal is under way or nothing is checked there.
    void remove(ClutterModel::Tab tab);
    // Whether a removal started here has not been reported yet.
    bool pending() const { return pending_; }

signals:
    void pendingChanged();

private:
    void setPending(bool pending);

    AppModel& app_;
    bool pending_ = false;
};

} // namespace brimvale
