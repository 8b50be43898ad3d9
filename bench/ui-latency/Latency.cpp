#include "Latency.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace brimvale::bench {

LoopGaps::LoopGaps() {
    ticks_.setInterval(0);
    QObject::connect(&ticks_, &QTimer::timeout, this, [this] {
        const qint64 now = clock_.nsecsElapsed();
        largest_ = std::max(largest_, now - last_);
        last_ = now;
    });
}

void LoopGaps::start() {
    largest_ = 0;
    clock_.start();
    last_ = clock_.nsecsElapsed();
    ticks_.start();
}

void LoopGaps::stop() {
    ticks_.stop();
}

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
