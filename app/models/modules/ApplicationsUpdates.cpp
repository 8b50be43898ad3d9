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
                               [this, check](std::vector<ferrow::AppUpdate> found) {
                                   // An older check that ends after a newer one never replaces its
                                   // answer, and the phase stays scanning while the newest check
                                   // still runs.
                                   if (check > storedCheck_) {
                                       storedCheck_ = check;
                                       setUpdates(std::move(found));
                                   }
                                   if (check == checksStarted_) {
                                       setUpdatePhase(Phase::done());
                                   }
                               });
}

} // namespace brimvale
