/*
 * Runs update checks on a worker and stores their answers on the GUI thread. Each check takes a
 * number from checksStarted_ and storedCheck_ names the answer held, so overlapping checks settle
 * on the newest, with the phase scanning until that one ends.
 */
#include "models/modules/ApplicationsUpdates.h"

#include "models/kit/GuiThread.h"
#include "models/kit/GuiThreadProgress.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"

namespace brimvale {

ApplicationsUpdates::ApplicationsUpdates(std::shared_ptr<AppsEngine> engine, QObject* parent)
    : QObject(parent), engine_(std::move(engine)) {}

ApplicationsUpdates::~ApplicationsUpdates() {
    finish();
}

void ApplicationsUpdates::finish() {
    continuations_.drain();
}

void ApplicationsUpdates::setPhase(Phase phase) {
    setAlways(this, phase_, std::move(phase), &ApplicationsUpdates::phaseChanged);
}

void ApplicationsUpdates::setUpdates(std::vector<ferrow::AppUpdate> updates) {
    setIfChanged(this, updates_, std::move(updates), &ApplicationsUpdates::updatesChanged);
}

QFuture<void> ApplicationsUpdates::check(std::vector<ferrow::InstalledApp> apps) {
    assertGuiThread();
    const std::uint64_t check = ++checksStarted_;
    setPhase(Phase::scanning());
    ferrow::ProgressHandler progress =
        guiThreadProgress(this, [this](const ferrow::ScanProgress& report) {
            // Progress that arrives after the phase has left scanning is ignored, so a late report
            // cannot reopen it.
            if (phase_.isScanning()) {
                setPhase(Phase::scanning(report));
            }
        });
    return continuations_.then(
        detached(Priority::normal,
                 [engine = engine_, apps = std::move(apps), progress = std::move(progress)] {
                     return engine->checkUpdates(apps, progress);
                 }),
        [this, check](ferrow::UpdateCheckResult found) {
            // An older check that ends after a newer one never replaces its
            // answer, and the phase stays scanning while the newest check
            // still runs.
            if (check > storedCheck_) {
                storedCheck_ = check;
                store(std::move(found));
            }
            // Example: checks 1 and 2 overlap and 2 ends first, so it is stored and the phase is
            // done; when 1 ends, 1 > 2 fails and 1 ≠ 2, so nothing changes.
            if (check == checksStarted_) {
                setPhase(Phase::done());
            }
        });
}

void ApplicationsUpdates::store(ferrow::UpdateCheckResult found) {
    // Compared before the moves below empty found's fields.
    const bool askedOtherwise = unchecked_ != found.unchecked || checkedApps_ != found.checked;
    unchecked_ = std::move(found.unchecked);
    checkedApps_ = found.checked;
    // An equal update list gives setUpdates nothing new, so the signal is emitted here to announce
    // a changed unchecked list or count.
    if (updates_ == found.updates && askedOtherwise) {
        emit updatesChanged();
        return;
    }
    setUpdates(std::move(found.updates));
}

} // namespace brimvale
