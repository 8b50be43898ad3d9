/*
 * Two test doubles for the engines the app drives. HeldMaintenance serves a task table the test
 * fills and logs the ids of each run it is asked for. It then passes the run, after its gate, to
 * the standard maintenance engine, so the commands really execute; launch items also go to that
 * engine. ScriptedSystem answers from a Shared block the test fills under its mutex: a queue of
 * used-memory values and a log of quit requests, with nothing about disks or unreadable folders.
 */
#pragma once

#include "models/engine/MaintenanceEngine.h"
#include "models/engine/SystemEngine.h"

#include "app/support/Gate.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace brimvale::testsupport {

// The real maintenance engine with a task table the test sets, and gates that hold a run or a
// launch-item switch on its worker until the test lets it go. The tasks' commands run for real.
class HeldMaintenance final : public MaintenanceEngine {
public:
    std::vector<ferrow::MaintenanceTask> table;
    Gate runGate;
    Gate switchGate;
    std::atomic<bool> switchOnGuiThread = false;

    // Both gates start open, so runs and switches pass straight through until a test closes one.
    HeldMaintenance() {
        runGate.open();
        switchGate.open();
    }

    std::vector<std::vector<std::string>> runs() const {
        const std::lock_guard lock(mutex_);
        return runs_;
    }

    std::vector<ferrow::MaintenanceTask> tasks() override { return table; }
    std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>& tasks) override {
        {
            // The ids are logged under the mutex before the gate is waited on, so a test sees the
            // run as requested while it is still held.
            const std::lock_guard lock(mutex_);
            std::vector<std::string> ids;
            for (const auto& task : tasks) {
                ids.push_back(task.id);
            }
            runs_.push_back(std::move(ids));
        }
        // The wait happens outside the lock, so runs() stays readable while a run is held.
        runGate.wait();
        return standard_->run(tasks);
    }
    std::vector<ferrow::LaunchItem> launchItems() override { return standard_->launchItems(); }
    std::optional<std::string> setEnabled(bool enabled, const ferrow::LaunchItem& item) override;
    ferrow::CleanOutcome remove(const ferrow::LaunchItem& item) override {
        return standard_->remove(item);
    }
    void openLoginItemsSettings() override {}

private:
    std::shared_ptr<MaintenanceEngine> standard_ = MaintenanceEngine::standard();
    mutable std::mutex mutex_;
    std::vector<std::vector<std::string>> runs_;
};

// Samplers that answer what the test queues and count their samples; a gate holds them.
class ScriptedSystem final : public SystemEngine {
public:
    struct Shared {
        std::mutex mutex;
        std::vector<ferrow::RunningAppStat> apps;
        ferrow::SystemSampler::Sample system;
        int appSamples = 0;
        int systemSamples = 0;
        std::vector<std::int64_t> usedMemory; // answered in turn, the last one repeated
        std::vector<std::pair<pid_t, bool>> quits;
        Gate gate;
    };
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();

    ScriptedSystem() { shared->gate.open(); }

    std::vector<ferrow::UnreadableFolder> unreadableFolders() override { return {}; }
    ferrow::DiskInfo disk(const std::string&) override { return {}; }
    std::unique_ptr<SystemSampling> systemSampler() override;
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override;
    std::int64_t usedMemory() override {
        // Values come out in queue order and the last one stays: queued {100, 200} answers 100,
        // then 200 on every later call; an empty queue answers 0.
        const std::lock_guard lock(shared->mutex);
        if (shared->usedMemory.empty()) {
            return 0;
        }
        const std::int64_t value = shared->usedMemory.front();
        if (shared->usedMemory.size() > 1) {
            shared->usedMemory.erase(shared->usedMemory.begin());
        }
        return value;
    }
    bool quit(const ferrow::RunningAppStat& app, bool force) override {
        const std::lock_guard lock(shared->mutex);
        // Every request is logged as pid and force flag and answered with true.
        shared->quits.emplace_back(app.pid, force);
        return true;
    }
    ferrow::MachineInfo machine() override {
        return {"Test machine", "Test chip", "Test OS 1.0.0"};
    }
};

} // namespace brimvale::testsupport
