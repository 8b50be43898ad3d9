// Pictures of the Applications screen: its start page, the uninstaller with an inspected
// application, the leftovers of removed applications and the updates found, over planted data.
#include "gallery/Registry.h"

#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/modules/ApplicationsModel.h"
#include "screens/applications/ApplicationsScreen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace brimvale::gallery {
namespace {

using std::chrono::hours;

ferrow::InstalledApp app(const std::string& name, const std::string& id, std::int64_t size,
                         std::optional<int> daysAgo, bool store = false) {
    ferrow::InstalledApp result;
    result.url = "/opt/Applications/" + name + ".app";
    result.name = name;
    result.bundleID = id;
    result.version = "2.4.1";
    result.size = size;
    if (daysAgo) {
        result.lastUsed = std::chrono::system_clock::now() - hours(24 * *daysAgo);
    }
    result.isAppStore = store;
    result.isApple = id.starts_with("com.apple.");
    return result;
}

// The applications area answering with planted lists; nothing is removed or fetched.
class PlantedApps final : public AppsEngine {
public:
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler&,
                                           std::stop_token) override {
        return {app("Cartograph", "com.example.cartograph", 912'000'000, 3),
                app("Ledger", "com.example.ledger", 148'500'000, 400, true),
                app("Notes", "com.apple.notes", 42'000'000, 12),
                app("Sketchbook", "org.example.sketchbook", 61'000'000, std::nullopt),
                app("Zeta Terminal", "io.example.zeta", 23'400'000, 30)};
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& installed) override {
        const std::string library = "/home/user/Library/";
        return {{library + "Caches/" + installed.bundleID, installed.bundleID, "Cache", 84'000'000,
                 ferrow::Safety::safe},
                {library + "Application Support/" + installed.name, installed.bundleID,
                 "Application Support", 12'300'000, ferrow::Safety::review},
                {library + "Preferences/" + installed.bundleID + ".plist", installed.bundleID,
                 "Preferences", 8192, ferrow::Safety::safe}};
    }
    std::vector<ferrow::Leftover> orphans(const std::vector<ferrow::InstalledApp>&) override {
        const std::string library = "/home/user/Library/";
        return {{library + "Caches/com.gone.mixer", "com.gone.mixer", "Cache", 310'000'000,
                 ferrow::Safety::review},
                {library + "Containers/com.example.oldtool", "com.example.oldtool", "Container",
                 96'000'000, ferrow::Safety::careful},
                {library + "Preferences/com.gone.mixer.plist", "com.gone.mixer", "Preferences",
                 4096, ferrow::Safety::review}};
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp&,
                                   const std::vector<ferrow::Leftover>&) override {
        return {};
    }
    bool isRunning(const ferrow::InstalledApp&) override { return false; }
    int quit(const ferrow::InstalledApp&) override { return 0; }
    std::vector<ferrow::AppUpdate> checkUpdates(const std::vector<ferrow::InstalledApp>& apps,
                                                const ferrow::ProgressHandler&) override {
        std::vector<ferrow::AppUpdate> found;
        for (const auto& each : apps) {
            if (each.name == "Cartograph") {
                found.push_back({each, "2.5.0", "Developer", "https://example.com/c.tar.gz"});
            }
            if (each.name == "Ledger") {
                found.push_back({each, "3.0", "App Store", std::nullopt});
            }
        }
        return found;
    }
    void reveal(const std::string&) override {}
};

// Holds the state the screen shows; the screen goes first when the page is closed.
class ScreenPage : public QWidget {
public:
    explicit ScreenPage(const std::function<void(AppModel&)>& prepare) {
        settings_ = std::make_unique<Prefs>(std::make_unique<QSettings>(
            folder_.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat));
        EngineServices engines = EngineServices::standard();
        engines.apps = std::make_shared<PlantedApps>();
        AppModel::Setup setup;
        setup.engines = engines;
        setup.prefs = settings_.get();
        state_ = std::make_unique<AppModel>(std::move(setup));
        prepare(*state_);
        settle();
        screen_ = new ApplicationsScreen(*state_, this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen_);
        settle();
    }
    ~ScreenPage() override { delete screen_; }

    // Lets the background work and the queued rebuilds finish.
    static void settle() {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 300) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

private:
    QTemporaryDir folder_;
    std::unique_ptr<Prefs> settings_;
    std::unique_ptr<AppModel> state_;
    QWidget* screen_ = nullptr;
};

void addPage(Registry& registry, const QString& name, std::function<void(AppModel&)> prepare) {
    registry.add({name, QSize(1040, 700),
                  [prepare] { return std::make_unique<ScreenPage>(prepare); },
                  Module::applications});
}

} // namespace

void addApplicationsPages(Registry& registry) {
    addPage(registry, QStringLiteral("applications-start"), [](AppModel&) {});
    addPage(registry, QStringLiteral("applications-uninstaller"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().focus(std::string("/opt/Applications/Cartograph.app"));
    });
    addPage(registry, QStringLiteral("applications-protected"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setFilter(ApplicationsModel::Filter::unused);
        state.apps().focus(std::string("/opt/Applications/Notes.app"));
    });
    addPage(registry, QStringLiteral("applications-leftovers"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::leftovers);
        state.apps().setOrphanSelection({"com.gone.mixer"});
    });
    addPage(registry, QStringLiteral("applications-updates"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::updates);
        state.apps().checkUpdates();
    });
    addPage(registry, QStringLiteral("applications-updates-start"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::updates);
    });
}

} // namespace brimvale::gallery
