/*
 * Test base that redirects the environment's proc, sys and etc roots into a temporary folder, and
 * replaces its clock with a time point that moves only when a test calls advance. Helpers write
 * files relative to each fake root, so code under test reads exactly what the test wrote. The
 * clock starts at 1,700,000,000 seconds after the epoch.
 */
#pragma once

#include "platform/Environment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace ferrow::testsupport {

// Captured /proc, /sys and /etc files in a temporary folder, and a clock the test moves by hand.
class SystemFixture : public ::testing::Test {
protected:
    SystemFixture() {
        platform::Environment environment = *platform::Environment::current();
        environment.procRoot = root / "proc";
        environment.sysRoot = root / "sys";
        environment.etcRoot = root / "etc";
        // The lambda keeps its own shared_ptr to the time point, so changes made by advance are
        // seen through now, and the time point stays alive as long as the environment holds the
        // lambda.
        environment.now = [clock = clock_] { return *clock; };
        scoped_ = std::make_unique<platform::ScopedEnvironment>(std::move(environment));
    }

    // proc("stat", ...) writes root/proc/stat; names may include folders, as in "net/dev".
    void proc(const std::string& name, const std::string& text) {
        writeFile(root / ("proc/" + name), text);
    }
    void sys(const std::string& name, const std::string& text) {
        writeFile(root / ("sys/" + name), text);
    }
    void etc(const std::string& name, const std::string& text) {
        writeFile(root / ("etc/" + name), text);
    }
    void advance(std::chrono::milliseconds by) { *clock_ += by; }

    TempDir root;

private:
    // Initialised before the constructor body runs, so the copy captured there points at a valid
    // time point.
    std::shared_ptr<std::chrono::system_clock::time_point> clock_ =
        std::make_shared<std::chrono::system_clock::time_point>(
            std::chrono::seconds(1'700'000'000));
    std::unique_ptr<platform::ScopedEnvironment> scoped_;
};

} // namespace ferrow::testsupport
