#pragma once

#include "host/apps/InstalledApp.h"
#include "host/updates/AppUpdate.h"
#include "host/updates/UpdateChecker.h"
#include "models/Phase.h"
#include "models/engine/AppsEngine.h"
#include "models/kit/Continuations.h"

#include <QFuture>
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace brimvale {

// The update check of the Applications module: the newer versions of the applications it is
// given, and those it could not ask about. Lives on the GUI thread.
class ApplicationsUpdates final : public QObject {
    Q_OBJECT
public:
    explicit ApplicationsUpdates(std::shared_ptr<AppsEngine> engine, QObject* parent = nullptr);
    // Waits for the checks under way.
    ~ApplicationsUpdates() override;

    const Phase& phase() const { return phase_; }
    const std::vector<ferrow::AppUpdate>& updates() const { return updates_; }
    // The applications the last check could not ask about, each with why, and how many it did
    // ask (their sources answered).
    const std::vector<ferrow::UncheckedApp>& uncheckedApps() const { return unchecked_; }
    std::size_t checkedApps() const { return checkedApps_; }

    // Starts a check over `apps`; it cannot be stopped. Of overlapping checks an older one never
    // replaces what a newer one found.
    QFuture<void> check(std::vector<ferrow::InstalledApp> apps);
    // Waits for the checks under way (the destructor does it too).
    void finish();

signals:
    void phaseChanged();
    void updatesChanged();

private:
    void setPhase(Phase phase);
    void setUpdates(std::vector<ferrow::AppUpdate> updates);
    // Stores a check's answer: its updates, and what it could not ask.
    void store(ferrow::UpdateCheckResult found);

    std::shared_ptr<AppsEngine> engine_;
    Phase phase_ = Phase::idle();
    std::vector<ferrow::AppUpdate> updates_;
    std::vector<ferrow::UncheckedApp> unchecked_;
    std::size_t checkedApps_ = 0;
    // Checks started, and the check whose updates are stored.
    std::uint64_t checksStarted_ = 0;
    std::uint64_t storedCheck_ = 0;
    Continuations continuations_{this};
};

} // namespace brimvale
