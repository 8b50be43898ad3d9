/*
 * Builds the application state and the generated home used by the UI-latency benchmarks.
 * BenchState keeps its settings file in its own temporary folder and gives AppModel its
 * ManualScheduler. GeneratedHome generates a tree inside its temporary folder and installs an
 * environment that points at it, held by the ScopedEnvironment for as long as the object lives.
 */
#include "BenchState.h"

#include "TreeGenerator.h"

namespace brimvale::bench {

// The prefs initializer reads folder, which works because folder is declared first and is
// constructed before prefs.
BenchState::BenchState(EngineServices engines)
    : prefs(std::make_unique<Prefs>(std::make_unique<QSettings>(
          folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat))) {
    app = std::make_unique<AppModel>(
        AppModel::Setup{std::move(engines), prefs.get(), &scheduler, {}});
}

GeneratedHome::GeneratedHome(std::int64_t files, double sizeScale, std::uint64_t seed)
    : home(folder.filePath(QStringLiteral("home")).toStdString()) {
    generateTree({.root = home,
                  .files = files,
                  .seed = seed,
                  .sizeScale = sizeScale,
                  .withSpecials = false});
    // Copies the current environment, then points home, data, config and cache into the tree and
    // turns volumes, xcrun, Docker and the system library elsewhere.
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.home = home;
    environment.dataHome = home + "/.local/share";
    environment.configHome = home + "/.config";
    environment.cacheHome = home + "/.cache";
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    environment.commands["xcrun"] = home + "/.no-xcrun";
    environment.dockerLocations = {};
    environment.systemLibraryRoot = home + "/.no-system";
    scoped = std::make_unique<ferrow::platform::ScopedEnvironment>(std::move(environment));
}

} // namespace brimvale::bench
