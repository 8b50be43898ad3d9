#pragma once

#include "host/apps/InstalledApp.h"
#include "host/apps/Leftover.h"
#include "host/updates/AppUpdate.h"
#include "models/Phase.h"
#include "models/engine/EngineServices.h"

#include <QObject>

#include <cstdint>
#include <vector>

namespace brimvale {

class Prefs;

// The Applications module: the installed applications, the leftovers of removed ones and the
// update check.
class ApplicationsModel final : public QObject {
    Q_OBJECT
public:
    ApplicationsModel(EngineServices engines, const Prefs& prefs, QObject* parent = nullptr);

    const Phase& phase() const { return phase_; }
    const std::vector<ferrow::InstalledApp>& apps() const { return apps_; }
    const std::vector<ferrow::Leftover>& orphans() const { return orphans_; }
    const Phase& updatePhase() const { return updatePhase_; }
    const std::vector<ferrow::AppUpdate>& updates() const { return updates_; }

    // The total size of the leftovers of removed applications.
    std::int64_t orphansTotal() const;

signals:
    void phaseChanged();
    void appsChanged();
    void orphansChanged();
    void updatePhaseChanged();
    void updatesChanged();

private:
    EngineServices engines_;
    const Prefs& prefs_;
    Phase phase_ = Phase::idle();
    std::vector<ferrow::InstalledApp> apps_;
    std::vector<ferrow::Leftover> orphans_;
    Phase updatePhase_ = Phase::idle();
    std::vector<ferrow::AppUpdate> updates_;
};

} // namespace brimvale
