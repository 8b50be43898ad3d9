#pragma once

#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/kit/ManualScheduler.h"
#include "platform/Environment.h"

#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>

namespace brimvale::bench {

// An application state over temporary settings and the given engines.
struct BenchState {
    QTemporaryDir folder;
    std::unique_ptr<Prefs> prefs;
    ManualScheduler scheduler;
    std::unique_ptr<AppModel> app;

    explicit BenchState(EngineServices engines);
};

// A generated home tree that the engine takes for the user's home, with nothing else around it
// (no volumes, no system caches, no developer tools).
struct GeneratedHome {
    QTemporaryDir folder;
    std::string home;
    std::unique_ptr<ferrow::platform::ScopedEnvironment> scoped;

    GeneratedHome(std::int64_t files, double sizeScale, std::uint64_t seed);
};

} // namespace brimvale::bench
