/*
 * Samples the running applications and the machine's load on a one-thread pool, shows the results
 * on the GUI thread, and runs a memory purge. start() and stop() count the views that show the
 * data. The first start samples at once and then every samplingInterval. The last stop halts the
 * timer and builds a new applications sampler on the same worker. Each refresh is numbered so that
 * an older sample never replaces a newer one. freeUpRAM measures used memory, runs the purge task
 * off the GUI thread, waits pauseAfterPurge, then finishPurge measures again and puts the
 * difference into lastFreed.
 */
#include "models/modules/RunningAppsMonitor.h"

#include "models/DisplayText.h"
#include "models/kit/Observe.h"
#include "models/kit/Pools.h"

#include <QPromise>

#include <algorithm>

namespace brimvale {

// Held behind a shared pointer, so worker jobs capture it rather than `this`. stop() can swap
// `apps` on the worker while samples use it in turn.
struct RunningAppsMonitor::Samplers {
    std::unique_ptr<RunningAppsSampling> apps;
    std::unique_ptr<SystemSampling> system;
};

namespace {

// One sample, carried from the worker to the GUI-thread continuation.
struct Snapshot {
    std::vector<ferrow::RunningAppStat> apps;
    ferrow::SystemSampler::Sample system;
};

} // namespace

RunningAppsMonitor::RunningAppsMonitor(EngineServices engines, Scheduler& scheduler,
                                       QObject* parent)
    : QObject(parent), engines_(std::move(engines)), scheduler_(scheduler),
      samplers_(std::make_shared<Samplers>(
          Samplers{engines_.system->runningAppsSampler(), engines_.system->systemSampler()})) {
    // A single thread makes the pool serial, so a sample and the sampler swap in stop() never
    // touch the samplers at the same time.
    serial_.setMaxThreadCount(1);
    // A negative timeout keeps the worker thread alive between ticks instead of letting it expire.
    serial_.setExpiryTimeout(-1);
}

RunningAppsMonitor::~RunningAppsMonitor() {
    // The timer stops first so no tick queues another sample while the rest is torn down.
    timer_.stop();
    continuations_.drain();
    serial_.waitForDone();
}

bool RunningAppsMonitor::isProtected(const ferrow::RunningAppStat& app) {
    return app.isProtected(SystemEngine::ownAppID());
}

void RunningAppsMonitor::start() {
    // Every start counts, even when sampling already runs, so it needs a matching stop.
    ++users_;
    if (timer_.isActive()) {
        return;
    }
    // Samples immediately rather than leaving the view empty until the first tick, 2 seconds
    // later.
    refresh();
    timer_ = scheduler_.every(samplingInterval, this, [this] { refresh(); });
    emit samplingChanged();
}

void RunningAppsMonitor::stop() {
    // Clamped at 0, so an unmatched stop cannot push the count below zero. Example: start, start,
    // stop leaves 1 and sampling goes on.
    users_ = std::max(0, users_ - 1);
    if (users_ == 0 && timer_.isActive()) {
        timer_.stop();
        // The sampler keeps the process files open between ticks; nothing samples until the next
        // start, so a fresh one takes its place (on the worker, after any sample under way).
        detached(serial_, 0, [samplers = samplers_, system = engines_.system] {
            samplers->apps = system->runningAppsSampler();
        });
        emit samplingChanged();
    }
}

QFuture<void> RunningAppsMonitor::refresh() {
    auto samplers = samplers_;
    // Example: samples 5 and 6 are asked for and 6's continuation runs first. sampleShown_ becomes
    // 6, and 5 is dropped by the check below.
    const std::uint64_t asked = ++samplesAsked_;
    return continuations_.then(
        detached(serial_, 0,
                 [samplers] {
                     Snapshot snapshot;
                     snapshot.apps = samplers->apps->sample();
                     snapshot.system = samplers->system->sample();
                     return snapshot;
                 }),
        [this, asked](Snapshot snapshot) {
            if (asked < sampleShown_) {
                return;
            }
            sampleShown_ = asked;
            setIfChanged(this, apps_, std::move(snapshot.apps), &RunningAppsMonitor::appsChanged);
            setAlways(this, memory_, std::optional(snapshot.system.memory),
                      &RunningAppsMonitor::memoryChanged);
            setIfChanged(this, cpu_, snapshot.system.cpu, &RunningAppsMonitor::cpuChanged);
        });
}

void RunningAppsMonitor::quit(const ferrow::RunningAppStat& app, bool force) {
    // Sending a signal is quick; the answer is not used, the next sample shows the truth.
    engines_.system->quit(app, force);
    scheduler_.after(refreshAfterQuit, this, [this] { refresh(); });
}

void RunningAppsMonitor::setFreeing(bool freeing) {
    setIfChanged(this, isFreeingRAM_, freeing, &RunningAppsMonitor::isFreeingRAMChanged);
}

QFuture<void> RunningAppsMonitor::freeUpRAM() {
    // The promise is started at once, and every path below finishes it: no purge task, a failure,
    // or after finishPurge.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> future = done->future();
    const auto tasks = engines_.maintenance->tasks();
    const auto purge =
        std::ranges::find_if(tasks, [](const auto& task) { return task.id == "purge"; });
    // Without a "purge" task, the future finishes at once and isFreeingRAM never turns on.
    if (purge == tasks.end()) {
        done->finish();
        return future;
    }
    setFreeing(true);
    auto maintenance = engines_.maintenance;
    auto system = engines_.system;
    struct Outcome {
        std::int64_t before = 0;
        std::optional<std::string> failure;
    };
    continuations_.then(
        detached(Priority::userInitiated,
                 [maintenance, system, task = *purge] {
                     Outcome outcome;
                     // Measured before the task runs so finishPurge can subtract the later
                     // reading.
                     outcome.before = system->usedMemory();
                     const auto results = maintenance->run({task});
                     const auto found = results.find("purge");
                     // A missing result for "purge" counts as a failure, with a generic message.
                     if (found == results.end()) {
                         outcome.failure = tr("The command failed.").toStdString();
                     } else if (const auto* failure = found->second.failure()) {
                         outcome.failure = failure->description();
                     }
                     return outcome;
                 }),
        [this, done](Outcome outcome) {
            // On failure, lastFreed shows the reason, and the future finishes with no pause and no
            // refresh.
            if (outcome.failure) {
                setIfChanged(this, lastFreed_,
                             std::optional(QString::fromStdString(*outcome.failure)),
                             &RunningAppsMonitor::lastFreedChanged);
                setFreeing(false);
                done->finish();
                return;
            }
            // The system takes a moment to hand the purged memory back.
            scheduler_.after(pauseAfterPurge, this,
                             [this, done, before = outcome.before] { finishPurge(before, done); });
        });
    return future;
}

void RunningAppsMonitor::finishPurge(std::int64_t before,
                                     const std::shared_ptr<QPromise<void>>& done) {
    auto system = engines_.system;
    continuations_.then(
        detached(Priority::userInitiated, [system] { return system->usedMemory(); }),
        [this, done, before](std::int64_t after) {
            // Example: 8 GiB used before and 7.5 GiB after gives 0.5 GiB freed. If usage stayed
            // the same or grew, freed is below 1 and the calmer line is shown.
            const std::int64_t freed = before - after;
            const QString line = freed < 1 ? tr("Memory is already in good shape")
                                           : tr("Freed %1 of inactive memory").arg(sizeText(freed));
            setIfChanged(this, lastFreed_, std::optional(line),
                         &RunningAppsMonitor::lastFreedChanged);
            // Resamples so the memory figures reflect the purge. The freeing flag clears only
            // after the new line is set.
            refresh();
            setFreeing(false);
            done->finish();
        });
}

} // namespace brimvale
