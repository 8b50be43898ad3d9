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

using Origin = ferrow::InstalledApp::Origin;

ferrow::InstalledApp app(const std::string& name, const std::string& id, std::int64_t size,
                         std::optional<int> daysAgo, Origin origin) {
    ferrow::InstalledApp result;
    switch (origin) {
    case Origin::appImage:
        result.url = "/home/user/Applications/" + name + ".AppImage";
        result.feedURL = "https://example.com/" + id + "/feed.xml";
        break;
    case Origin::flatpakUser:
    case Origin::flatpakSystem:
        result.url = "/var/lib/flatpak/app/" + id;
        break;
    case Origin::package:
    case Origin::bundle:
        result.url = "/usr/share/applications/" + id + ".desktop";
        result.package = id;
        break;
    }
    result.origin = origin;
    result.name = name;
    result.bundleID = id;
    result.version = "2.4.1";
    result.size = size;
    if (daysAgo) {
        result.lastUsed = std::chrono::system_clock::now() - hours(24 * *daysAgo);
    }
    return result;
}

// One of the desktop's own applications, which is never removed.
ferrow::InstalledApp protectedApp(ferrow::InstalledApp installed) {
    installed.isApple = true;
    return installed;
}

// The applications area answering with planted lists; nothing is removed or fetched.
class PlantedApps final : public AppsEngine {
public:
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler&,
                                           std::stop_token) override {
        return {app("Cartograph", "com.example.Cartograph", 912'000'000, 3, Origin::appImage),
                app("Ledger", "org.example.Ledger", 148'500'000, 400, Origin::flatpakSystem),
                protectedApp(app("Notes", "org.example.notes", 42'000'000, 12, Origin::package)),
                app("Sketchbook", "org.example.Sketchbook", 61'000'000, std::nullopt,
                    Origin::flatpakUser),
                app("Zeta Terminal", "io.example.zeta", 23'400'000, 30, Origin::package)};
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp& installed) override {
        const std::string home = "/home/user/";
        return {{home + ".cache/" + installed.bundleID, installed.bundleID, "Cache", 84'000'000,
                 ferrow::Safety::safe},
                {home + ".local/share/" + installed.name, installed.bundleID, "App data",
                 12'300'000, ferrow::Safety::review},
                {home + ".config/" + installed.bundleID, installed.bundleID, "Settings", 8192,
                 ferrow::Safety::safe}};
    }
    std::vector<ferrow::Leftover> orphans(const std::vector<ferrow::InstalledApp>&) override {
        const std::string home = "/home/user/";
        return {{home + ".cache/com.gone.Mixer", "com.gone.Mixer", "Cache", 310'000'000,
                 ferrow::Safety::review},
                {home + ".var/app/com.example.OldTool", "com.example.OldTool", "Flatpak data",
                 96'000'000, ferrow::Safety::careful},
                {home + ".config/com.gone.Mixer", "com.gone.Mixer", "Settings", 4096,
                 ferrow::Safety::review}};
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp&,
                                   const std::vector<ferrow::Leftover>&) override {
        return {};
    }
    bool isRunning(const ferrow::InstalledApp&) override { return false; }
    int quit(const ferrow::InstalledApp&) override { return 0; }
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>& apps,
                                           const ferrow::ProgressHandler&) override {
        ferrow::UpdateCheckResult found;
        for (const auto& each : apps) {
            if (each.name == "Cartograph") {
                found.updates.push_back(
                    {each, "2.5.0", "Developer", "https://example.com/c.tar.gz"});
            }
            if (each.name == "Ledger") {
                found.updates.push_back({each, "3.0", "Flatpak", std::nullopt});
            }
            // The user installation's remote could not be reached.
            if (each.name == "Sketchbook") {
                found.unchecked.push_back({each, "Unable to load summary from remote flathub"});
            }
        }
        found.checked = found.updates.size();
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
    registry.addScreen({name, QSize(1040, 700),
                        [prepare] { return std::make_unique<ScreenPage>(prepare); },
                        Module::applications});
}

} // namespace

void addApplicationsPages(Registry& registry) {
    addPage(registry, QStringLiteral("applications-start"), [](AppModel&) {});
    addPage(registry, QStringLiteral("applications-uninstaller"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().focus(std::string("/home/user/Applications/Cartograph.AppImage"));
    });
    addPage(registry, QStringLiteral("applications-protected"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setFilter(ApplicationsModel::Filter::unused);
        state.apps().focus(std::string("/usr/share/applications/org.example.notes.desktop"));
    });
    addPage(registry, QStringLiteral("applications-leftovers"), [](AppModel& state) {
        state.apps().scan();
        ScreenPage::settle();
        state.apps().setTab(ApplicationsModel::Tab::leftovers);
        state.apps().setOrphanSelection({"com.gone.Mixer"});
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
