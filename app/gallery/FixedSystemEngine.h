#pragma once

#include "models/engine/SystemEngine.h"
#include "platform/Environment.h"

#include <memory>

namespace brimvale::gallery {

// The system area with a fixed disk and three folders it cannot read, so pictures never show this
// machine's figures; samplers and the rest come from the real engine.
class FixedSystemEngine final : public SystemEngine {
public:
    FixedSystemEngine(std::int64_t total, std::int64_t available)
        : total_(total), available_(available) {}

    std::vector<ferrow::UnreadableFolder> unreadableFolders() override {
        const std::string home = ferrow::platform::Environment::current()->home;
        return {{home + "/Private", "owned by root"},
                {"/var/log/journal", "owned by root"},
                {home + "/.cache/old-build", "permissions 000"}};
    }
    ferrow::DiskInfo disk(const std::string&) override { return {total_, available_}; }
    std::unique_ptr<SystemSampling> systemSampler() override { return real_->systemSampler(); }
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override {
        return real_->runningAppsSampler();
    }
    std::int64_t usedMemory() override { return real_->usedMemory(); }
    bool quit(const ferrow::RunningAppStat&, bool) override { return false; }
    ferrow::MachineInfo machine() override { return real_->machine(); }

private:
    std::int64_t total_;
    std::int64_t available_;
    std::shared_ptr<SystemEngine> real_ = SystemEngine::standard();
};

} // namespace brimvale::gallery
