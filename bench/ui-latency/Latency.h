#pragma once

#include "LoopGaps.h"

#include <QString>

#include <functional>
#include <vector>

namespace brimvale::bench {

// One figure a scenario measured, with the goal it is held to.
struct Figure {
    QString what;
    double milliseconds = 0;
    double goalMilliseconds = 0;
};

// A named measurement of one screen; it adds its figures to the list.
struct Scenario {
    QString name;
    std::function<void(std::vector<Figure>&)> run;
};

// Each screen's scenarios; add a line to the list in main.cpp for a new screen.
void addCleanupScenarios(std::vector<Scenario>& scenarios);
void addClutterScenarios(std::vector<Scenario>& scenarios);
void addPhotosScenarios(std::vector<Scenario>& scenarios);

// Milliseconds `work` takes on this thread.
double timed(const std::function<void()>& work);

// Handles events until `condition` holds or `seconds` have passed; whether it holds.
bool spinUntil(const std::function<bool()>& condition, double seconds = 120);

} // namespace brimvale::bench
