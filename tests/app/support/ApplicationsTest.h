#pragma once

#include "app/support/AppFixture.h"
#include "app/support/ApplicationsFixture.h"
#include "app/support/ApplicationsTestEngine.h"
#include "models/modules/ApplicationsModel.h"

#include <gtest/gtest.h>

namespace brimvale::testsupport {

// A test over the application state whose applications area is the real engine behind the
// test engine's hooks, on the fixture home.
class ApplicationsTest : public ::testing::Test {
protected:
    ApplicationsTest() {
        EngineServices engines = EngineServices::standard();
        engines.apps = engine;
        state = fixture.make(engines);
    }
    // The state waits for the jobs under way when it goes: what a test still holds is let go
    // first.
    ~ApplicationsTest() override {
        engine->openGates();
        state.reset();
    }
    ApplicationsModel& model() { return state->apps(); }

    AppFixture fixture;
    ApplicationsFixture apps{fixture.home};
    std::shared_ptr<ApplicationsTestEngine> engine = std::make_shared<ApplicationsTestEngine>();
    std::unique_ptr<AppModel> state;
};

} // namespace brimvale::testsupport
