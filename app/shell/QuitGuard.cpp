/*
 * Holds back a quit until no removal runs, by watching the removal flow's busy signal. `request`
 * serves ordinary quits by emitting `quitReady` later. `finishRemovals` is for the final moment,
 * when only a nested event loop can wait.
 */
#include "shell/QuitGuard.h"

#include "models/AppModel.h"
#include "models/RemovalFlow.h"

#include <QEventLoop>

namespace brimvale {

QuitGuard::QuitGuard(AppModel& model, QObject* parent)
    : QObject(parent), model_(model), removals_(model.removals()) {
    connect(&removals_, &RemovalFlow::busyChanged, this, &QuitGuard::removalsChanged);
}

void QuitGuard::request() {
    if (!removals_.isBusy()) {
        emit quitReady();
        return;
    }
    // A second request while waiting shows no second toast; the single pending `quitReady` answers
    // both.
    if (waiting_) {
        return;
    }
    waiting_ = true;
    model_.setToast(
        Toast::lasting(tr("Finishing the removal\u2026 Brimvale quits once it is recorded.")));
}

void QuitGuard::removalsChanged() {
    if (waiting_ && !removals_.isBusy()) {
        waiting_ = false;
        emit quitReady();
    }
}

void QuitGuard::finishRemovals() {
    if (!removals_.isBusy()) {
        return;
    }
    QEventLoop loop;
    connect(&removals_, &RemovalFlow::busyChanged, &loop, [this, &loop] {
        if (!removals_.isBusy()) {
            loop.quit();
        }
    });
    loop.exec();
}

} // namespace brimvale
