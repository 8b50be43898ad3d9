/*
 * The samplers return scripted values from one ScriptedSystem::Shared state. Each one waits on the
 * shared gate, then, under the mutex, counts the sample and returns the scripted value.
 * ScriptedSystem hands out new samplers that all share this state, so a test can hold sampling,
 * change the values and count the calls.
 */
#include "app/support/PerformanceFakes.h"

#include <QCoreApplication>
#include <QThread>

namespace brimvale::testsupport {
namespace {

class ScriptedSystemSampling final : public SystemSampling {
public:
    explicit ScriptedSystemSampling(std::shared_ptr<ScriptedSystem::Shared> shared)
        : shared_(std::move(shared)) {}
    ferrow::SystemSampler::Sample sample() override {
        // The wait happens before the lock, so a held sampler leaves the mutex free for the test
        // to change the scripted values.
        shared_->gate.wait();
        const std::lock_guard lock(shared_->mutex);
        ++shared_->systemSamples;
        return shared_->system;
    }

private:
    std::shared_ptr<ScriptedSystem::Shared> shared_;
};

class ScriptedAppsSampling final : public RunningAppsSampling {
public:
    explicit ScriptedAppsSampling(std::shared_ptr<ScriptedSystem::Shared> shared)
        : shared_(std::move(shared)) {}
    std::vector<ferrow::RunningAppStat> sample() override {
        shared_->gate.wait();
        const std::lock_guard lock(shared_->mutex);
        ++shared_->appSamples;
        return shared_->apps;
    }

private:
    std::shared_ptr<ScriptedSystem::Shared> shared_;
};

} // namespace

std::optional<std::string> HeldMaintenance::setEnabled(bool enabled,
                                                       const ferrow::LaunchItem& item) {
    // The thread is recorded before the wait, so a test can check which thread made the switch
    // even while the call is held.
    switchOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    switchGate.wait();
    return standard_->setEnabled(enabled, item);
}

std::unique_ptr<SystemSampling> ScriptedSystem::systemSampler() {
    return std::make_unique<ScriptedSystemSampling>(shared);
}

std::unique_ptr<RunningAppsSampling> ScriptedSystem::runningAppsSampler() {
    return std::make_unique<ScriptedAppsSampling>(shared);
}

} // namespace brimvale::testsupport
