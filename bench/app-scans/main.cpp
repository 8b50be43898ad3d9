// The application's two largest scans as the user starts them, measured headless: a Space Lens
// map of the home folder and a duplicate search through the real application state (AppModel and
// its module models, as the screens call them), or the same scan called on the engine directly.
//
//     bench-app-scans [--work DIR] [--files N] [--size-scale F] [--scan map|duplicates]
//                     [--through models|window|engine] [--runs R]
//
// The home is DIR/home-N, written by the tree generator's home profile (seed 1) unless it is there
// already (the layout bench/floor/home-bench.py uses, so the two share their trees); N is 100,000
// unless given. HOME points at it, the settings live beside it and say the first run is over.
// Each run starts the scan on the GUI thread of a QApplication (off screen unless QT_QPA_PLATFORM
// says otherwise) and handles events until the result is stored: through the models as the start
// buttons do; with the main window showing the module's screen too (`window`); or on a worker
// thread calling the engine with the same arguments (`engine`), the GUI thread idle meanwhile.
// The first run warms the page cache and is not counted; each run after it replaces the result
// of the one before, as a rescan does. Prints one line:
//
//     scan map through models runs 3 wall 1.234 gap-ms 5.6 intake-ms 4.2 peak-kib 123456 found ...
//
// the median wall seconds from the start call to the stored result, the GUI thread's longest time
// without handling events (a 1 ms timer) over the counted runs and the 300 ms after each, the
// longest such time from the moment the result reaches the models (the map stored, the duplicate
// search done) to the end of those 300 ms, what taking the result in costs (0 through the
// engine), the process's peak resident memory (getrusage) and what the scan found, for checking
// that every way finds the same.
#include "LoopGaps.h"
#include "PeakMemory.h"
#include "TreeGenerator.h"

#include "design/look/ApplicationLook.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/SpaceLensModel.h"
#include "platform/Environment.h"
#include "shell/AppShell.h"
#include "shell/window/MainWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace brimvale;

enum class Scan { map, duplicates };
enum class Through { models, window, engine };

struct Options {
    std::string work = "/tmp/brimvale-home-bench";
    std::int64_t files = 100'000;
    double sizeScale = 0.01;
    Scan scan = Scan::map;
    Through through = Through::models;
    int runs = 3;
};

// How long the GUI thread is watched after a result arrives, for the screens' reaction to it.
constexpr int settleMilliseconds = 300;

int usage() {
    std::fprintf(stderr,
                 "usage: bench-app-scans [--work DIR] [--files N] [--size-scale F]\n"
                 "                       [--scan map|duplicates] [--through models|window|engine]\n"
                 "                       [--runs R]\n");
    return 2;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        const std::string value = hasValue ? argv[i + 1] : std::string();
        if (!hasValue) {
            return false;
        }
        ++i;
        if (argument == "--work") {
            options.work = value;
        } else if (argument == "--files") {
            options.files = std::atoll(value.c_str());
        } else if (argument == "--size-scale") {
            options.sizeScale = std::atof(value.c_str());
        } else if (argument == "--runs") {
            options.runs = std::atoi(value.c_str());
        } else if (argument == "--scan" && (value == "map" || value == "duplicates")) {
            options.scan = value == "map" ? Scan::map : Scan::duplicates;
        } else if (argument == "--through" &&
                   (value == "models" || value == "window" || value == "engine")) {
            options.through = value == "models"   ? Through::models
                              : value == "window" ? Through::window
                                                  : Through::engine;
        } else {
            return false;
        }
    }
    return !options.work.empty() && options.work.front() == '/' && options.files > 0 &&
           options.sizeScale > 0 && options.runs > 0;
}

// The home-like tree, written unless a stamp beside it says it holds these settings.
bool prepareTree(const Options& options, const std::string& home) {
    std::ostringstream stamp;
    stamp << "files=" << options.files << " scale=" << options.sizeScale << " profile=home seed=1";
    const std::string stampFile = home + ".stamp";
    std::ifstream stored(stampFile);
    const std::string current((std::istreambuf_iterator<char>(stored)),
                              std::istreambuf_iterator<char>());
    if (std::filesystem::is_directory(home) && current == stamp.str()) {
        return true;
    }
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(options.work, ignored);
    std::fprintf(stderr, "generating %s in %s\n", stamp.str().c_str(), home.c_str());
    bench::TreeSpec spec;
    spec.root = home;
    spec.files = options.files;
    spec.sizeScale = options.sizeScale;
    spec.profile = bench::TreeSpec::Profile::home;
    try {
        bench::generateTree(spec);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "cannot write the tree: %s\n", error.what());
        return false;
    }
    std::ofstream(stampFile) << stamp.str();
    return true;
}

