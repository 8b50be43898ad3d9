/*
 * Each tick stores the time since the previous tick when it is the largest so far. start() resets
 * the largest, and stop() also counts the stretch since the last tick, so a stall just before
 * stopping is kept.
 */
#include "LoopGaps.h"

#include <algorithm>

namespace brimvale::bench {

LoopGaps::LoopGaps(int intervalMs) {
    ticks_.setInterval(intervalMs);
    ticks_.setTimerType(Qt::PreciseTimer);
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
    // The stretch since the last tick counts too.
    largest_ = std::max(largest_, clock_.nsecsElapsed() - last_);
    ticks_.stop();
}

} // namespace brimvale::bench
