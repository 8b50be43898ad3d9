// The update check of the Applications module.
#include "models/modules/ApplicationsModel.h"

#include "models/kit/GuiThread.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/Pools.h"

namespace brimvale {

QFuture<void> ApplicationsModel::checkUpdates() {
    assertGuiThread();
    const std::uint64_t check = ++checksStarted_;
    setUpdatePhase(Phase::scanning());
    ferrow::ProgressHandler progress =
        guiThreadProgress(this, [this](const ferrow::ScanProgress& report) {
            if (updatePhase_.isScanning()) {
                setUpdatePhase(Phase::scanning(report));
            }
        });
    auto engine = engines_.apps;
    return continuations_.then(detached(Priority::normal,
                                        [engine, apps = apps_, progress = std::move(progress)] {
                                            return engine->checkUpdates(apps, progress);
                                        }),
                               [this, check](ferrow::UpdateCheckResult found) {
                                   // An older check that ends after a newer one never replaces its
                                   // answer, and the phase stays scanning while the newest check
                                   // still runs.
                                   if (check > storedCheck_) {
                                       storedCheck_ = check;
                                       storeUpdateCheck(std::move(found));
                                   }
                                   if (check == checksStarted_) {
                                       setUpdatePhase(Phase::done());
                                   }
                               });
}

void ApplicationsModel::storeUpdateCheck(ferrow::UpdateCheckResult found) {
    const bool askedOtherwise = unchecked_ != found.unchecked || checkedApps_ != found.checked;
    unchecked_ = std::move(found.unchecked);
    checkedApps_ = found.checked;
    if (updates_ == found.updates && askedOtherwise) {
        emit updatesChanged();
        return;
    }
    setUpdates(std::move(found.updates));
}

} // namespace brimvale
