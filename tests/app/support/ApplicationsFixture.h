#pragma once

#include "host/apps/InstalledApp.h"

#include "app/support/FixtureHome.h"
#include "support/SpawnedChild.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace brimvale::testsupport {

// Application bundles in the test home's application folder and files in its Library, for the
// inventory, the leftovers searches and the uninstall to find.
struct ApplicationsFixture {
    const FixtureHome& home;

    // A bundle "<name>.app" with that identifier and about `bytes` of content; from the App Store
    // when `appStore`; with an update feed when one is given.
    std::string bundle(const std::string& name, const std::string& bundleID,
                       std::int64_t bytes = 8192, bool appStore = false,
                       const std::optional<std::string>& feed = std::nullopt) const;
    // A bundle whose executable is a copy of /bin/sleep, to run as the application; the
    // executable's path.
    std::string sleeperBundle(const std::string& name, const std::string& bundleID) const;
    // A file of `bytes` at `relative` below the Library folder; its path.
    std::string libraryFile(const std::string& relative, std::int64_t bytes = 4096) const;
    // A folder at `relative` below the Library folder holding one file of `bytes`; the folder's
    // path.
    std::string libraryFolder(const std::string& relative, std::int64_t bytes = 4096) const;
};

// The sleeper bundle "Sleeper.app" running, under an identifier of this process's own (tests of
// other processes run beside this one); killed when the object goes away.
struct RunningSleeper {
    explicit RunningSleeper(const ApplicationsFixture& apps);
    // Whether the inventory came to see it running (false, and a failed test, when it did not).
    bool seenRunning() const;

    const std::string id;
    const std::string bundle; // the bundle's path
    ferrow::testsupport::SpawnedChild process;
};

// An application as the inventory lists one, for tests that plant lists.
ferrow::InstalledApp
plantedApp(const std::string& name, const std::string& bundleID, std::int64_t size = 0,
           std::optional<std::chrono::system_clock::time_point> lastUsed = std::nullopt,
           bool isAppStore = false);

} // namespace brimvale::testsupport
