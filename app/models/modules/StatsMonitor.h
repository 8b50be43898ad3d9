#pragma once

#include "host/system/MachineInfo.h"
#include "host/system/SystemSampler.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Scheduler.h"

#include <QObject>

#include <deque>
#include <memory>
#include <optional>

namespace brimvale {

// The menu-bar panel's system figures: the latest sample, a short CPU history and the machine's
// description. The panel calls start() when it opens and stop() when it closes, so sampling runs
// only while it is open. Samples are quick kernel reads, taken on the GUI thread. Lives on the
// GUI thread.
class StatsMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr int samplingInterval = 2000; // milliseconds
    static constexpr std::size_t historyLength = 30;

    StatsMonitor(const EngineServices& engines, Scheduler& scheduler, QObject* parent = nullptr);

    const std::optional<ferrow::SystemSampler::Sample>& sample() const { return sample_; }
    // The CPU values of the last samples, oldest first.
    const std::deque<double>& cpuHistory() const { return cpuHistory_; }
    // Read once, when the monitor is made.
    const ferrow::MachineInfo& model() const { return model_; }
    bool isSampling() const { return timer_.isActive(); }

    // Samples at once, then every 2 seconds; a second start replaces the timer.
    void start();
    void stop();

signals:
    void sampleChanged();
    void cpuHistoryChanged();
    void samplingChanged();

private:
    void tick();

    std::unique_ptr<SystemSampling> sampler_;
    Scheduler& scheduler_;
    std::optional<ferrow::SystemSampler::Sample> sample_;
    std::deque<double> cpuHistory_;
    Scheduler::Repeat timer_;
    ferrow::MachineInfo model_;
};

} // namespace brimvale
