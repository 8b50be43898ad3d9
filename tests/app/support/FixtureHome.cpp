/*
 * For the fixture's lifetime, the engine's environment is swapped for an isolated copy. The system
 * library root lies in a temporary folder, xcrun points at a missing path, and there are no Docker
 * locations and no mounted volumes. Paths are resolved against the current environment's home.
 */
#include "app/support/FixtureHome.h"

#include <algorithm>
#include <filesystem>

namespace brimvale::testsupport {

// systemRoot_ is declared before scoped_, so the temporary folder exists before the environment
// takes its path.
FixtureHome::FixtureHome() : scoped_(isolated(systemRoot_.path())) {}

ferrow::platform::Environment FixtureHome::isolated(const std::string& systemRoot) {
    // Starting from the current environment keeps the test home already installed; only the listed
    // fields change.
    ferrow::platform::Environment environment = *ferrow::platform::Environment::current();
    environment.systemLibraryRoot = systemRoot;
    environment.commands["xcrun"] = systemRoot + "/no-xcrun";
    environment.dockerLocations = {};
    environment.mountedVolumes = [] { return std::vector<std::string>{}; };
    return environment;
}

std::string FixtureHome::path(std::string_view relative) const {
    return ferrow::platform::Environment::current()->home + "/" + std::string(relative);
}

std::string FixtureHome::file(std::string_view relative, std::int64_t size) const {
    const std::string where = path(relative);
    ferrow::testsupport::writeFileOfSize(where, size);
    return where;
}

std::string FixtureHome::trashFiles() const {
    return ferrow::platform::Environment::current()->dataHome + "/Trash/files";
}

std::vector<std::string> FixtureHome::trashContents() const {
    std::vector<std::string> names;
    std::error_code error;
    // With the error_code overload, a missing Trash folder yields an empty list instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(trashFiles(), error)) {
        names.push_back(entry.path().filename().string());
    }
    std::ranges::sort(names);
    return names;
}

} // namespace brimvale::testsupport
