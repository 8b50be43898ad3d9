/*
 * Tests that StatsMonitor samples the CPU reading of a scripted system on a manual scheduler,
 * keeps a bounded history, and samples only between start and stop. The fixture builds the monitor
 * lazily on first use, so a test can set the scripted system up before the monitor exists. setCPU
 * writes the scripted reading under the scripted system's shared mutex. Advancing the scheduler
 * runs the periodic samples without real time passing.
 */
#include "models/modules/StatsMonitor.h"

#include "app/support/PerformanceFakes.h"
#include "models/kit/ManualScheduler.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brimvale {
namespace {

using testsupport::ScriptedSystem;

class StatsMonitorTest : public ::testing::Test {
protected:
    // Built on the first call from the standard engines with only the system swapped for the
    // scripted one; later calls return the same instance.
    StatsMonitor& monitor() {
        if (!monitor_) {
            EngineServices engines = EngineServices::standard();
            engines.system = system;
            monitor_ = std::make_unique<StatsMonitor>(engines, scheduler);
        }
        return *monitor_;
    }
    void setCPU(double cpu) {
        const std::lock_guard lock(system->shared->mutex);
        system->shared->system.cpu = cpu;
    }

    ManualScheduler scheduler;
    std::shared_ptr<ScriptedSystem> system = std::make_shared<ScriptedSystem>();

private:
    std::unique_ptr<StatsMonitor> monitor_;
};

TEST_F(StatsMonitorTest, KeepsTheLastThirtyCPUValues) {
    EXPECT_EQ(monitor().model().name, "Test machine");
    setCPU(0.01);
    monitor().start();
    // start samples 0.01 at once, then thirty advances of 2000 sample 0.02 through 0.31, which
    // makes 31 samples. With thirty kept, 0.01 is the one dropped, so the front is 0.02 and the
    // back is 0.31.
    for (int tick = 2; tick <= 31; ++tick) {
        setCPU(tick / 100.0);
        scheduler.advance(2000);
    }
    ASSERT_EQ(monitor().cpuHistory().size(), 30u);
    EXPECT_DOUBLE_EQ(monitor().cpuHistory().front(), 0.02);
    EXPECT_DOUBLE_EQ(monitor().cpuHistory().back(), 0.31);
    ASSERT_TRUE(monitor().sample());
    EXPECT_DOUBLE_EQ(monitor().sample()->cpu, 0.31);
}

// Sampling runs only while the panel is open; a second start replaces the timer and samples once
// more at once; the figures stay while stopped.
TEST_F(StatsMonitorTest, SamplesOnlyBetweenStartAndStop) {
    QSignalSpy sampling(&monitor(), &StatsMonitor::samplingChanged);
    // A stop before any start neither emits samplingChanged nor samples.
    monitor().stop();
    EXPECT_EQ(sampling.count(), 0);
    EXPECT_EQ(system->shared->systemSamples, 0);

    monitor().start();
    monitor().start();
    EXPECT_EQ(system->shared->systemSamples, 2);
    // The second start replaced the first timer rather than adding one, so only one task is
    // pending.
    EXPECT_EQ(scheduler.pending(), 1u);
    scheduler.advance(2000);
    EXPECT_EQ(system->shared->systemSamples, 3);

    monitor().stop();
    EXPECT_FALSE(monitor().isSampling());
    // No task runs after stop, and the three figures taken so far stay in the history.
    scheduler.advance(10'000);
    EXPECT_EQ(system->shared->systemSamples, 3);
    EXPECT_EQ(monitor().cpuHistory().size(), 3u);
}

} // namespace
} // namespace brimvale
