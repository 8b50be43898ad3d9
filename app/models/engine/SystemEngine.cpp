/*
 * Binds the SystemEngine interface to the ferrow host library, with each call forwarding to a
 * ferrow function or sampler. Each sampler wrapper holds a ferrow sampler of its own, and every
 * call to systemSampler or runningAppsSampler makes a new wrapper. Counters from a previous sample
 * therefore stay with one owner. standard() hands out a new engine on each call, while ownAppID
 * works out its identifier once for the whole process.
 */
#include "models/engine/SystemEngine.h"

#include "host/running/OwnApplication.h"

#include "host/running/RunningAppsSampler.h"

namespace brimvale {
namespace {

class StandardSystemSampling final : public SystemSampling {
public:
    ferrow::SystemSampler::Sample sample() override { return sampler_.sample(); }

private:
    ferrow::SystemSampler sampler_;
};

class StandardRunningAppsSampling final : public RunningAppsSampling {
public:
    std::vector<ferrow::RunningAppStat> sample() override { return sampler_.sample(); }

private:
    ferrow::RunningAppsSampler sampler_;
};

class StandardSystemEngine final : public SystemEngine {
public:
    std::vector<ferrow::UnreadableFolder> unreadableFolders() override {
        return ferrow::readability::unreadableFolders();
    }
    ferrow::DiskInfo disk(const std::string& path) override {
        return ferrow::DiskInfo::current(path);
    }
    std::unique_ptr<SystemSampling> systemSampler() override {
        return std::make_unique<StandardSystemSampling>();
    }
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override {
        return std::make_unique<StandardRunningAppsSampling>();
    }
    std::int64_t usedMemory() override { return ferrow::MemoryInfo::current().used; }
    // force picks forceQuit, otherwise quit; both receive the sampled record itself.
    bool quit(const ferrow::RunningAppStat& app, bool force) override {
        return force ? ferrow::RunningAppsSampler::forceQuit(app)
                     : ferrow::RunningAppsSampler::quit(app);
    }
    ferrow::MachineInfo machine() override { return ferrow::MachineInfo::current(); }
};

} // namespace

// The function-local static is set up once, thread-safely, on the first call. Later registrations
// do not change it, and value_or means the optional always holds a value.
const std::optional<std::string>& SystemEngine::ownAppID() {
    // The id the shell registers at start; tests that register none get a stand-in of the same
    // form, so our own row is still told apart.
    static const std::optional<std::string> id =
        ferrow::ownApplicationID().value_or(std::string("io.brimvale.Brimvale"));
    return id;
}

std::shared_ptr<SystemEngine> SystemEngine::standard() {
    return std::make_shared<StandardSystemEngine>();
}

} // namespace brimvale
