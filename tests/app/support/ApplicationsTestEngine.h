#pragma once

#include "models/engine/AppsEngine.h"

#include "app/support/Gate.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace brimvale::testsupport {

// The real applications engine with hooks where a test must hold or replace an answer: a gate
// before the inventory and the leftovers search return, planted inventory lists (the sizes and
// dates a fixture folder cannot give), extra files for an application, and the update source,
// which stands in for the network.
class ApplicationsTestEngine final : public AppsEngine {
public:
    std::shared_ptr<AppsEngine> real = AppsEngine::standard();

    // Each scan takes the next gate (when any is left) and waits for it before returning.
    std::vector<Gate> scanGates;
    // Each scan takes the next planted list (when any is left) instead of the real inventory.
    std::vector<std::vector<ferrow::InstalledApp>> plantedScans;
    std::optional<Gate> orphanGate;
    std::optional<std::vector<ferrow::Leftover>> plantedOrphans;
    // Called with the application before its files are looked for (from a worker).
    std::function<void(const ferrow::InstalledApp&)> beforeLeftovers;
    // Files added after the real ones for any application.
    std::vector<ferrow::Leftover> extraLeftovers;
    // The update source: answers each check; none finds nothing.
    std::function<ferrow::UpdateCheckResult(const std::vector<ferrow::InstalledApp>&,
                                            const ferrow::ProgressHandler&)>
        updateSource;

    std::atomic<int> quitRequests{0};
    std::atomic<int> uninstalls{0};

    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler& progress,
                                           std::stop_token stop) override {
        std::optional<Gate> gate;
        std::optional<std::vector<ferrow::InstalledApp>> planted;
        {
            const std::lock_guard lock(mutex_);
            const std::size_t index = scans_++;
            if (index < scanGates.size()) {
                gate = scanGates[index];
            }
            if (index < plantedScans.size()) {
                planted = plantedScans[index];
            }
        }
        auto apps = planted ? *planted : real->scan(progress, stop);
        if (gate) {
            gate->wait();
        }
        return apps;
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& app) override {
        if (beforeLeftovers) {
            beforeLeftovers(app);
        }
        auto files = real->leftovers(app);
        files.insert(files.end(), extraLeftovers.begin(), extraLeftovers.end());
        return files;
    }
    std::vector<ferrow::Leftover>
    orphans(const std::vector<ferrow::InstalledApp>& installed) override {
        auto found = plantedOrphans ? *plantedOrphans : real->orphans(installed);
        if (orphanGate) {
            orphanGate->wait();
        }
        return found;
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp& app,
                                   const std::vector<ferrow::Leftover>& files) override {
        ++uninstalls;
        return real->uninstall(app, files);
    }
    bool isRunning(const ferrow::InstalledApp& app) override { return real->isRunning(app); }
    int quit(const ferrow::InstalledApp& app) override {
        ++quitRequests;
        return real->quit(app);
    }
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>& apps,
                                           const ferrow::ProgressHandler& progress) override {
        return updateSource ? updateSource(apps, progress) : ferrow::UpdateCheckResult{};
    }
    std::size_t scansStarted() const {
        const std::lock_guard lock(mutex_);
        return scans_;
    }
    // Lets every held scan and leftovers search go.
    void openGates() {
        const std::lock_guard lock(mutex_);
        for (const Gate& gate : scanGates) {
            gate.open();
        }
        if (orphanGate) {
            orphanGate->open();
        }
    }

private:
    mutable std::mutex mutex_;
    std::size_t scans_ = 0;
};

} // namespace brimvale::testsupport
