#pragma once

#include <string>
#include <vector>

namespace ferrow {

// What the user's settings contribute to a junk scan. A default-built value holds the defaults.
struct JunkScanOptions {
    // Age in days beyond which installers and archives in Downloads are offered.
    int installerAgeDays = 14;
    // Age in days beyond which a project's dependency folders are offered.
    int nodeModulesAgeDays = 90;
    // Folders searched for old projects; empty means the default roots.
    std::vector<std::string> projectRoots{};
    // Whether the rules of the `system` group run.
    bool includeSystem = true;
    // Path prefixes: any found item whose path begins with one of them is dropped.
    std::vector<std::string> exclusions{};
};

} // namespace ferrow
