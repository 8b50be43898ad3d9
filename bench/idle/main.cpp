// Measures how much processor time the application uses while it idles with the Performance
// screen open, and prints it beside its goal:
//
//     bench-idle [SECONDS]
//
// The real application state and main window run off screen (unless QT_QPA_PLATFORM says
// otherwise) over a temporary home whose settings say the first run is over. The window shows
// the Performance screen on its first tab, then on the running-applications tab, whose view
// samples every two seconds. After a few seconds to settle, each phase counts the processor time
// of the whole process (every thread) over SECONDS of wall time (25 unless given), as a share of
// one core. Exits with 1 when a figure misses its goal.
#include "ProcessorTime.h"
#include "design/style/ApplicationLook.h"
#include "host/running/ProcessTable.h"
#include "models/AppModel.h"
#include "models/Module.h"
#include "models/Prefs.h"
#include "models/modules/PerformanceModel.h"
#include "shell/AppDelegate.h"
#include "shell/window/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

namespace {

constexpr double goalPercent = 1.0;
constexpr int settleMilliseconds = 4000;

void runFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The share of one core the process used while the event loop ran for `seconds`, in percent.
double idlePercent(int seconds) {
    runFor(settleMilliseconds);
    const double before = brimvale::bench::processorSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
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
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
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
    brimvale::AppDelegate delegate(model,
                                   {.trayAvailable = [] { return false; }, .makeTray = false});
    delegate.start();
    delegate.showMainWindow(brimvale::Module::performance);

    struct Phase {
        const char* what;
        brimvale::PerformanceModel::Tab tab;
    };
    const Phase phases[] = {
        {"Performance screen, first tab", brimvale::PerformanceModel::allTabs.front()},
        {"Performance screen, running applications (sampling)",
         brimvale::PerformanceModel::Tab::runningApps},
    };
    std::printf("%zu processes on this machine\n", ferrow::ProcessTable::read().processes().size());
    int missed = 0;
    for (const auto& phase : phases) {
        model.performance().setTab(phase.tab);
        const double percent = idlePercent(seconds);
        const bool met = percent < goalPercent;
        missed += met ? 0 : 1;
        std::printf("%-56s %6.2f %% of one core  (goal < %.0f %%%s)\n", phase.what, percent,
                    goalPercent, met ? "" : ", MISSED");
        std::fflush(stdout);
    }
    // As the application does: running jobs are abandoned rather than waited for.
    std::fflush(nullptr);
    std::_Exit(missed == 0 ? 0 : 1);
}
