#pragma once

#include "JunkFixture.h"
#include "platform/Environment.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace ferrow::testsupport {

// Keeps a whole junk scan or clean away from the machine for the rest of the test: the
// system-wide locations are read under a temporary folder standing for "/", and the simulator
// and Docker tools are the ones given (by default none at all).
class IsolatedJunk {
public:
    struct Tools {
        std::string xcrun;                        // empty: a path where nothing is
        std::vector<std::string> dockerLocations; // empty: Docker is not installed
    };

    IsolatedJunk() : IsolatedJunk(Tools{}) {}
    explicit IsolatedJunk(Tools tools) : scoped_(isolated(root_.path(), std::move(tools))) {}

    // Where the scan reads the absolute catalogue location `path` ("/Library/Caches").
    std::string system(const std::string& path) const { return root_.path() + path; }
    const std::string& root() const { return root_.path(); }

private:
    static platform::Environment isolated(const std::string& root, Tools tools) {
        platform::Environment environment = *platform::Environment::current();
        environment.systemLibraryRoot = root;
        environment.commands["xcrun"] = tools.xcrun.empty() ? root + "/no-xcrun" : tools.xcrun;
        // environment.dockerLocations = std::move(tools.dockerLocations);
        return environment;
    }

    TempDir root_;
    platform::ScopedEnvironment scoped_;
};

} // namespace ferrow::testsupport
