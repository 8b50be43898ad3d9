#pragma once

#include "host/running/RunningAppStat.h"
#include "host/system/MemoryInfo.h"
#include "models/engine/EngineServices.h"
#include "models/kit/Continuations.h"
#include "models/kit/Scheduler.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace brimvale {

// The running applications and the machine's load while some view shows them. Every view that
// shows them calls start() when it appears and stop() when it goes; sampling runs every 2 seconds
// while at least one is shown. Samples are taken on a serial worker, one at a time, so refreshes
// that meet (a tick, the refresh after a quit or a purge) never run into each other. When the last
// view goes, the applications' sampler is made anew, letting go of the files it keeps open. Lives
// on the GUI thread.
class RunningAppsMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr int samplingInterval = 2000; // milliseconds
    static constexpr int refreshAfterQuit = 1500;
    static constexpr int pauseAfterPurge = 1000;

    RunningAppsMonitor(EngineServices engines, Scheduler& scheduler, QObject* parent = nullptr);
    ~RunningAppsMonitor() override;

    // The applications of the last sample, largest memory first.
    const std::vector<ferrow::RunningAppStat>& apps() const { return apps_; }
    // The machine's memory at the last sample; none before the first.
    const std::optional<ferrow::MemoryInfo>& memory() const { return memory_; }
    // The machine's CPU load at the last sample, 0 to 1.
    double cpu() const { return cpu_; }
    bool isFreeingRAM() const { return isFreeingRAM_; }
    // The result line of the last purge.
    const std::optional<QString>& lastFreed() const { return lastFreed_; }
    // Whether the 2-second sampling runs.
    bool isSampling() const { return timer_.isActive(); }
    int users() const { return users_; }

    // Whether the row is this application itself or the file manager, which are never quit.
    static bool isProtected(const ferrow::RunningAppStat& app);

    void start();
    void stop();
    // Starts one sample and returns at once; the future ends once it is stored.
    QFuture<void> refresh();
    // Asks the sampled application to quit (or ends it), then refreshes 1.5 seconds later.
    void quit(const ferrow::RunningAppStat& app, bool force);
    // Runs the "purge" maintenance task (one administrator prompt) and tells how much memory it
    // freed. Nothing happens when the task table has no such task.
    QFuture<void> freeUpRAM();

signals:
    void appsChanged();
    void memoryChanged();
    void cpuChanged();
    void isFreeingRAMChanged();
    void lastFreedChanged();
    void samplingChanged();

private:
    struct Samplers;
    void finishPurge(std::int64_t before, const std::shared_ptr<QPromise<void>>& done);
    void setFreeing(bool freeing);

    EngineServices engines_;
    Scheduler& scheduler_;
    std::shared_ptr<Samplers> samplers_;
    QThreadPool serial_;
    std::vector<ferrow::RunningAppStat> apps_;
    std::optional<ferrow::MemoryInfo> memory_;
    double cpu_ = 0;
    bool isFreeingRAM_ = false;
    std::optional<QString> lastFreed_;
    Scheduler::Repeat timer_;
    int users_ = 0;
    // Samples are numbered as they are asked for. A sample that finished before its continuation
    // was attached is shown at once, ahead of an older one still queued, so an older sample never
    // replaces a newer one.
    std::uint64_t samplesAsked_ = 0;
    std::uint64_t sampleShown_ = 0;
    Continuations continuations_{this};
};

} // namespace brimvale
