/*
 * Builds the application's single state object and wires its parts together. The engines, settings
 * and scheduler come from `Setup`. A removal flow routes every module's removals to `report`. The
 * module models are Qt children, and a Put Back is fanned out to them. Setters notify only on a
 * real change, except the Smart Scan phase and the disk figures, which notify every time. The
 * readability probes and Trash measurements run in the background through `continuations_`, and a
 * generation counter for each lets only the latest one started store its answer.
 */
#include "models/AppModel.h"

#include "models/Prefs.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"
#include "models/kit/Scheduler.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "models/modules/SpaceLensModel.h"
#include "platform/desktop/DesktopServices.h"

#include <QCoreApplication>
#include <QThread>

namespace brimvale {
namespace {

// The disk figures are always those of the root volume, both at construction and on every refresh.
const std::string startupVolume = "/";

} // namespace

AppModel& AppModel::shared() {
    // A function-local static is built once, thread-safely, on the first call. `Setup{}` leaves
    // prefs and scheduler null, so the constructor picks the standard ones, and the hooks stay
    // empty until `setHooks`.
    static AppModel model{Setup{}};
    return model;
}

AppModel::AppModel(Setup setup, QObject* parent)
    : QObject(parent), engines_(std::move(setup.engines)),
      prefs_(setup.prefs != nullptr ? setup.prefs : &Prefs::standard()),
      scheduler_(setup.scheduler != nullptr ? setup.scheduler : &Scheduler::system()),
      hooks_(std::move(setup.hooks)) {
    // Whichever thread makes the state, it lives on the GUI thread.
    if (QCoreApplication::instance() != nullptr &&
        thread() != QCoreApplication::instance()->thread()) {
        // Without an application object, as in a test that makes none, the state stays on the
        // thread that made it.
        moveToThread(QCoreApplication::instance()->thread());
    }
    selection_ = Module::smartScan;
    // This read is synchronous, so the disk figures are there before any screen asks.
    disk_ = engines_.system->disk(startupVolume);
    // The Trash is measured at the first refresh, not here.
    removals_ = std::make_unique<RemovalFlow>(RemovalFlow::Reports{
        [this](const ferrow::CleanOutcome& outcome, const QString& verb) { report(outcome, verb); },
        [this](const QString& message) { setToast(Toast::make(message, std::nullopt, true)); }});
    // The flow is held by `unique_ptr`, not parented, so it does not follow the `moveToThread`
    // above and is moved to this object's thread by hand.
    removals_->moveToThread(thread());
    // This is a signal-to-signal connection: each change of the flow's busy state is sent on as
    // `isRemovingChanged`.
    connect(removals_.get(), &RemovalFlow::busyChanged, this, &AppModel::isRemovingChanged);
    cleanup_ = new CleanupModel(engines_, *prefs_, this);
    photos_ = new PhotosModel(engines_, *prefs_, this);
    clutter_ = new ClutterModel(engines_, *prefs_, this);
    lens_ = new SpaceLensModel(engines_, this);
    apps_ = new ApplicationsModel(engines_, *prefs_, *scheduler_, this);
    performance_ = new PerformanceModel(engines_, this);
    // A removal from any module asks before it takes the last copy of a duplicate set.
    cleanup_->setLastCopies(clutter_->lastCopies());
    lens_->setLastCopies(clutter_->lastCopies());
    // Each module's removals run through the flow to their reports.
    const auto runs = [this](Module module) {
        // Each connection gets its own slot with the module fixed in it, so the flow knows whose
        // removal it runs. Passing `this` as the context drops the connections when the state is
        // destroyed.
        return [this, module](const QFuture<ferrow::CleanOutcome>& removal, const QString& verb) {
            removals_->run(module, removal, verb);
        };
    };
    connect(cleanup_, &CleanupModel::removalStarted, this, runs(Module::cleanup));
    connect(photos_, &PhotosModel::removalStarted, this, runs(Module::photos));
    connect(clutter_, &ClutterModel::removalStarted, this, runs(Module::clutter));
    connect(lens_, &SpaceLensModel::removalStarted, this, runs(Module::spaceLens));
    connect(apps_, &ApplicationsModel::removalStarted, this, runs(Module::applications));
    connect(performance_, &PerformanceModel::removalStarted, this, runs(Module::performance));
    // What a Put Back restores shows again where the modules' results cover it.
    connect(this, &AppModel::itemsPutBack, lens_, &SpaceLensModel::bringBack);
    connect(this, &AppModel::itemsPutBack, cleanup_, &CleanupModel::bringBack);
    connect(this, &AppModel::itemsPutBack, photos_, &PhotosModel::bringBack);
    connect(this, &AppModel::itemsPutBack, clutter_, &ClutterModel::bringBack);
    connect(this, &AppModel::itemsPutBack, apps_, &ApplicationsModel::bringBack);
    // Another tool may have emptied the Trash or put items back meanwhile.
    connect(this, &AppModel::trashChanged, this, &AppModel::reviewPutBackOffer);
    connectSmartScan();
    // A first start (nothing stored) presents the onboarding.
    showOnboarding_ = !prefs_->value(setting::onboarded);
    // Until this first probe answers, `unreadableFolders_` holds no value, which is distinct from
    // an empty list.
    refreshReadability();
    // What the screens offer depends on the desktop's services: asked now, off the GUI thread,
    // and kept for the environment.
    continuations_.then(
        detached(Priority::utility, [] { return ferrow::platform::desktopServices(); }),
        [](const ferrow::platform::DesktopServices&) {});
}

AppModel::~AppModel() {
    // The Smart Scan is cancelled before the drain, so the drain does not wait on a run that would
    // otherwise go on.
    smartTask_.cancel();
    continuations_.drain();
}

RunningAppsMonitor& AppModel::runningApps() {
    // The monitor is made on the first call and parented to this object, so it lives as long as
    // the state and every later call shares it.
    if (runningApps_ == nullptr) {
        runningApps_ = new RunningAppsMonitor(engines_, *scheduler_, this);
    }
    return *runningApps_;
}

void AppModel::setSelection(std::optional<Module> module) {
    // `setIfChanged` emits only when the new value differs from the stored one.
    setIfChanged(this, selection_, module, &AppModel::selectionChanged);
}

void AppModel::setToast(std::optional<Toast> toast) {
    setIfChanged(this, toast_, std::move(toast), &AppModel::toastChanged);
}

void AppModel::setShowHistory(bool show) {
    setIfChanged(this, showHistory_, show, &AppModel::showHistoryChanged);
}

void AppModel::setShowOnboarding(bool show) {
    setIfChanged(this, showOnboarding_, show, &AppModel::showOnboardingChanged);
}

void AppModel::setSmartPhase(Phase phase) {
    // This setter notifies even when the phase is unchanged, so observers see every phase that is
    // set.
    setAlways(this, smartPhase_, std::move(phase), &AppModel::smartPhaseChanged);
}

void AppModel::setSmartSteps(std::map<Module, bool> steps) {
    setIfChanged(this, smartSteps_, std::move(steps), &AppModel::smartStepsChanged);
}

void AppModel::setUnreadableFolders(std::vector<ferrow::UnreadableFolder> folders) {
    // Once a probe has answered, the value never goes back to none; an empty list means no
    // unreadable folder was found.
    setIfChanged(this, unreadableFolders_, std::optional(std::move(folders)),
                 &AppModel::unreadableFoldersChanged);
}

void AppModel::setDisk(ferrow::DiskInfo disk) {
    setAlways(this, disk_, disk, &AppModel::diskChanged);
}

void AppModel::setTrash(std::optional<ferrow::TrashBin::Summary> trash) {
    setIfChanged(this, trash_, trash, &AppModel::trashChanged);
}

void AppModel::setEmptyingTrash(bool emptying) {
    setIfChanged(this, isEmptyingTrash_, emptying, &AppModel::isEmptyingTrashChanged);
}

void AppModel::refreshSystemState() {
    assertGuiThread();
    refreshReadability();
    // The disk figures are read on the calling thread, while the readability and Trash answers
    // arrive later.
    setDisk(engines_.system->disk(startupVolume));
    refreshTrash();
}

QFuture<void> AppModel::refreshReadability() {
    assertGuiThread();
    // Suppose refreshes A and B take generations 1 and 2. If A answers after B, 1 no longer
    // matches 2, and A's answer is dropped.
    const std::uint64_t generation = ++readabilityGeneration_;
    // The worker lambda captures only the engine handle, not `this`.
    auto engine = engines_.system;
    return continuations_.then(
        detached(Priority::utility, [engine] { return engine->unreadableFolders(); }),
        [this, generation](std::vector<ferrow::UnreadableFolder> folders) {
            if (generation == readabilityGeneration_) {
                setUnreadableFolders(std::move(folders));
            }
        });
}

QFuture<void> AppModel::refreshTrash() {
    assertGuiThread();
    const std::uint64_t generation = ++trashGeneration_;
    auto engine = engines_.trash;
    return continuations_.then(
        detached(Priority::utility, [engine] { return engine->summary({}); }),
        [this, generation](std::optional<ferrow::TrashBin::Summary> summary) {
            if (generation == trashGeneration_) {
                // A changed summary emits `trashChanged`, which rechecks any Put Back offer.
                setTrash(summary);
            }
        });
}

} // namespace brimvale
