// Times a Smart Scan of a generated home against each module scan run alone, all through the
// application's models as the screens run them, and prints how the Smart Scan compares with the
// slowest single scan.
//
//     bench-smartscan WORKDIR [--files N] [--size-scale F] [--runs R]
//
// WORKDIR/home is generated (N files, 400,000 by default) unless it exists already; HOME and the
// XDG folders point inside it, there are no other volumes and the simulator and Docker tools are
// left out; access to the photo library (the home's picture folder) is granted. Each run first
// scans every module alone, one after another, then runs one Smart Scan; the first run warms the
// page cache and is not counted. Nothing is removed.
#include "TreeGenerator.h"

#include "core/ByteFormat.h"
#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/kit/ManualScheduler.h"
#include "models/modules/ApplicationsModel.h"
#include "models/modules/CleanupModel.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "models/modules/PhotosModel.h"
#include "platform/Environment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QSettings>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace brimvale;

int usage() {
    std::fprintf(stderr,
                 "usage: bench-smartscan WORKDIR [--files N] [--size-scale F] [--runs R]\n");
    return 2;
}

// Seconds until the future has finished, handling the GUI thread's events meanwhile.
double timed(const std::function<QFuture<void>()>& start) {
    const auto begin = std::chrono::steady_clock::now();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(start());
    if (!watcher.isFinished()) {
        loop.exec();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

void pointInto(const std::string& home) {
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
    ferrow::platform::Environment environment = ferrow::platform::Environment::fromProcess();
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    environment.commands["xcrun"] = home + "/.no-xcrun";
    environment.dockerLocations = {};
    environment.systemLibraryRoot = home + "/.no-system";
    ferrow::platform::Environment::setCurrent(std::move(environment));
}

} // namespace

int main(int argc, char** argv) {
    std::string work;
    std::int64_t files = 400'000;
    double sizeScale = 0.01;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--files" && hasValue) {
            files = std::atoll(argv[++i]);
        } else if (argument == "--size-scale" && hasValue) {
            sizeScale = std::atof(argv[++i]);
        } else if (argument == "--runs" && hasValue) {
            runs = std::atoi(argv[++i]);
        } else if (work.empty() && !argument.starts_with("--")) {
            work = argument;
        } else {
            return usage();
        }
    }
    if (work.empty() || work.front() != '/' || files < 1 || runs < 2) {
        return usage();
    }

    const std::string home = work + "/home";
    if (!std::filesystem::exists(home)) {
        std::printf("Generating %lld files under %s ...\n", static_cast<long long>(files),
                    home.c_str());
        std::fflush(stdout);
        bench::TreeSpec spec;
        spec.root = home;
        spec.files = files;
        spec.sizeScale = sizeScale;
        const auto summary = bench::generateTree(spec);
        std::printf("  %lld files, %s\n", static_cast<long long>(summary.regularFiles),
                    ferrow::bytesString(summary.logicalBytes).c_str());
    }
    pointInto(home);

    QCoreApplication application(argc, argv);
    Prefs prefs(std::make_unique<QSettings>(QString::fromStdString(work + "/settings.ini"),
                                            QSettings::IniFormat));
    // Large files as the scaled tree has them.
    prefs.set(QStringLiteral("largeFileMB"), 1);
    ManualScheduler scheduler;
    AppModel app(AppModel::Setup{EngineServices::standard(), &prefs, &scheduler, {}});
    // Full access to the home's picture folder, so the photo analysis is one of the steps.
    app.engines().photos->requestAccess();

    const std::vector<std::pair<Module, std::function<QFuture<void>()>>> alone{
        {Module::cleanup, [&] { return app.cleanup().scan(); }},
        {Module::applications, [&] { return app.apps().scan(); }},
        {Module::performance, [&] { return app.performance().load(); }},
        {Module::clutter, [&] { return app.clutter().largeFiles().scan(); }},
        {Module::photos, [&] { return app.photos().scan(); }},
    };
    std::map<Module, std::vector<double>> single;
    std::vector<double> smart;
    for (int run = 0; run < runs; ++run) {
        for (const auto& [module, scan] : alone) {
            const double seconds = timed(scan);
            if (run > 0) {
                single[module].push_back(seconds);
            }
        }
        const double seconds = timed([&] { return app.startSmartScan(); });
        if (run > 0) {
            smart.push_back(seconds);
        }
        std::printf("run %d%s: Smart Scan %.3f s\n", run, run == 0 ? " (warm-up)" : "", seconds);
        std::fflush(stdout);
    }

    const auto median = [](std::vector<double> values) {
        std::ranges::sort(values);
        return values[values.size() / 2];
    };
    double slowest = 0;
    Module slowestModule = Module::cleanup;
    for (const auto& [module, seconds] : single) {
        const double value = median(seconds);
        std::printf("  %-13s alone %.3f s\n", title(module).toUtf8().constData(), value);
        if (value > slowest) {
            slowest = value;
            slowestModule = module;
        }
    }
    const double smartMedian = median(smart);
    std::printf("Smart Scan %.3f s; slowest single scan %s %.3f s; ratio %.2f (goal 1.20)\n",
                smartMedian, title(slowestModule).toUtf8().constData(), slowest,
                slowest > 0 ? smartMedian / slowest : 0.0);
    std::printf("found: junk %s, large files %s, leftovers %s, photos %s; total %s\n",
                ferrow::bytesString(app.cleanup().totalSize()).c_str(),
                ferrow::bytesString(app.clutter().largeFiles().total()).c_str(),
                ferrow::bytesString(app.apps().orphansTotal()).c_str(),
                ferrow::bytesString(app.photos().reclaimable()).c_str(),
                ferrow::bytesString(app.smartTotalBytes()).c_str());
    std::fflush(stdout);
    // The application's pools are never waited for.
    std::_Exit(0);
}
