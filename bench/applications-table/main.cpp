// The uninstaller table's work on 500 listed applications: the search and filter pass over the
// list and each sort the table offers.
#include "models/Prefs.h"
#include "models/kit/Scheduler.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/ApplicationsSorting.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace brimvale;

// The generator is seeded with 7, so each call gives the same 500 names, sizes and flags; the
// last-used times still shift with the moment now() is read.
std::vector<ferrow::InstalledApp> manyApps() {
    std::mt19937 random(7);
    const std::vector<std::string> words{"Photo", "Note",  "Zeta",     "ledger", "Écrit",
                                         "map",   "Sound", "terminal", "Draw",   "mail"};
    std::vector<ferrow::InstalledApp> apps;
    for (int index = 0; index < 500; ++index) {
        ferrow::InstalledApp app;
        // Names are two random words plus the index, so each one is unique.
        app.name = words[random() % words.size()] + " " + words[random() % words.size()] + " " +
                   std::to_string(index);
        app.bundleID = "com.example.app" + std::to_string(index);
        app.url = "/opt/Applications/" + app.name + ".app";
        app.size = static_cast<std::int64_t>(random() % 2'000'000'000);
        // Every third app (index 0, 3, 6 …) has no last-used time, and every seventh is marked as
        // from the App Store.
        if (index % 3 != 0) {
            app.lastUsed = std::chrono::system_clock::now() - std::chrono::hours(random() % 9000);
        }
        app.isAppStore = index % 7 == 0;
        apps.push_back(std::move(app));
    }
    return apps;
}

// An apps engine whose scan hands back the generated list; every other operation does nothing and
// returns an empty result.
class Listed final : public AppsEngine {
public:
    std::vector<ferrow::InstalledApp> scan(const ferrow::ProgressHandler&,
                                           std::stop_token) override {
        return manyApps();
    }
    std::vector<ferrow::Leftover> leftovers(const ferrow::InstalledApp&) override { return {}; }
    std::vector<ferrow::Leftover> orphans(const std::vector<ferrow::InstalledApp>&) override {
        return {};
    }
    ferrow::CleanOutcome uninstall(const ferrow::InstalledApp&,
                                   const std::vector<ferrow::Leftover>&) override {
        return {};
    }
    bool isRunning(const ferrow::InstalledApp&) override { return false; }
    int quit(const ferrow::InstalledApp&) override { return 0; }
    ferrow::UpdateCheckResult checkUpdates(const std::vector<ferrow::InstalledApp>&,
                                           const ferrow::ProgressHandler&) override {
        return {};
    }
    void reveal(const std::string&) override {}
};

struct Listing {
    QTemporaryDir folder;
    // Members are built in the order declared: folder first so prefs can write its settings file
    // there, then model, which takes prefs.
    Prefs prefs{std::make_unique<QSettings>(folder.filePath("settings.ini"), QSettings::IniFormat)};
    ApplicationsModel model{engines(), prefs, Scheduler::system()};

    static EngineServices engines() {
        EngineServices engines;
        engines.apps = std::make_shared<Listed>();
        return engines;
    }

    // Starts a scan and handles events until it finishes, so the inventory holds all 500 apps
    // before any benchmark reads it.
    Listing() {
        auto scan = model.scanAndWait({}, false);
        while (!scan.isFinished()) {
            QCoreApplication::processEvents();
        }
    }
};

Listing& listing() {
    // Built on first use and shared by every benchmark, so the scan runs once per process.
    static Listing shared;
    return shared;
}

void searchAndFilter(benchmark::State& state) {
    auto& model = listing().model.inventory();
    // Search and filter are set once before the timed loop, so only visibleApps() is measured.
    model.setSearch(QStringLiteral("no"));
    model.setFilter(ApplicationsModel::Filter::unused);
    for (auto _ : state) {
        benchmark::DoNotOptimize(model.visibleApps());
    }
}

void sortByName(benchmark::State& state) {
    const auto apps = listing().model.inventory().apps();
    for (auto _ : state) {
        // Each iteration copies the unsorted list, so every sort starts from the same order; the
        // copy is timed too.
        auto rows = apps;
        sortApps(rows, AppSortKey::name, true);
        benchmark::DoNotOptimize(rows);
    }
}

void sortBySize(benchmark::State& state) {
    const auto apps = listing().model.inventory().apps();
    for (auto _ : state) {
        auto rows = apps;
        sortApps(rows, AppSortKey::size, false);
        benchmark::DoNotOptimize(rows);
    }
}

BENCHMARK(searchAndFilter)->Unit(benchmark::kMillisecond);
BENCHMARK(sortByName)->Unit(benchmark::kMillisecond);
BENCHMARK(sortBySize)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before listing() is first called, because the Listing
    // constructor processes events.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
