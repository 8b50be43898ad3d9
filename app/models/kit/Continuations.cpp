#include "models/kit/Continuations.h"

#include "models/kit/GuiThread.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace brimvale {

Continuations::~Continuations() {
    Q_ASSERT(pending() == 0);
}

void Continuations::record(QFuture<void> future) {
    assertGuiThread();
    // Those that have run are let go here, so a model that lives long keeps only a few.
    recorded_.removeIf([](const QFuture<void>& each) { return each.isFinished(); });
    recorded_.append(std::move(future));
}

qsizetype Continuations::pending() const {
    return std::count_if(recorded_.begin(), recorded_.end(),
                         [](const QFuture<void>& each) { return !each.isFinished(); });
}

void Continuations::drain() {
    assertGuiThread();
    for (;;) {
        // A continuation of ours may wait for another object's continuation first (a step of a
        // run waits for a module's scan), so every queued call and every watcher's news of a
        // finished job is delivered, not only ours. Nothing else is: the model may be going
        // with a widget whose destructor is running, which must not be handed its layout or
        // polish events then.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::FutureCallOut);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        recorded_.removeIf([](const QFuture<void>& each) { return each.isFinished(); });
        if (recorded_.isEmpty()) {
            return;
        }
        // The jobs before them are still running on their pools.
        QThread::msleep(1);
    }
}

} // namespace brimvale
