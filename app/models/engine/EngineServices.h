#pragma once

#include "models/engine/AppsEngine.h"
#include "models/engine/ClutterEngine.h"
#include "models/engine/JunkEngine.h"
#include "models/engine/LensEngine.h"
#include "models/engine/MaintenanceEngine.h"
#include "models/engine/PhotoEngine.h"
#include "models/engine/SystemEngine.h"
#include "models/engine/TrashEngine.h"

#include <memory>

namespace brimvale {

// How the models reach the engine: one interface per area. The application state owns one
// bundle and hands it to every module model; tests replace single areas with fakes where the
// engine meets the platform (photo library, network, administrator prompt).
struct EngineServices {
    std::shared_ptr<JunkEngine> junk;
    std::shared_ptr<TrashEngine> trash;
    std::shared_ptr<ClutterEngine> clutter;
    std::shared_ptr<LensEngine> lens;
    std::shared_ptr<PhotoEngine> photos;
    std::shared_ptr<AppsEngine> apps;
    std::shared_ptr<SystemEngine> system;
    std::shared_ptr<MaintenanceEngine> maintenance;

    // Every area calling the engine.
    static EngineServices standard() {
        return {JunkEngine::standard(),   TrashEngine::standard(),      ClutterEngine::standard(),
                LensEngine::standard(),   PhotoEngine::standard(),      AppsEngine::standard(),
                SystemEngine::standard(), MaintenanceEngine::standard()};
    }
};

} // namespace brimvale
