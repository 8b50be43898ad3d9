// The Performance screen's panes over a state with figures of its own: a task table with the
// results of a run, launch items with a broken one, and sampled applications.
#include "gallery/AppStatePage.h"
#include "gallery/FixedSystemEngine.h"
#include "gallery/Registry.h"
#include "models/AppModel.h"
#include "models/kit/ManualScheduler.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/RunningAppsMonitor.h"
#include "screens/performance/LaunchItemsPane.h"
#include "screens/performance/MenuBarRunningApps.h"
#include "screens/performance/PerformanceScreen.h"
#include "screens/performance/RunningAppsPane.h"

#include <QVBoxLayout>

namespace brimvale::gallery {
namespace {

// Offers four fixed tasks. A run succeeds for every task passed in except "fonts", which fails
// with a read-only cache message.
class PictureMaintenance final : public MaintenanceEngine {
public:
    std::vector<ferrow::MaintenanceTask> tasks() override {
        // Tasks are shown in the order of this list. Each entry is aggregate-initialised field by
        // field, so the fields must stay in the declared order of MaintenanceTask.
        return {
            {"dns",
             "Flush DNS cache",
             "Fixes sites that fail to load after a network change.",
             "network",
             true,
             {},
             true},
            {"purge",
             "Free memory the system can free",
             "Clears inactive memory the system can refill.",
             "memorychip",
             true,
             {},
             false},
            {"fonts",
             "Rebuild the font cache",
             "Fixes fonts that show garbled or missing.",
             "textformat",
             false,
             {},
             true},
            {"index",
             "Reindex search",
             "Rebuilds the search index; slow searches get quick again.",
             "magnifyingglass",
             false,
             {},
             false},
        };
    }
    std::map<std::string, ferrow::MaintenanceResult>
    run(const std::vector<ferrow::MaintenanceTask>& tasks) override {
        std::map<std::string, ferrow::MaintenanceResult> results;
        // Only the tasks passed in get a result, keyed by id. With the selection {"dns", "fonts"}
        // made below, the map holds one entry built from an empty string and one failure.
        for (const auto& task : tasks) {
            if (task.id == "fonts") {
                results[task.id] = {ferrow::AdminRunner::Failure::failed(
                    "fc-cache: the cache folder is read-only")};
            } else {
                results[task.id] = {std::string()};
            }
        }
        return results;
    }
    std::vector<ferrow::LaunchItem> launchItems() override {
        using Domain = ferrow::LaunchItem::Domain;
        // Builds one item. url is formed from label before label is moved into made, so the order
        // of these two lines matters. For example, "org.example.Backup" gives
        // "/launch/org.example.Backup.plist".
        const auto item = [](std::string label, std::optional<std::string> program, Domain domain,
                             bool keepAlive, bool disabled) {
            ferrow::LaunchItem made;
            made.url = "/launch/" + label + ".plist";
            made.label = std::move(label);
            made.program = std::move(program);
            made.domain = domain;
            made.keepAlive = keepAlive;
            made.isDisabled = disabled;
            return made;
        };
        // Four items cover the user agent, global agent and global daemon domains. Two have no
        // program (std::nullopt), and only org.notes.sync is disabled.
        return {item("org.example.Backup", "/opt/backup/bin/backup-agent", Domain::userAgent, true,
                     false),
                item("org.notes.sync", std::nullopt, Domain::userAgent, false, true),
                item("com.vendor.updater", "/usr/bin/true", Domain::globalAgent, false, false),
                item("net.printer.daemon", std::nullopt, Domain::globalDaemon, true, false)};
    }
    // Toggling always reports no message, removal reports an empty outcome, and opening the
    // settings does nothing, so no page changes the items.
    std::optional<std::string> setEnabled(bool, const ferrow::LaunchItem&) override {
        return std::nullopt;
    }
    ferrow::CleanOutcome remove(const ferrow::LaunchItem&) override { return {}; }
    void openLoginItemsSettings() override {}
};

class PictureSystem final : public SystemEngine {
public:
    std::vector<ferrow::UnreadableFolder> unreadableFolders() override { return {}; }
    ferrow::DiskInfo disk(const std::string&) override { return {}; }
    // Sampling comes from the shared fixed samplers, while disk() and machine() return
    // default-constructed values.
    std::unique_ptr<SystemSampling> systemSampler() override {
        return std::make_unique<FixedSystemSampling>();
    }
    std::unique_ptr<RunningAppsSampling> runningAppsSampler() override {
        return std::make_unique<FixedRunningApps>();
    }
    std::int64_t usedMemory() override { return 0; }
    bool quit(const ferrow::RunningAppStat&, bool) override { return false; }
    ferrow::MachineInfo machine() override { return {}; }
};

// One state for every page, with the launch items loaded, a run done and one sample taken.
AppModel& pictureState() {
    static ManualScheduler scheduler;
    // The state is built once, on the first call, and shared by all four pages. It is never
    // deleted, so it lives for the rest of the run, as the static scheduler does.
    static AppModel* state = [] {
        EngineServices engines = EngineServices::standard();
        engines.maintenance = std::make_shared<PictureMaintenance>();
        engines.system = std::make_shared<PictureSystem>();
        auto* app = new AppModel(AppModel::Setup{engines, nullptr, &scheduler, {}});
        // Each step is awaited before the next. The tasks must be loaded before they can be
        // selected, and the run works on the selection made just before it.
        waitFor(app->performance().load());
        // Picking one task that succeeds and one that fails puts both outcomes in the task table.
        app->performance().setSelectedTasks({"dns", "fonts"});
        waitFor(app->performance().runSelected());
        waitFor(app->runningApps().refresh());
        return app;
    }();
    return *state;
}

std::unique_ptr<QWidget> screenOn(PerformanceModel::Tab tab) {
    AppModel& app = pictureState();
    // The tab is set on the shared state before the screen is built, so the new screen opens on
    // it. Because the state is shared, the tab left behind is that of the last page built.
    app.performance().setTab(tab);
    return std::make_unique<PerformanceScreen>(app);
}

std::unique_ptr<QWidget> menuBarBlock() {
    auto holder = std::make_unique<QWidget>();
    // The layout is parented to holder, so the running-apps block and the stretch are owned by it.
    // The stretch keeps the block at the top of the 320 by 300 page.
    auto* column = new QVBoxLayout(holder.get());
    column->setContentsMargins(14, 14, 14, 14);
    column->addWidget(new MenuBarRunningApps(pictureState().runningApps()));
    column->addStretch(1);
    return holder;
}

} // namespace

void addPerformancePages(Registry& registry) {
    using Tab = PerformanceModel::Tab;
    registry.addScreen({QStringLiteral("performance-maintenance"),
                        {820, 620},
                        [] { return screenOn(Tab::maintenance); },
                        Module::performance});
    registry.addScreen({QStringLiteral("performance-running-apps"),
                        {820, 620},
                        [] { return screenOn(Tab::runningApps); },
                        Module::performance});
    registry.addScreen({QStringLiteral("performance-launch-items"),
                        {820, 620},
                        [] { return screenOn(Tab::launchItems); },
                        Module::performance});
    // Registered with plain add rather than addScreen, so this page carries no Module.
    registry.add({QStringLiteral("performance-menu-bar-block"), {320, 300}, menuBarBlock});
}

} // namespace brimvale::gallery
