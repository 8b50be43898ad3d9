/*
 * Helpers that keep the GUI thread's event loop turning until a future finishes or a condition
 * holds, failing the running test on timeout.
 */
#include "app/support/Waiting.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace brimvale::testsupport {

bool waitForFinished(const QFuture<void>& future, std::chrono::milliseconds timeout) {
    if (!future.isFinished()) {
        QEventLoop loop;
        // The watcher and timer are wired to the loop before the future is set, and finishing is
        // checked again afterwards, so a future that ends in between does not leave the loop
        // waiting out the timeout.
        QFutureWatcher<void> watcher;
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        if (!future.isFinished()) {
            loop.exec();
        }
    }
    if (!future.isFinished()) {
        ADD_FAILURE() << "the future did not finish within " << timeout.count() << " ms";
        return false;
    }
    return true;
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the deadline, so one that already holds passes even with a
    // zero timeout; each round handles events for up to 10 ms, then sleeps 1 ms.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "the condition did not hold within " << timeout.count() << " ms";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

void drain() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace brimvale::testsupport
