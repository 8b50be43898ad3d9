// The tray panel over a machine of fixed figures: a sampler that replays a short CPU history,
// a few running applications and a Trash of a known size (nothing of this machine is read).
#include "gallery/Registry.h"
#include "models/AppModel.h"
#include "models/kit/ManualScheduler.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "models/modules/StatsMonitor.h"
#include "shell/tray/MenuBarView.h"
#include "shell/tray/TrayHost.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <array>

namespace brimvale::gallery {
namespace {

// CPU shares replayed in turn, so the history line has a shape.
constexpr std::array cpuShares{0.12, 0.18, 0.15, 0.31, 0.46, 0.38, 0.22, 0.27, 0.52,
                               0.64, 0.41, 0.33, 0.29, 0.36, 0.24, 0.19, 0.28, 0.43};

// Every sample() call returns the same fixed figures except the CPU share, which is the next entry
// of cpuShares, so only the CPU history changes from call to call.
class ReplayedSampling final : public SystemSampling {
public:
    explicit ReplayedSampling(bool battery) : battery_(battery) {}
    ferrow::SystemSampler::Sample sample() override {
        ferrow::SystemSampler::Sample sample;
        // next_ grows by one per call and wraps with modulo. cpuShares has 18 entries, so the 19th
        // call (next_ = 18) reads cpuShares[0] again, and the history repeats every 18 samples.
        sample.cpu = cpuShares[next_++ % cpuShares.size()];
        sample.memory = {17'179'869'184, 11'811'160'064, ferrow::MemoryInfo::Pressure::normal};
        sample.downloadPerSecond = 1'284'512.7;
        sample.uploadPerSecond = 86'233.2;
        sample.disk = {494'384'795'648, 211'910'000'000};
        // The battery is filled in only for an instance built with true. Otherwise sample.battery
        // keeps its default, which the no-battery page relies on.
        if (battery_) {
            sample.battery = ferrow::BatteryInfo{78, true, true, 412, 57'000, 50'103, {}};
        }
        // 3 days, 4 hours and 21 minutes: 259200 + 14400 + 1260 = 274860 seconds.
        sample.uptime = 3 * 86'400 + 4 * 3600 + 1260;
        return sample;
    }

private:
    bool battery_;
    // Position in cpuShares. It is per instance, so each new sampler starts again at the first
    // share.
    std::size_t next_ = 0;
};

// Returns the same three rows on every call, with pids and bundle identifiers rebuilt each time.
class FewApps final : public RunningAppsSampling {
public:
    std::vector<ferrow::RunningAppStat> sample() override {
        struct Row {
            const char* name;
            std::int64_t memory;
            double cpu;
        };
        std::vector<ferrow::RunningAppStat> stats;
        // The pids run 5100, 5101 and 5102 in row order. The bundle ID is made from the pid, so it
        // is distinct per row: Photo Editor gets "org.example.5101".
        pid_t pid = 5100;
        for (const Row& row :
             {Row{"Web Browser", 2'480'000'000, 0.732}, Row{"Photo Editor", 1'310'000'000, 0.081},
              Row{"Terminal", 96'000'000, 1.234}}) {
            ferrow::RunningAppStat stat;
            stat.pid = pid++;
            stat.name = row.name;
            stat.bundleID = std::string("org.example.") + std::to_string(stat.pid);
            stat.memory = row.memory;
            stat.cpu = row.cpu;
            stat.processCount = 1;
            stats.push_back(std::move(stat));
        }
        return stats;
    }
};

// Reports one fixed machine. Each systemSampler() call hands out a fresh ReplayedSampling, which
// starts at cpuShares[0]. disk() gives the same pair as the sample's disk figures.
class PanelMachine final : public SystemEngine {
public:
    explicit PanelMachine(bool battery) : battery_(battery) {}
    std::vector<ferrow::UnreadableFolder> unreadableFolders() override { return {}; }
    ferrow::DiskInfo disk(const std::string&) override {
        return {494'384'795'648, 211'910'000'000};
    }
    std::unique_ptr<SystemSampling> systemSampler() override {
        return std::make_unique<ReplayedSampling>(battery_);
    }
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override {
        return std::make_unique<FewApps>();
    }
    std::int64_t usedMemory() override { return 0; }
    // Nothing is quit; every request reports false.
    bool quit(const ferrow::RunningAppStat&, bool) override { return false; }
    ferrow::MachineInfo machine() override { return {"Studio Workstation", {}, {}}; }

private:
    bool battery_;
};

// A Trash of a fixed measure; nothing is emptied.
class MeasuredTrash final : public TrashEngine {
public:
    explicit MeasuredTrash(ferrow::TrashBin::Summary summary) : summary_(summary) {}
    // The summary given at construction is returned on every call, whatever the stop token.
    std::optional<ferrow::TrashBin::Summary> summary(std::stop_token) override { return summary_; }
    // Reports an empty outcome without changing summary_, so the Trash keeps its measure.
    Result<ferrow::CleanOutcome> empty() override { return ferrow::CleanOutcome{}; }
    ferrow::CleanOutcome trash(const std::vector<ferrow::Trasher::Item>&,
                               const std::string&) override {
        return {};
    }
    int putBack(const std::string&) override { return 0; }
    std::vector<ferrow::CleanRecord> history() override { return {}; }

private:
    ferrow::TrashBin::Summary summary_;
};

// The last Cleanup scan found one large cache, drawn as junk on the disk's bar.
class OneCache final : public JunkEngine {
public:
    // Ignores the options, never calls the progress handler, and returns one rule result holding a
    // single 38.6 GB item under the rule "user-caches".
    std::vector<ferrow::JunkRuleResult>
    scan(const ferrow::JunkScanOptions&, const ferrow::ProgressHandler&, std::stop_token) override {
        ferrow::JunkItem item;
        item.url = "/home/alex/.cache/builds";
        item.name = "builds";
        item.size = 38'600'000'000;
        item.ruleID = "user-caches";
        return {{ferrow::JunkRule{}, {item}, false}};
    }
    ferrow::CleanOutcome clean(const std::vector<ferrow::JunkItem>&, const std::string&) override {
        return {};
    }
};

// Lets the event loop run until the state has stored what the future brings.
void settle(const QFuture<void>& future) {
    // Pumps events for up to 10 ms per pass so that the continuations storing the future's result
    // on this thread can run. The last processEvents flushes anything posted as the future
    // finished.
    while (!future.isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
}

// A state per picture, kept for the gallery's run; the panel shown as a plain widget after a
// dozen samples.
std::unique_ptr<QWidget> panelPage(bool battery, bool junk, ferrow::TrashBin::Summary trash) {
    // A static scheduler is shared by both pages and lives for the whole run. Time passes for it
    // only through advance(), so sampling waits for no real clock.
    static ManualScheduler scheduler;
    EngineServices engines = EngineServices::standard();
    engines.system = std::make_shared<PanelMachine>(battery);
    engines.trash = std::make_shared<MeasuredTrash>(trash);
    engines.junk = std::make_shared<OneCache>();
    // The state is created with new and given to the panel at setParent below, so it is destroyed
    // with the panel widget.
    auto* state = new AppModel(AppModel::Setup{engines, nullptr, &scheduler, {}});
    // Only the page with junk scans. Without a scan, Cleanup has no result, so no junk is drawn on
    // the disk's bar.
    if (junk) {
        settle(state->cleanup().scan());
    }
    settle(state->refreshTrash());
    settle(state->runningApps().refresh());
    auto panel = std::make_unique<MenuBarPanel>(*state);
    state->setParent(panel.get());
    // Qt::Widget makes the panel draw as an ordinary widget inside the page rather than as a
    // window of its own.
    panel->setWindowFlags(Qt::Widget);
    StatsMonitor& stats = panel->view()->stats();
    stats.start();
    // Each advance moves the manual clock by one sampling interval, so the monitor's timed
    // sampling fires without real waiting. stop() afterwards keeps the history as it is when the
    // page is grabbed.
    for (int sample = 0; sample < 12; ++sample) {
        scheduler.advance(StatsMonitor::samplingInterval);
    }
    stats.stop();
    return panel;
}

} // namespace

void addMenuBarPanelPages(Registry& registry) {
    registry.add({QStringLiteral("menubar-panel"), {352, 580}, [] {
                      // This page has a battery, a junk scan and a non-empty Trash. The page below
                      // has no battery, no scan and a zeroed Trash summary. Both are 352 by 580.
                      return panelPage(true, true, {1'284'000'000, 1});
                  }});
    registry.add({QStringLiteral("menubar-panel-no-battery"), {352, 580}, [] {
                      return panelPage(false, false, {0, 0});
                  }});
}

} // namespace brimvale::gallery
