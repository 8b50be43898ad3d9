/*
 * Two helpers the scenarios share: `timed` runs work once on the calling thread and returns
 * milliseconds from a nanosecond clock, and `spinUntil` pumps Qt events in slices of up to 5 ms
 * until the condition holds or the time runs out.
 */
#include "Latency.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace brimvale::bench {

double timed(const std::function<void()>& work) {
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

bool spinUntil(const std::function<bool()>& condition, double seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (static_cast<double>(clock.elapsed()) > seconds * 1000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace brimvale::bench
