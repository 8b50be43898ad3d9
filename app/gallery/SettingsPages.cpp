// The Settings screen on each tab, over settings of its own: General with a few values changed,
// Projects with the default folders and with chosen ones, Exclusions with a file and folders,
// and About.
#include "gallery/Registry.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "screens/settings/SettingsScreen.h"
#include "shell/platform/AppIdentity.h"
#include "shell/platform/SiteLink.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace brimvale::gallery {
namespace {

// Settings of the pictures' own, kept in an INI file inside a temporary folder that is made on the
// first call and kept for the process. The folder is declared first so it exists when the prefs
// take its path.
Prefs& picturePrefs() {
    static QTemporaryDir folder;
    static Prefs prefs(std::make_unique<QSettings>(folder.filePath(QStringLiteral("settings.ini")),
                                                   QSettings::IniFormat));
    return prefs;
}

// One application state over those prefs, built on the first call and shared by every Settings
// page.
AppModel& pictureState() {
    static AppModel* state =
        new AppModel(AppModel::Setup{EngineServices::standard(), &picturePrefs(), nullptr, {}});
    return *state;
}

// Starts from the standard hooks, clears choose, and fills in the icon and the five links from the
// application's identity and site.
SettingsHooks pictureHooks() {
    SettingsHooks hooks = SettingsHooks::standard();
    hooks.choose = nullptr;
    hooks.icon = appIdentity::icon();
    hooks.links = {siteLink::privacy(), siteLink::support(), siteLink::contact(), siteLink::home(),
                   siteLink::domain()};
    return hooks;
}

std::unique_ptr<QWidget> screenOn(SettingsScreen::Tab tab, const QVariantMap& values) {
    Prefs& prefs = picturePrefs();
    // The prefs are shared by all Settings pages, so each page clears them first. Without this,
    // values set for one page would show on every page drawn after it.
    prefs.settings().clear();
    for (auto it = values.begin(); it != values.end(); ++it) {
        prefs.set(it.key(), it.value());
    }
    // Built only after the values are in, so the screen opens on them.
    auto screen = std::make_unique<SettingsScreen>(pictureState(), pictureHooks());
    screen->setTab(tab);
    return screen;
}

} // namespace

void addSettingsPages(Registry& registry) {
    using Tab = SettingsScreen::Tab;
    const QSize size(900, 760);
    registry.addScreen({QStringLiteral("settings-general"), size,
                        [] {
                            // General with three values set: 250 for the large-file size, the menu
                            // bar off and 0.6 strictness.
                            return screenOn(Tab::general, {{setting::largeFileMB.name, 250},
                                                           {setting::showMenuBar.name, false},
                                                           {setting::similarStrictness.name, 0.6}});
                        },
                        Module::settings});
    // An empty map leaves only the defaults after the clear.
    registry.addScreen({QStringLiteral("settings-general-defaults"),
                        {900, 1040},
                        [] { return screenOn(Tab::general, {}); },
                        Module::settings});
    registry.addScreen({QStringLiteral("settings-projects-default"), size,
                        [] { return screenOn(Tab::projects, {}); }, Module::settings});
    registry.addScreen({QStringLiteral("settings-projects-chosen"), size,
                        [] {
                            // Two chosen roots, one under home and one outside it.
                            return screenOn(
                                Tab::projects,
                                {{setting::projectRoots.name,
                                  QStringList{QDir::homePath() + QStringLiteral("/code"),
                                              QStringLiteral("/mnt/archive/projects")}}});
                        },
                        Module::settings});
    registry.addScreen(
        {QStringLiteral("settings-exclusions"), size,
         [] {
             // Exclusions mixing two folders and one file.
             return screenOn(Tab::exclusions,
                             {{setting::exclusions.name,
                               QStringList{QDir::homePath() + QStringLiteral("/Music/Collection"),
                                           QDir::homePath() + QStringLiteral("/Videos/keep.mkv"),
                                           QStringLiteral("/srv/media")}}});
         },
         Module::settings});
    // About needs no values.
    registry.addScreen({QStringLiteral("settings-about"), size,
                        [] { return screenOn(Tab::about, {}); }, Module::settings});
}

} // namespace brimvale::gallery
