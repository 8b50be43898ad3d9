#pragma once

#include "models/AppModel.h"
#include "models/Prefs.h"
#include "models/kit/ManualScheduler.h"

#include "app/support/FixtureHome.h"
#include "app/support/TemporarySettings.h"

#include <memory>
#include <string>

namespace brimvale::testsupport {

// An application state over the test home, its own settings file and a manual clock.
struct AppFixture {
    FixtureHome home;
    TemporarySettings settings;
    std::unique_ptr<Prefs> prefs = settings.prefs();
    ManualScheduler scheduler;

    std::unique_ptr<AppModel> make(EngineServices engines = EngineServices::standard(),
                                   AppModel::Hooks hooks = {}) {
        return std::make_unique<AppModel>(
            AppModel::Setup{std::move(engines), prefs.get(), &scheduler, std::move(hooks)});
    }

    // Makes a file of `size` bytes in the home and moves it to the Trash through the removal
    // gate, as a module's removal does.
    ferrow::CleanOutcome trashNewFile(const std::string& relative, std::int64_t size,
                                      const std::string& title) const {
        const std::string path = home.file(relative, size);
        return TrashEngine::standard()->trash({{path, size}}, title);
    }
};

} // namespace brimvale::testsupport
