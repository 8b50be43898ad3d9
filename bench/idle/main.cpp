// Measures how much processor time the application uses while it idles on each screen, and
// prints a table of the figures beside their goal:
//
//     bench-idle [SECONDS]
//
// The real application state and main window run off screen (unless QT_QPA_PLATFORM says
// otherwise, e.g. "xcb" under Xvfb) over a temporary home whose settings say the first run is
// over. The window shows, one after the other, every module's start page with its pulsing start
// button (each tab of My Clutter too), the Performance screen on its first tab and on the
// running-applications tab (whose view samples every two seconds), and Settings. Each phase counts
// the processor time of the whole process (every thread) as a share of one core: first over the
// 5.6 seconds after the screen is shown, while a start button beats, then at rest over SECONDS of
// wall time (5 unless given). Exits with 1 when a figure at rest misses its goal.
#include "ProcessorTime.h"
#include "design/look/ApplicationLook.h"
#include "design/surfaces/ScanButton.h"
#include "host/running/ProcessTable.h"
#include "models/AppModel.h"
#include "models/Module.h"
#include "models/Prefs.h"
#include "models/modules/ClutterModel.h"
#include "models/modules/PerformanceModel.h"
#include "shell/AppShell.h"
#include "shell/window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/resource.h>

namespace {

constexpr double goalPercent = 1.0;
// How long a start page's button beats after the page is shown, with a little to spare.
constexpr int beatingMilliseconds =
    brimvale::ScanButton::beats * brimvale::ScanButton::beatMilliseconds + 200;

void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The share of one core the process used while the event loop ran for `milliseconds`, in
// percent.
double percentOfOneCore(int milliseconds) {
    const double before = brimvale::bench::processorSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(milliseconds);
    const double used = brimvale::bench::processorSeconds() - before;
    return 100.0 * used / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

// A home of its own, so the user's settings and files play no part.
bool useTemporaryHome(const QTemporaryDir& home) {
    if (!home.isValid() || !QDir(home.path()).mkpath(QStringLiteral("config/Brimvale"))) {
        return false;
    }
    QFile settings(home.filePath(QStringLiteral("config/Brimvale/Brimvale.ini")));
    if (!settings.open(QIODevice::WriteOnly) || settings.write("[General]\nonboarded=true\n") < 0) {
        return false;
    }
    const auto set = [&home](const char* name, const char* relative) {
        const std::string path = (home.path() + QStringLiteral("/") + relative).toStdString();
        ::setenv(name, path.c_str(), 1);
    };
    ::setenv("HOME", home.path().toLocal8Bit().constData(), 1);
    set("XDG_CONFIG_HOME", "config");
    set("XDG_DATA_HOME", "data");
    set("XDG_CACHE_HOME", "cache");
    set("XDG_STATE_HOME", "state");
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const QTemporaryDir home;
    if (!useTemporaryHome(home)) {
        std::fprintf(stderr, "Cannot prepare the temporary home\n");
        return 2;
    }
    QApplication app(argc, argv);
    brimvale::applyApplicationLook();
    QApplication::setQuitOnLastWindowClosed(false);

    brimvale::AppModel& model = brimvale::AppModel::shared();
    model.prefs().registerDefaults();
    brimvale::AppShell delegate(model, {.trayAvailable = [] { return false; }, .makeTray = false});
    delegate.start();

    using brimvale::Module;
    using ClutterTab = brimvale::ClutterModel::Tab;
    using PerformanceTab = brimvale::PerformanceModel::Tab;
    // What the window shows during a phase: a module, and the tab it opens on where it has tabs.
    struct Phase {
        const char* what;
        Module module;
        std::function<void()> pickTab = [] {};
    };
    const auto clutterTab = [&model](ClutterTab tab) {
        return [&model, tab] { model.clutter().setTab(tab); };
    };
    const auto performanceTab = [&model](PerformanceTab tab) {
        return [&model, tab] { model.performance().setTab(tab); };
    };
    const Phase phases[] = {
        {"Smart Scan, start page", Module::smartScan},
        {"Cleanup, start page", Module::cleanup},
        {"Photos, start page", Module::photos},
        {"My Clutter, Large & Old start page", Module::clutter, clutterTab(ClutterTab::large)},
        {"My Clutter, Duplicates start page", Module::clutter, clutterTab(ClutterTab::duplicates)},
        {"My Clutter, iCloud Downloads start page", Module::clutter,
         clutterTab(ClutterTab::icloud)},
        {"Space Lens, start page", Module::spaceLens},
        {"Applications, start page", Module::applications},
        {"Performance, first tab", Module::performance,
         performanceTab(brimvale::PerformanceModel::allTabs.front())},
        {"Performance, running applications (sampling)", Module::performance,
         performanceTab(PerformanceTab::runningApps)},
        {"Settings", Module::settings},
    };
    std::printf("%zu processes on this machine, platform %s, %d s per screen\n\n",
                ferrow::ProcessTable::read().processes().size(),
                qPrintable(QGuiApplication::platformName()), seconds);
    std::printf("%-48s %-7s %-14s %-14s %s\n", "screen", "active", "first 5.6 s", "at rest",
                "goal (at rest)");
    int missed = 0;
    for (const auto& phase : phases) {
        delegate.showMainWindow(phase.module);
        phase.pickTab();
        // The first seconds after a screen is shown (when its start button beats), then the
        // screen at rest.
        const double arriving = percentOfOneCore(beatingMilliseconds);
        const double percent = percentOfOneCore(seconds * 1000);
        const bool met = percent < goalPercent;
        missed += met ? 0 : 1;
        const brimvale::MainWindow* window = delegate.mainWindow();
        const bool active = window != nullptr && window->isActiveWindow();
        std::printf("%-48s %-7s %8.2f %%     %8.2f %%     < %.0f %%%s\n", phase.what,
                    active ? "yes" : "no", arriving, percent, goalPercent, met ? "" : "  MISSED");
        std::fflush(stdout);
    }
    // As the application does: running jobs are abandoned rather than waited for.
    std::fflush(nullptr);
    std::_Exit(missed == 0 ? 0 : 1);
}
