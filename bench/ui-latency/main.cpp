// Measures how long the screens hold the GUI thread, off screen, and prints each figure beside
// its goal:
//
//     bench-ui-latency [NAME-PART]
//
// Only the scenarios whose name contains NAME-PART run when it is given. Exits with 1 when a
// figure misses its goal.
#include "Latency.h"

#include "design/look/ApplicationLook.h"
#include "design/style/Motion.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    brimvale::applyApplicationLook();
    brimvale::Motion::setEnabled(false);
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    std::vector<brimvale::bench::Scenario> scenarios;
    brimvale::bench::addCleanupScenarios(scenarios);
    brimvale::bench::addClutterScenarios(scenarios);
    brimvale::bench::addPhotosScenarios(scenarios);

    int missed = 0;
    for (const auto& scenario : scenarios) {
        if (!only.isEmpty() && !scenario.name.contains(only)) {
            continue;
        }
        std::printf("%s\n", qPrintable(scenario.name));
        std::vector<brimvale::bench::Figure> figures;
        scenario.run(figures);
        for (const auto& figure : figures) {
            const bool met = figure.milliseconds <= figure.goalMilliseconds;
            missed += met ? 0 : 1;
            std::printf("  %-52s %9.1f ms  (goal %.0f ms%s)\n", qPrintable(figure.what),
                        figure.milliseconds, figure.goalMilliseconds, met ? "" : ", MISSED");
        }
        std::fflush(stdout);
    }
    return missed == 0 ? 0 : 1;
}
