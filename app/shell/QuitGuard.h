#pragma once

#include <QObject>

namespace brimvale {

class AppModel;
class RemovalFlow;

// Quitting that never cuts a removal short. A removal moves its items and records them in the
// history in one step on a worker; a process that ended in between would leave items in the Trash
// that Put Back cannot find. A quit asked for while a removal runs therefore waits: the window
// stays, a toast says the removal is finishing, and the quit goes ahead once the last removal was
// recorded. At the very end (the session ending, the event loop left) there is no later moment,
// so `finishRemovals` waits in place, handling events meanwhile. It waits on the application's
// removal flow, through which every removal runs.
class QuitGuard : public QObject {
    Q_OBJECT
public:
    explicit QuitGuard(AppModel& model, QObject* parent = nullptr);

    // Sends `quitReady` at once when no removal runs, else once none does (asking again while
    // waiting changes nothing).
    void request();
    // Whether a quit waits for a removal to finish.
    bool isWaiting() const { return waiting_; }
    // Returns once no removal runs, delivering events meanwhile so that each one ends and is
    // recorded.
    void finishRemovals();

signals:
    void quitReady();

private:
    void removalsChanged();

    AppModel& model_;
    RemovalFlow& removals_;
    bool waiting_ = false;
};

} // namespace brimvale
