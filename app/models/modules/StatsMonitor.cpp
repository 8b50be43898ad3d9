/*
 * Samples the system on the GUI thread: start() takes one sample at once, then repeats it through
 * the scheduler until stop().
 */
#include "models/modules/StatsMonitor.h"

#include "models/kit/GuiThread.h"

namespace brimvale {

StatsMonitor::StatsMonitor(const EngineServices& engines, Scheduler& scheduler, QObject* parent)
    : QObject(parent), sampler_(engines.system->systemSampler()), scheduler_(scheduler),
      model_(engines.system->machine()) {}

void StatsMonitor::tick() {
    assertGuiThread();
    sample_ = sampler_->sample();
    emit sampleChanged();
    cpuHistory_.push_back(sample_->cpu);
    // Keeps at most historyLength values: the 31st sample drops the oldest one.
    if (cpuHistory_.size() > historyLength) {
        cpuHistory_.pop_front();
    }
    emit cpuHistoryChanged();
}

void StatsMonitor::start() {
    tick();
    timer_ = scheduler_.every(samplingInterval, this, [this] { tick(); });
    emit samplingChanged();
}

void StatsMonitor::stop() {
    // Only an active timer is stopped, so samplingChanged fires only on a real change.
    if (timer_.isActive()) {
        timer_.stop();
        emit samplingChanged();
    }
}

} // namespace brimvale
