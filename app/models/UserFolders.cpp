/*
 * Forwards each folder question to the path helpers or the platform's current environment, read
 * again on every call.
 */
#include "models/UserFolders.h"

#include "platform/Environment.h"
#include "platform/HomePaths.h"

namespace brimvale::userfolders {

std::string home() {
    return ferrow::paths::home();
}

std::string pictures() {
    return ferrow::platform::Environment::current()->picturesFolder;
}

std::vector<std::string> mountedVolumes() {
    const auto environment = ferrow::platform::Environment::current();
    // An environment with no volume lister set gives an empty list instead of calling an empty
    // function.
    return environment->mountedVolumes ? environment->mountedVolumes() : std::vector<std::string>{};
}

} // namespace brimvale::userfolders