// HOME is the tree, so that the screens' defaults (Space Lens on Home, duplicates in Home) scan
// it; the settings and the removal history stay outside it.
void pointInto(const std::string& home, const std::string& state) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (state + "/config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (state + "/data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (state + "/cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (state + "/state").c_str(), 1);
    ferrow::platform::Environment environment = ferrow::platform::Environment::fromProcess();
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    ferrow::platform::Environment::setCurrent(std::move(environment));
}

// Handles events until `done` finishes.
void waitFor(const QFuture<void>& done) {
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(done);
    if (!watcher.isFinished()) {
        loop.exec();
    }
}

void handleEventsFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs `work` on a worker thread while this thread handles events.
void onWorker(const std::function<void()>& work) {
    QEventLoop loop;
    std::jthread worker([&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
}

std::int64_t countNodes(const ferrow::SpaceNode& node) {
    std::int64_t count = 1;
    for (const auto& child : node.children) {
        count += countNodes(*child);
    }
    return count;
}

std::string describeMap(const std::shared_ptr<ferrow::SpaceNode>& tree) {
    if (tree == nullptr) {
        return "no map";
    }
    return "total " + std::to_string(tree->size) + " nodes " + std::to_string(countNodes(*tree));
}

std::string describeSets(const std::vector<ferrow::DuplicateSet>& sets) {
    std::int64_t reclaimable = 0;
    for (const auto& set : sets) {
        reclaimable += set.reclaimable();
    }
    return "sets " + std::to_string(sets.size()) + " reclaimable " + std::to_string(reclaimable);
}

// One scan: starts it, waits for its result, and describes the result.
struct Subject {
    std::function<void()> run;
    std::function<std::string()> found;
};

Subject throughModels(AppModel& app, Scan scan) {
    if (scan == Scan::map) {
        return {[&app] { waitFor(app.lens().scan()); },
                [&app] { return describeMap(app.lens().tree()); }};
    }
    return {[&app] { waitFor(app.clutter().duplicates().scan()); },
            [&app] { return describeSets(app.clutter().duplicates().sets()); }};
}

// The same calls the models make, with the same arguments, and no progress to hand over.
Subject throughEngine(AppModel& app, Scan scan) {
    if (scan == Scan::map) {
        auto tree = std::make_shared<std::shared_ptr<ferrow::SpaceNode>>();
        return {[&app, tree] {
                    const std::string folder = app.lens().folder(app.lens().root());
                    const auto engine = app.engines().lens;
                    onWorker([&] {
                        *tree = engine->scan(folder, SpaceLensModel::keepThreshold,
                                             SpaceLensModel::maxChildren, {}, {});
                    });
                },
                [tree] { return describeMap(*tree); }};
    }
    auto sets = std::make_shared<std::vector<ferrow::DuplicateSet>>();
    return {[&app, sets] {
                const auto roots = app.clutter().duplicates().roots();
                const auto exclusions = app.prefs().clutterOptions().exclusions;
                const auto engine = app.engines().clutter;
                onWorker([&] {
                    *sets =
                        engine
                            ->duplicates(roots, ClutterDuplicates::minimumSize, exclusions, {}, {})
                            .sets;
                });
            },
            [sets] { return describeSets(*sets); }};
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        return usage();
    }
    const std::string home = options.work + "/home-" + std::to_string(options.files);
    if (!prepareTree(options, home)) {
        return 1;
    }
    const std::string state = options.work + "/app-state";
    std::error_code ignored;
    std::filesystem::remove_all(state, ignored);
    std::filesystem::create_directories(state + "/config", ignored);
    pointInto(home, state);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication application(argc, argv);
    applyApplicationLook();
    QApplication::setQuitOnLastWindowClosed(false);
    Prefs prefs(std::make_unique<QSettings>(QString::fromStdString(state + "/settings.ini"),
                                            QSettings::IniFormat));
    prefs.registerDefaults();
    prefs.set(QStringLiteral("onboarded"), true);
    AppModel app(AppModel::Setup{EngineServices::standard(), &prefs, nullptr, {}});
    std::unique_ptr<AppShell> shell;
    if (options.through == Through::window) {
        shell = std::make_unique<AppShell>(
            app, AppShell::Options{.trayAvailable = [] { return false; }, .makeTray = false});
        shell->start();
        if (options.scan == Scan::map) {
            shell->showMainWindow(Module::spaceLens);
        } else {
            shell->showMainWindow(Module::clutter);
            app.clutter().setTab(ClutterModel::Tab::duplicates);
        }
        // The screen painted and at rest before the first scan.
        handleEventsFor(1000);
    }
    const Subject subject = options.through == Through::engine ? throughEngine(app, options.scan)
                                                               : throughModels(app, options.scan);

    bench::LoopGaps gaps(1);
    double largestGap = 0;
    // Started again whenever a result reaches the models.
    bench::LoopGaps intake(1);
    bool arrived = false;
    double largestIntake = 0;
    const auto arrive = [&intake, &arrived] {
        intake.start();
        arrived = true;
    };
    if (options.scan == Scan::map) {
        QObject::connect(&app.lens(), &SpaceLensModel::treeChanged, arrive);
    } else {
        QObject::connect(&app.clutter().duplicates(), &ClutterDuplicates::phaseChanged,
                         [&app, arrive] {
                             if (app.clutter().duplicates().phase().isDone()) {
                                 arrive();
                             }
                         });
    }
    std::vector<double> seconds;
    for (int run = 0; run <= options.runs; ++run) {
        arrived = false;
        gaps.start();
        const auto begin = std::chrono::steady_clock::now();
        subject.run();
        const auto end = std::chrono::steady_clock::now();
        handleEventsFor(settleMilliseconds);
        gaps.stop();
        if (arrived) {
            intake.stop();
        }
        if (run > 0) {
            seconds.push_back(std::chrono::duration<double>(end - begin).count());
            largestGap = std::max(largestGap, gaps.largestMilliseconds());
            if (arrived) {
                largestIntake = std::max(largestIntake, intake.largestMilliseconds());
            }
        }
    }
    const char* scanName = options.scan == Scan::map ? "map" : "duplicates";
    const char* throughName = options.through == Through::models   ? "models"
                              : options.through == Through::window ? "window"
                                                                   : "engine";
    std::printf(
        "scan %s through %s runs %d wall %.3f gap-ms %.1f intake-ms %.1f peak-kib %ld found %s\n",
        scanName, throughName, options.runs, median(seconds), largestGap, largestIntake,
        bench::peakMemoryKiB(), subject.found().c_str());
    std::fflush(stdout);
    // As the application does: the pools' last jobs are never waited for.
    std::_Exit(0);
}
