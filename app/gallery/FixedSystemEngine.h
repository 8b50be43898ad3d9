#pragma once

#include "models/engine/SystemEngine.h"
#include "platform/Environment.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::gallery {

// The load figures of the pictures: a busy processor and most of the memory in use.
class FixedSystemSampling final : public SystemSampling {
public:
    ferrow::SystemSampler::Sample sample() override {
        ferrow::SystemSampler::Sample sample;
        sample.cpu = 0.64;
        sample.memory = {17'179'869'184, 11'811'160'064, ferrow::MemoryInfo::Pressure::normal};
        return sample;
    }
};

// The running applications of the pictures, the same on every machine: this one's processes
// would give each picture other names, figures and lengths of text.
class FixedRunningApps final : public RunningAppsSampling {
public:
    std::vector<ferrow::RunningAppStat> sample() override {
        const auto app = [](pid_t pid, std::string name, std::optional<std::string> id,
                            std::int64_t memory, double cpu, int processes) {
            ferrow::RunningAppStat stat;
            stat.pid = pid;
            stat.name = std::move(name);
            stat.bundleID = std::move(id);
            stat.memory = memory;
            stat.cpu = cpu;
            stat.processCount = processes;
            return stat;
        };
        return {app(4100, "Web Browser", "org.example.Browser", 2'480'000'000, 0.732, 14),
                app(4200, "Photo Editor", "org.example.Photos", 1'310'000'000, 0.081, 3),
                app(4300, "Brimvale", SystemEngine::ownAppID(), 212'000'000, 0.012, 1),
                app(4400, "Files", "org.gnome.Nautilus", 148'000'000, 0.0, 1),
                app(4500, "Terminal", "org.example.Terminal", 96'000'000, 1.234, 2),
                app(4600, "Music", "org.example.Music", 82'000'000, 0.004, 1)};
    }
};

// The system area of the pictures: a fixed disk, three folders it cannot read, fixed load
// figures, running applications and machine, so pictures never show this machine's figures.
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
    std::unique_ptr<SystemSampling> systemSampler() override {
        return std::make_unique<FixedSystemSampling>();
    }
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override {
        return std::make_unique<FixedRunningApps>();
    }
    std::int64_t usedMemory() override { return 11'811'160'064; }
    bool quit(const ferrow::RunningAppStat&, bool) override { return false; }
    ferrow::MachineInfo machine() override {
        return {"Workstation", "Example 8-Core Processor", "Debian GNU/Linux 12.8.0"};
    }

private:
    std::int64_t total_;
    std::int64_t available_;
};

} // namespace brimvale::gallery
