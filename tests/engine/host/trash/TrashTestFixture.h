#pragma once

// A fixture that gives each test its own history file and a clean home Trash.
#include "host/trash/Trasher.h"
#include "platform/Environment.h"
#include "support/TempDir.h"
#include "support/TrashTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ferrow::testsupport {

class TrasherTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Environment environment = *platform::Environment::current();
        environment.applicationDataFolder = data_.path() + "/Brimvale";
        scoped_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }
    void TearDown() override {
        scoped_.reset();
        removeTree(testHome() + "/.local/share/Trash");
        removeTree(work());
    }

    static std::string homeTrash() { return testHome() + "/.local/share/Trash"; }
    // A folder of the test home for the items a test removes.
    static std::string work() { return testHome() + "/work"; }
    static std::string historyFile() { return Trasher::historyURL(); }

    Trasher& trasher() { return Trasher::shared(); }

private:
    TempDir data_;
    std::unique_ptr<platform::ScopedEnvironment> scoped_;
};

} // namespace ferrow::testsupport
